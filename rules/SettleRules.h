#pragma once
// The settle step after every move's animation: remove a completed run, else turn a face-down top card,
// else notice the won game, else lay the columns out. The scene animates what was decided; run removals
// and turns end by settling again, so the step repeats until the board is still.
#include "rules/BoardLook.h"
#include "rules/CardStep.h"
#include "rules/PosInfo.h"
#include "rules/RunRules.h"
#include "rules/StackGameData.h"
#include "rules/TableLayout.h"

enum class SettleAction { RunRemoved, CardTurned, GameOver, LaidOut };

struct SettleResult {
    SettleAction action = SettleAction::LaidOut;
    int column = -1;                  // the run's or the turned card's column
    int cell = -1;                    // the run's completed-run cell
    CardSteps steps;                  // run removal or turn to animate
    std::vector<ColumnLayout> layout; // LaidOut: columns to place and tint again
};

class SettleRules {
public:
    static SettleResult settle(PosInfo& board, BoardLook& look, StackGameDataArray& undo);

    // The first column whose top card lies face down; -1 when none.
    static int columnToTurn(const PosInfo& board);
    // Turns that card face up in place and records the turn at the front of the newest undo step.
    static CardSteps turnTopCard(PosInfo& board, int column, StackGameDataArray& undo);
};
