#pragma once
// Classic score and move count: 500 at the start, -1 per move, stock deal and undo, +100 per completed run
// (taken back with its undo); the score never falls below 0.
class ScoreRules {
public:
    static constexpr int kStartScore = 500;
    static constexpr int kMoveCost = 1;
    static constexpr int kRunBonus = 100;
    // 500 and all eight runs: no game scores more.
    static constexpr int kMaxScore = kStartScore + 8 * kRunBonus;
    // The clock and the move count stop here instead of overflowing (over three years of seconds).
    static constexpr int kCounterLimit = 99'999'999;

    // One more second or move, stopping at kCounterLimit.
    static int countUp(int counter) { return counter < kCounterLimit ? counter + 1 : kCounterLimit; }

    static int floor(int score) { return score < 0 ? 0 : score; }
    // A move, a deal or an undo: one more move, one point less.
    static void chargeMove(int& moves, int& score);
    static int addRunBonus(int score) { return floor(score + kRunBonus); }
    static int takeBackRunBonus(int score) { return floor(score - kRunBonus); }
};
