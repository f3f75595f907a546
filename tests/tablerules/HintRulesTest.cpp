/*
 * Checks the hint search on small boards spelled as text, where a card is rank then suit and a
 * leading minus marks it face down. Each board is also turned into a BoardLook, because the search
 * takes both. The outcome is either a list of moves, same-suit ones first, or else stock piles to
 * glow, or else the word that nothing is left.
 */
#include "BoardText.h"

#include "rules/HintRules.h"

#include <gtest/gtest.h>

using namespace tablerules;

namespace {

// "source>target" for each hint, in order.
std::vector<std::string> hintList(const HintOutcome& outcome)
{
    std::vector<std::string> out;
    for (const auto& hint : outcome.hints) {
        out.push_back(std::to_string(hint->m_aACardPostionInfo.back()->m_CPosData->m_nPosX) + ">" +
                      std::to_string(hint->m_aBCardPostionInfo[0]->m_CPosData->m_nPosX));
    }
    return out;
}

TEST(HintRulesTest, OneSuitListsSameSuitMovesBySourceThenTarget)
{
    BoardText t(1);
    // The 6 of column 0 fits the 7s in columns 1 and 5, and the 5 of column 2 fits that 6. The run
    // K-Q-J in column 7 starts with a King, which has no higher rank to go on.
    t.column(0, "-K0 60").column(1, "70").column(2, "-30 50").column(5, "70").column(7, "-K0 K0 Q0 J0");
    const PosInfo& board = t.board();
    HintOutcome outcome = HintRules::build(board, BoardLook::fromBoard(board), 1);
    EXPECT_EQ(hintList(outcome), (std::vector<std::string>{"0>1", "0>5", "2>0"}));
    EXPECT_TRUE(outcome.glowPiles.empty());
    EXPECT_FALSE(outcome.noMoreHints);

    // The shape: A is the run top first; B is its bottom card at the target's top card; one A per source.
    const auto& hint = *outcome.hints[0];
    ASSERT_EQ(hint.m_aACardPostionInfo.size(), 1u);
    EXPECT_TRUE(hint.m_aACardPostionInfo[0]->m_CPosData->isEqualInfo(
        PosData::createWithPosData(ePosData_Field, 0, 1).get()));
    ASSERT_EQ(hint.m_aBCardPostionInfo.size(), 1u);
    EXPECT_TRUE(hint.m_aBCardPostionInfo[0]->m_CPosData->isEqualInfo(
        PosData::createWithPosData(ePosData_Field, 1, 0).get()));
    EXPECT_TRUE(hint.m_aBCardPostionInfo[0]->m_bOpen);
    // This compares pointers, so two equal copies of the source records would fail. Both hints
    // come from column 0.
    EXPECT_EQ(outcome.hints[0]->m_aACardPostionInfo[0].get(), outcome.hints[1]->m_aACardPostionInfo[0].get());
}

TEST(HintRulesTest, TwoSuitsAddRankOnlyMovesAfterTheSameSuitOnes)
{
    BoardText t(2);
    // Column 3 is one white run from index 0 (8-7 of suit 1); column 4 a run 6-5 of suit 0 under grey cards.
    t.column(0, "91").column(1, "90").column(3, "81 71").column(4, "K1 60 50").column(6, "81").column(8, "71");
    const PosInfo& board = t.board();
    const BoardLook look = BoardLook::fromBoard(board);

    HintOutcome two = HintRules::build(board, look, 2);
    // The first three pairs match in suit, such as the 7 of suit 1 in column 8 on the 8 in column
    // 6. The second pass starts again from the lowest source and adds pairs like 4>3, a 6 of suit
    // 0 on a 7 of suit 1.
    EXPECT_EQ(hintList(two), (std::vector<std::string>{"3>0", "6>0", "8>6", "3>1", "4>3", "4>8", "6>1"}));
    const auto& run = two.hints[0]->m_aACardPostionInfo;
    ASSERT_EQ(run.size(), 2u);
    EXPECT_EQ(run[0]->m_CPosData->m_nPosY, 1);
    EXPECT_EQ(run[1]->m_CPosData->m_nPosY, 0);

    HintOutcome one = HintRules::build(board, look, 1);
    EXPECT_EQ(hintList(one), (std::vector<std::string>{"3>0", "6>0", "8>6"})) << "one suit skips the second pass";
}

TEST(HintRulesTest, NoHintGlowsTheStockOrSaysNoneIsLeft)
{
    BoardText t(1);
    t.column(0, "K0").column(1, "50").column(2, "J0 30");
    t.fullPile(0).fullPile(1, "2345678TJQ");
    HintOutcome withStock = HintRules::build(t.board(), BoardLook::fromBoard(t.board()), 1);
    // Columns 3 to 9 are empty here, yet no hint points at them.
    EXPECT_TRUE(withStock.hints.empty());
    EXPECT_EQ(withStock.glowPiles, (std::vector<int>{0, 1}));
    EXPECT_FALSE(withStock.noMoreHints);

    BoardText used(1);
    used.column(0, "K0").column(1, "50");
    HintOutcome none = HintRules::build(used.board(), BoardLook::fromBoard(used.board()), 3);
    EXPECT_TRUE(none.hints.empty());
    EXPECT_TRUE(none.glowPiles.empty());
    EXPECT_TRUE(none.noMoreHints);
}

TEST(HintRulesTest, TravelPointsStepDownFromTheTargetCard)
{
    // Each step is 26 down, and offset 0 is already one step below the target: 500 - 26 = 474, and
    // offset 2 gives 500 - 3 * 26 = 422.
    EXPECT_EQ(HintRules::travelPoint({100, 500}, 0), engine::Vec2(100, 474));
    EXPECT_EQ(HintRules::travelPoint({100, 500}, 2), engine::Vec2(100, 422));
}

} // namespace
