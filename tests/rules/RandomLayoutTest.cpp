/*
 * Checks how a layout description is turned into completed cells, stock piles and columns. Cards
 * are drawn from a shrinking pool of 104, either with the seeded shared generator or with a fixed
 * source passed in by the test. The fixed source makes each draw predictable, so the pick rule,
 * the retry on a repeated rank and the end of the pool can be checked by exact numbers. Shared
 * generator tests have to seed it before calling make, or the deal would depend on what ran
 * earlier.
 */
#include "engine/SharedRandom.h"
#include "rules/RandomLayout.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::vector<int> identities(const CardRowInfo& row)
{
    std::vector<int> out;
    for (auto& card : row.m_aCardInfo)
        out.push_back(card->m_nIdxNumber);
    return out;
}

// A random source that returns the same value on every call. When calls is given it counts the
// draws through that pointer, so the counter must outlive the returned function.
std::function<uint32_t()> always(uint32_t value, int* calls = nullptr)
{
    return [value, calls] {
        if (calls)
            ++*calls;
        return value;
    };
}

} // namespace

TEST(RandomLayout, ClassicShapeFaceStateAndWholeSet)
{
    engine::SharedRandom::seed(7);
    for (int level = 1; level <= 3; ++level) {
        auto layout = RandomLayout::make(RandomLayout::classicDescription(level));
        EXPECT_TRUE(layout.homeCells.empty());
        ASSERT_EQ(layout.deckPiles.size(), 5u);
        std::multiset<int> seen;
        for (auto& pile : layout.deckPiles) {
            EXPECT_EQ(pile->count(), 10);
            for (auto& card : pile->m_aCardInfo) {
                EXPECT_FALSE(card->m_bOpen);
                seen.insert(card->m_nIdxNumber);
            }
        }
        // The columns take 4 * 6 + 6 * 5 = 54 cards and the piles 5 * 10 = 50, which uses up all
        // 104.
        const int counts[10] = { 6, 6, 6, 6, 5, 5, 5, 5, 5, 5 };
        for (int c = 0; c < 10; ++c) {
            const auto& column = *layout.fieldColumns[static_cast<size_t>(c)];
            ASSERT_EQ(column.count(), counts[c]);
            for (int i = 0; i < column.count(); ++i) {
                const CardInfo* card = column.getCardInfo(i);
                // Only the last card of a column is face up.
                EXPECT_EQ(card->m_bOpen, i == column.count() - 1);
                EXPECT_EQ(card->m_nColor, CardInfo::suitFor(card->m_nIdxNumber, level));
                EXPECT_EQ(card->m_nNumber, card->m_nIdxNumber % 13);
                seen.insert(card->m_nIdxNumber);
            }
        }
        // The total alone would not notice one card dealt twice and another missing, so the number
        // of distinct identities has to be 104 as well.
        EXPECT_EQ(seen.size(), 104u);
        EXPECT_EQ(std::set<int>(seen.begin(), seen.end()).size(), 104u);
    }
}

// Computed independently from the MT19937 definition and the draw rule (high 31 bits, mod pool size).
TEST(RandomLayout, GoldenDealForFixedSeed)
{
    engine::SharedRandom::seed(20261223);
    auto layout = RandomLayout::make(RandomLayout::classicDescription(3));
    // The exact order matters here. One draw more or less, or another order of filling, would
    // shift the cards that follow.
    const std::vector<std::vector<int>> piles = {
        { 76, 16, 67, 84, 99, 0, 46, 74, 69, 53 },
        { 23, 58, 11, 65, 29, 35, 103, 18, 7, 57 },
        { 56, 90, 75, 48, 83, 78, 73, 28, 94, 50 },
        { 80, 1, 5, 13, 51, 100, 72, 49, 3, 82 },
        { 63, 42, 47, 96, 2, 59, 79, 77, 91, 87 },
    };
    const std::vector<std::vector<int>> columns = {
        { 97, 24, 26, 14, 10, 95 }, { 43, 88, 85, 39, 15, 32 }, { 9, 12, 54, 21, 55, 71 },
        { 62, 31, 60, 92, 19, 61 }, { 30, 81, 37, 101, 52 }, { 34, 89, 66, 98, 93 }, { 38, 86, 20, 45, 41 },
        { 40, 70, 22, 33, 25 }, { 6, 102, 44, 68, 27 }, { 64, 17, 8, 36, 4 },
    };
    ASSERT_EQ(layout.deckPiles.size(), piles.size());
    for (size_t p = 0; p < piles.size(); ++p)
        EXPECT_EQ(identities(*layout.deckPiles[p]), piles[p]) << "pile " << p;
    for (size_t c = 0; c < columns.size(); ++c)
        EXPECT_EQ(identities(*layout.fieldColumns[c]), columns[c]) << "column " << c;
}

