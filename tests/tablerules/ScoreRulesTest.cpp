/*
 * Checks that charging moves lowers the score but never below zero, and that the move count and
 * clock stop at a fixed limit.
 */
#include "rules/ScoreRules.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ScoreRulesTest, ChargesNeverTakeTheScoreBelowZero)
{
    int moves = 0, score = ScoreRules::kStartScore;
    ScoreRules::chargeMove(moves, score);
    EXPECT_EQ(moves, 1);
    // A move costs one point, so the starting score is 500.
    EXPECT_EQ(score, 499);
    score = 0;
    ScoreRules::chargeMove(moves, score);
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(ScoreRules::addRunBonus(0), 100);
    EXPECT_EQ(ScoreRules::takeBackRunBonus(40), 0);
    EXPECT_EQ(ScoreRules::takeBackRunBonus(540), 440);
}

TEST(ScoreRulesTest, TheMoveCountAndTheClockStopAtTheirLimitInsteadOfOverflowing)
{
    int moves = INT_MAX, score = 10;
    // Adding one to INT_MAX would overflow a signed int. The count becomes the limit instead,
    // while both charges still cost a point: 10 to 8.
    ScoreRules::chargeMove(moves, score);
    EXPECT_EQ(moves, ScoreRules::kCounterLimit);
    ScoreRules::chargeMove(moves, score);
    EXPECT_EQ(moves, ScoreRules::kCounterLimit);
    EXPECT_EQ(score, 8);
    EXPECT_EQ(ScoreRules::countUp(ScoreRules::kCounterLimit - 1), ScoreRules::kCounterLimit);
    EXPECT_EQ(ScoreRules::countUp(2147483640), ScoreRules::kCounterLimit);
}

} // namespace
