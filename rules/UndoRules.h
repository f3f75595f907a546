#pragma once
// Undo steps: building the records a move, a deal, a run removal or a card turn leaves on the undo stack,
// and taking the newest step back. The scene animates the returned steps; after a run removal it runs
// undo() once more, chainDelay seconds later and without a further charge, for the move that completed it.
// A press is charged like a move; runRemoval and lastCardLeftHome each take a run bonus back, and in a match
// RunRules::filledCells is the player's run count afterwards.
#include "rules/CardStep.h"
#include "rules/PosInfo.h"
#include "rules/StackGameData.h"

struct UndoResult {
    bool undone = false;          // a step was taken back (false: the stack was empty)
    CardSteps steps;              // in replay order
    bool runRemoval = false;      // the step removed a completed run: its bonus is taken back
    bool chained = false;         // the step below follows on its own
    float chainDelay = 0;         // seconds after this undo starts
    bool lastCardLeftHome = false; // the step's last card came back out of a completed-run cell
};

class UndoRules {
public:
    // The record closing a run removal: empty card and position, kind set to the field.
    static engine::RefPtr<CardMoveInfo> marker();
    static bool isMarker(const CardMoveInfo* record);
    static engine::RefPtr<StackGameData> push(StackGameDataArray& stack, const CardMoveInfoArray& a,
                                              const CardMoveInfoArray& b);
    // Puts one turn record (card, empty position, face down) at the front of both arrays of the newest step.
    // False, with nothing written, when the stack is empty.
    static bool addTurnRecord(StackGameDataArray& stack, const CardInfo* card);

    // Takes the newest step back on the board from its A array and removes it from the stack.
    static UndoResult undo(PosInfo& board, StackGameDataArray& stack);

    static constexpr float kCardDelay = 0.05f;
    static constexpr float kChainPause = 0.1f;
};
