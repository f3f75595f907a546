/*
 * Checks that dealing a layout onto an empty board puts the cards in the right places and yields
 * the animation steps in the right order. RandomLayout makes the layout from a description and a
 * random source, and OpeningDeal then fills the board from its cells, piles and columns. Delays
 * count up within a sequence and start again at 0 for the next one.
 */
#include "BoardText.h"

#include "rules/OpeningDeal.h"
#include "rules/RandomLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace tablerules;

namespace {

TEST(OpeningDealTest, ClassicDealFillsTheBoardAndSettlesAfter133Seconds)
{
    // A fixed seed gives the same layout on every run.
    std::mt19937 rng(5);
    DealLayout layout = RandomLayout::make(RandomLayout::classicDescription(2), [&] { return rng(); });
    auto board = PosInfo::create();
    OpeningDealResult result = OpeningDeal::deal(*board, layout.homeCells, layout.deckPiles, layout.fieldColumns);

    // The wait follows the column cards alone: 104 - 50 = 54 cards, and 54 * 0.02 + 0.25 = 1.33.
    EXPECT_NEAR(result.settleDelay, 1.33f, 1e-4);
    ASSERT_EQ(result.steps.size(), 104u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(rowText(*board->m_CFieldCell[i]), rowText(*layout.fieldColumns[i])) << i;
    for (size_t p = 0; p < layout.deckPiles.size(); ++p)
        EXPECT_EQ(rowText(*board->m_aDeckCell[p]), rowText(*layout.deckPiles[p])) << p;

    // Piles go card 0 of every pile first; columns depth by depth; each sequence 0.02 s apart from 0.
    EXPECT_TRUE(result.steps[1].target->isEqualInfo(PosData::createWithPosData(ePosData_Deck, 1, 0).get()));
    EXPECT_NEAR(result.steps[49].delay, 0.98f, 1e-4);
    const CardStep& firstColumnCard = result.steps[50];
    EXPECT_TRUE(firstColumnCard.ontoColumn);
    EXPECT_FLOAT_EQ(firstColumnCard.delay, 0);
    const CardStep& deepest = result.steps[103];
    // Row 5 exists only in columns 0 to 3, so the last step lands in column 3. It is the 54th
    // column card, hence 53 * 0.02 = 1.06.
    EXPECT_TRUE(deepest.target->isEqualInfo(PosData::createWithPosData(ePosData_Field, 3, 5).get()));
    EXPECT_EQ(deepest.offset, 5);
    EXPECT_NEAR(deepest.delay, 1.06f, 1e-4);
    EXPECT_TRUE(deepest.open);
}

TEST(OpeningDealTest, CompletedCellsAreDealtInterleavedFaceUp)
{
    std::mt19937 rng(9);
    // Suits 0 and 1 completed, three piles, 48 column cards.
    std::vector<int> description{3, 12, 3, 5, 5, 5, 5, 5, 5, 5, 5, 4, 4};
    DealLayout layout = RandomLayout::make(description, [&] { return rng(); });
    ASSERT_EQ(layout.homeCells.size(), 2u);
    auto board = PosInfo::create();
    OpeningDealResult result = OpeningDeal::deal(*board, layout.homeCells, layout.deckPiles, layout.fieldColumns);
    for (size_t j = 0; j < 2; ++j) {
        std::string faceUp = rowText(*layout.homeCells[j]);
        // The layout's text marks face-down cards with a minus, while the dealt cells must be face
        // up, so the marks are removed before comparing.
        faceUp.erase(std::remove(faceUp.begin(), faceUp.end(), '-'), faceUp.end());
        EXPECT_EQ(rowText(*board->m_aHomeCell[j]), faceUp);
    }
    EXPECT_TRUE(result.steps[0].open);
    EXPECT_TRUE(result.steps[1].target->isEqualInfo(PosData::createWithPosData(ePosData_Home, 1, 0).get()));
    EXPECT_TRUE(result.steps[2].target->isEqualInfo(PosData::createWithPosData(ePosData_Home, 0, 1).get()));
    // That is 0.96 + 0.25 = 1.21 seconds.
    EXPECT_NEAR(result.settleDelay, 48 * 0.02f + 0.25f, 1e-4);
}

} // namespace
