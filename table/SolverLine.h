#pragma once
// What the solver says about a position on the table: a winning line (with the board before each of its
// steps, so the line can be followed as the player, or the demo, plays it), a proved loss, or nothing known
// yet. The last line found is kept, for the hint, the demo and the verdict alike.
#include "rules/PosInfo.h"

#include <optional>
#include <string>
#include <vector>

struct SolverLine {
    enum class Verdict { Unknown, Won, Lost };
    struct Step {
        bool deal = false;
        int from = -1; // the top `count` cards of column `from` onto column `to`
        int count = 0;
        int to = -1;
        bool operator==(const Step&) const = default;
    };

    Verdict verdict = Verdict::Unknown;
    std::vector<Step> steps;
    std::vector<std::string> boards; // boards[i]: the board (keyOf) before steps[i]
    std::string start;               // the board the search was asked about

    // The board as the line knows it: every card of the columns (face up or down) and the stock left.
    static std::string keyOf(const PosInfo& board);
    // The line's step from this board, when the line passes through it.
    std::optional<Step> stepFrom(const PosInfo& board) const;
    // What is known of this board: Won when the line passes through it, Lost when it was proved lost.
    Verdict verdictFor(const PosInfo& board) const;

    // The last line found (or loss proved), shared by whoever asks on the game thread.
    static SolverLine& known();
};
