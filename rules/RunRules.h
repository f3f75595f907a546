#pragma once
// Completed runs: a King-to-Ace run of one suit on top of a column goes to the first empty completed-run
// cell. The scene animates the 13 steps (Ace first, King last) and settles again when the Queen arrives;
// it adds the run bonus, and in a match cell + 1 is the player's run count to show and send.
#include "rules/CardStep.h"
#include "rules/PosInfo.h"
#include "rules/StackGameData.h"

struct RunRemoval {
    int column = -1; // -1: no completed run on the board
    int cell = -1;
    CardSteps steps;
};

class RunRules {
public:
    static constexpr int kRunLength = 13;
    static constexpr int kSettleCard = 11; // the Queen, twelfth card moved, starts the next settle step

    // Whether the top 13 cards of the column are King down to Ace of one suit, the 12 lower ones face up.
    static bool hasCompletedRun(const CardRowInfo& column);
    // The first column, in index order, with a completed run on top; -1 when none.
    static int completedColumn(const PosInfo& board);
    // The first empty completed-run cell (0 when every cell is full).
    static int targetCell(const PosInfo& board);
    // Cells filled, counted up to the first empty one.
    static int filledCells(const PosInfo& board);
    static bool allCellsFilled(const PosInfo& board);

    // Moves the first completed run to its cell and pushes the removal step (King first, then the marker).
    static RunRemoval removeRun(PosInfo& board, StackGameDataArray& undo);
};
