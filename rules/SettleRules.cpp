/*
 * Decides one step for the board, in a fixed order of precedence: run removal, card turn, game
 * over, layout. The first two change the board and the undo list and return at once, so the later
 * checks wait until the caller settles again.
 */
#include "rules/SettleRules.h"

#include "rules/UndoRules.h"

SettleResult SettleRules::settle(PosInfo& board, BoardLook& look, StackGameDataArray& undo)
{
    SettleResult result;
    RunRemoval removal = RunRules::removeRun(board, undo);
    if (removal.column >= 0) {
        result.action = SettleAction::RunRemoved;
        result.column = removal.column;
        result.cell = removal.cell;
        result.steps = std::move(removal.steps);
        return result;
    }
    int turn = columnToTurn(board);
    // Removing a run can expose a face-down card; it is found here on the next call, not in the
    // one that removed the run.
    if (turn >= 0) {
        result.action = SettleAction::CardTurned;
        result.column = turn;
        result.steps = turnTopCard(board, turn, undo);
        return result;
    }
    // Reached only when no run and no face-down top card is left, so the last run's removal is
    // reported before the win.
    if (RunRules::allCellsFilled(board)) {
        result.action = SettleAction::GameOver;
        return result;
    }
    result.layout = TableLayout::layoutPass(board, look);
    return result;
}

int SettleRules::columnToTurn(const PosInfo& board)
{
    for (int i = 0; i < PosInfo::kFieldCount; ++i) {
        const CardInfo* top = board.m_CFieldCell[static_cast<size_t>(i)]->lastCardInfo();
        if (top && !top->m_bOpen)
            return i;
    }
    return -1;
}

CardSteps SettleRules::turnTopCard(PosInfo& board, int column, StackGameDataArray& undo)
{
    CardSteps steps;
    if (column < 0 || column >= PosInfo::kFieldCount)
        return steps;
    CardInfo* top = board.m_CFieldCell[static_cast<size_t>(column)]->lastCardInfo();
    if (!top || top->m_bOpen)
        return steps;
    // A hand-edited board can start with a face-down top card and no step to hold the turn: it still turns.
    UndoRules::addTurnRecord(undo, top);
    top->m_bOpen = true;
    CardStep s;
    // The step carries a copy, while the card flipped above is the board's own. The empty target
    // goes with a turn in place.
    s.card = CardInfo::createWithCardInfo(top->m_nIdxNumber, top->m_nColor, top->m_nNumber, true);
    s.target = PosData::create();
    s.open = true;
    s.settleAfter = true;
    steps.push_back(s);
    return steps;
}
