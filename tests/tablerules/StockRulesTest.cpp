/*
 * Checks dealing from the stock, where one pile of ten gives a card to each of the ten columns.
 * The highest pile that still holds cards is dealt first. A deal must move the cards, return one
 * animation step per card and add one undo step. A refused deal gives its reason and leaves board
 * and undo list alone.
 */
#include "BoardText.h"

#include "rules/StockRules.h"

#include <gtest/gtest.h>

using namespace tablerules;

namespace {

// Level 1 board: one card on every column, five piles of ten.
BoardText fullTable()
{
    BoardText t(1);
    // A one-suit pack of 104 cards has eight of each rank, so eight columns take a King and the
    // last two a Jack.
    for (int i = 0; i < 10; ++i)
        t.column(i, i < 8 ? "K0" : "J0");
    for (int p = 0; p < 5; ++p)
        t.fullPile(p);
    return t;
}

TEST(StockRulesTest, PilesGoFromTheHighestDown)
{
    BoardText t = fullTable();
    PosInfo& board = t.board();
    StackGameDataArray undo;
    for (int expected = 4; expected >= 0; --expected) {
        DealResult deal = StockRules::deal(board, false, undo);
        ASSERT_EQ(deal.check, DealCheck::Ok);
        EXPECT_EQ(deal.pile, expected);
        EXPECT_EQ(board.m_aDeckCell[static_cast<size_t>(expected)]->count(), 0);
    }
    // One card at the start plus one from each of five deals makes six.
    EXPECT_EQ(board.m_CFieldCell[0]->count(), 6);
    // An empty stock is refused even when empty columns are allowed, and the undo list stays at
    // five steps.
    EXPECT_EQ(StockRules::deal(board, true, undo).check, DealCheck::NoStock);
    EXPECT_EQ(undo.size(), 5u);
    EXPECT_TRUE(StockRules::isUsedUp(board));
}

TEST(StockRulesTest, DealPutsCardIOnColumnIFaceUpAndRecordsTheStep)
{
    BoardText t = fullTable();
    PosInfo& board = t.board();
    // Column 3 is emptied and column 8 gets a second card, so that cards land at three different
    // heights.
    board.m_CFieldCell[3]->removeAllCardInfo();
    board.m_CFieldCell[8]->addCardInfo(t.card("Q0").get());
    std::vector<int> ids;
    // The ids must be read now, as the deal empties the pile.
    for (auto& c : board.m_aDeckCell[4]->m_aCardInfo)
        ids.push_back(c->m_nIdxNumber);
    StackGameDataArray undo;

    DealResult deal = StockRules::deal(board, true, undo);

    ASSERT_EQ(deal.check, DealCheck::Ok);
    // The card at index 3 of the pile is the 4, and the one at index 8 is the 9 that lands on
    // column 8 below.
    EXPECT_EQ(columnText(board, 3), "40") << "an empty column takes the card as its only one";
    EXPECT_EQ(columnText(board, 8), "J0 Q0 90");
    ASSERT_EQ(deal.steps.size(), 10u);
    ASSERT_EQ(undo.size(), 1u);
    const auto& a = undo[0]->m_aACardPostionInfo;
    const auto& b = undo[0]->m_aBCardPostionInfo;
    ASSERT_EQ(a.size(), 10u);
    ASSERT_EQ(b.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        size_t k = static_cast<size_t>(i);
        // The new card's index equals the number of cards the column held before the deal: 0 for
        // column 3, 2 for column 8 and 1 elsewhere.
        const int before = i == 3 ? 0 : (i == 8 ? 2 : 1);
        EXPECT_EQ(a[k]->m_CCardInfo->m_nIdxNumber, ids[k]);
        EXPECT_TRUE(a[k]->m_CPosData->isEqualInfo(PosData::createWithPosData(ePosData_Deck, 4, i).get()));
        EXPECT_FALSE(a[k]->m_bOpen);
        EXPECT_EQ(b[k]->m_CCardInfo->m_nIdxNumber, ids[k]);
        EXPECT_TRUE(b[k]->m_CPosData->isEqualInfo(PosData::createWithPosData(ePosData_Field, i, before).get()));
        EXPECT_TRUE(b[k]->m_bOpen);

        const CardStep& s = deal.steps[k];
        EXPECT_EQ(s.card->m_nIdxNumber, ids[k]);
        EXPECT_TRUE(s.target->isEqualInfo(b[k]->m_CPosData.get()));
        EXPECT_TRUE(s.open);
        EXPECT_FALSE(s.ontoColumn);
        EXPECT_FLOAT_EQ(s.delay, 0.05f * static_cast<float>(i));
        // The last of the ten steps, at 0.45 seconds, is the one that asks for a settle.
        EXPECT_EQ(s.settleAfter, i == 9);
        EXPECT_TRUE(board.m_CFieldCell[k]->lastCardInfo()->m_bOpen);
    }
}

TEST(StockRulesTest, EmptyColumnBlocksTheDealOnlyWithTheOptionOff)
{
    BoardText t = fullTable();
    PosInfo& board = t.board();
    board.m_CFieldCell[3]->removeAllCardInfo();
    StackGameDataArray undo;
    const std::string before = boardDump(board);

    DealResult refused = StockRules::deal(board, false, undo);
    EXPECT_EQ(refused.check, DealCheck::EmptyColumn);
    EXPECT_TRUE(refused.steps.empty());
    EXPECT_EQ(boardDump(board), before);
    EXPECT_TRUE(undo.empty());

    // The refusal left the pile whole, so the same board can be dealt as soon as the option allows
    // it.
    EXPECT_EQ(StockRules::deal(board, true, undo).check, DealCheck::Ok);
}

TEST(StockRulesTest, DamagedPileIsNotDealt)
{
    BoardText t(1);
    for (int i = 0; i < 10; ++i)
        t.column(i, i < 8 ? "K0" : "J0");
    t.fullPile(0).pile(0, "-J0");
    StackGameDataArray undo;
    const std::string before = boardDump(t.board());
    // No column is empty and the option is on, so the pile itself is the only ground for refusal.
    EXPECT_EQ(StockRules::deal(t.board(), true, undo).check, DealCheck::BadPile);
    EXPECT_EQ(boardDump(t.board()), before);
    EXPECT_TRUE(undo.empty());
}

TEST(StockRulesTest, GlowingPilesStopAtTheFirstEmptyOne)
{
    BoardText t(1);
    t.fullPile(0).fullPile(1).fullPile(3);
    // Pile 2 is empty, so the list ends before it and pile 3 is left out although it holds cards.
    // The stock still does not count as used up.
    EXPECT_EQ(StockRules::glowPiles(t.board()), (std::vector<int>{0, 1}));
    EXPECT_FALSE(StockRules::isUsedUp(t.board()));
    BoardText none(1);
    EXPECT_TRUE(StockRules::glowPiles(none.board()).empty());
}

} // namespace