TEST(RandomLayout, CompletedCellsFromDigits)
{
    struct Case {
        int level;
        int digits;
        std::vector<int> cellSuits;
    };
    // Digits are read from the lowest up, and digit d asks for a run of suit d - 1. So 1212 is
    // read as 2, 1, 2, 1 and gives suits 1, 0, 1, 0. A digit without a matching suit is skipped
    // and does not end the reading: 105 still reaches its 1.
    const Case cases[] = {
        { 3, 0, {} },
        { 3, 21, { 0, 1 } },        // lowest digit first
        { 1, 2, {} },               // one suit: no group of suit 1
        { 1, 111, { 0, 0, 0 } },
        { 2, 1212, { 1, 0, 1, 0 } },
        { 3, 105, { 0 } },          // digits 5 and 0 match no suit
    };
    for (const auto& c : cases) {
        // The fields are the level, the digits, the number of stock piles and the ten column
        // counts. With no piles or columns asked for, only the completed cells take cards from the
        // pool.
        auto layout = RandomLayout::make({ c.level, c.digits, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, always(0));
        std::vector<int> suits;
        for (auto& cell : layout.homeCells) {
            ASSERT_EQ(cell->count(), 13);
            for (int i = 0; i < 13; ++i) {
                EXPECT_EQ(cell->getCardInfo(i)->m_nNumber, i); // Ace first
                EXPECT_EQ(cell->getCardInfo(i)->m_nColor, cell->getCardInfo(0)->m_nColor);
            }
            suits.push_back(cell->getCardInfo(0)->m_nColor);
        }
        EXPECT_EQ(suits, c.cellSuits) << "digits " << c.digits;
        // Everything else is left over and lands face down on column 9.
        EXPECT_EQ(layout.fieldColumns[9]->count(), 104 - 13 * static_cast<int>(suits.size()));
        // Leftover cards stay closed, even the last one, unlike in a column that was dealt by its
        // count.
        EXPECT_FALSE(layout.fieldColumns[9]->lastCardInfo()->m_bOpen);
    }
}

TEST(RandomLayout, RepeatedRankTakenOnEighthAttempt)
{
    // Six cells leave rows 6 and 7: two cards of each rank. Drawing pool index 0 every time gives ranks
    // 0..12 at once, then each repeat costs all eight attempts before it is accepted.
    int calls = 0;
    auto layout = RandomLayout::make({ 1, 111111, 0, 26, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, always(1, &calls));
    // 13 draws for the first ranks and 13 * 8 = 104 for the repeats make 117.
    EXPECT_EQ(calls, 13 + 13 * 8);
    std::vector<int> expected;
    // The six cells took identities 0 to 77. The rest come out in ascending order because index 0
    // is taken each time, which holds only while removing a card keeps the pool in order.
    for (int j = 78; j < 104; ++j)
        expected.push_back(j);
    EXPECT_EQ(identities(*layout.fieldColumns[0]), expected);
    EXPECT_TRUE(layout.fieldColumns[0]->lastCardInfo()->m_bOpen);
}

TEST(RandomLayout, HighBitsPickTheCandidate)
{
    // 3 >> 1 = 1: the second pool card, not the fourth (3 mod 104).
    auto layout = RandomLayout::make({ 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, always(3));
    ASSERT_EQ(layout.fieldColumns[0]->count(), 1);
    EXPECT_EQ(layout.fieldColumns[0]->getCardInfo(0)->m_nIdxNumber, 1);
}

TEST(RandomLayout, OverfullDescriptionStopsAtEmptyPool)
{
    // Eleven piles of ten would need 110 cards. Ten piles are filled, the last gets the remaining
    // 4, and column 0 gets none of its 20, since piles are dealt before columns.
    auto layout = RandomLayout::make({ 1, 0, 11, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, always(0));
    int total = 0;
    for (auto& pile : layout.deckPiles)
        total += pile->count();
    EXPECT_EQ(total, 104);
    EXPECT_EQ(layout.deckPiles.back()->count(), 4);
    EXPECT_EQ(layout.fieldColumns[0]->count(), 0);
}
