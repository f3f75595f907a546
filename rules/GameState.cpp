/*
 * Runs the player's actions through the rule classes and books their effect on the counters. The
 * board must be set before a move, deal, settle or undo, as these dereference it without a test.
 */
#include "rules/GameState.h"

#include "rules/MoveRules.h"

void GameState::resetCounters()
{
    restoreCounters(0, 0, ScoreRules::kStartScore);
}

void GameState::restoreCounters(int savedSeconds, int savedMoves, int savedScore)
{
    seconds = savedSeconds;
    moves = savedMoves;
    score = savedScore;
}

CardSteps GameState::playMove(int column, int index, int target)
{
    CardSteps steps = MoveRules::moveRun(*board, column, index, target, history);
    // An empty step list is how moveRun reports a refusal, so a bad move costs nothing.
    if (!steps.empty())
        chargeMove();
    return steps;
}

DealResult GameState::dealStock(bool emptyDealAllowed)
{
    DealResult deal = StockRules::deal(*board, emptyDealAllowed, history);
    if (deal.check == DealCheck::Ok)
        chargeMove();
    return deal;
}

SettleResult GameState::settle(BoardLook& look)
{
    SettleResult result = SettleRules::settle(*board, look, history);
    // Other settle outcomes leave the score as it is.
    if (result.action == SettleAction::RunRemoved)
        addRunBonus();
    return result;
}

UndoResult GameState::undoStep()
{
    UndoResult undo = UndoRules::undo(*board, history);
    if (undo.lastCardLeftHome)
        takeBackRunBonus();
    return undo;
}
