/*
 * Finds a finished run on the columns, moves it card by card to a completed-run cell and records
 * the removal for undo. removeRun gets its column and cell from the search functions here and
 * handles one run per call, so a second finished run waits for the next call. The cells are
 * treated as filling up from index 0.
 */
#include "rules/RunRules.h"

#include "rules/BoardEdit.h"
#include "rules/UndoRules.h"

#include <algorithm>

bool RunRules::hasCompletedRun(const CardRowInfo& column)
{
    const CardInfo* top = column.lastCardInfo();
    // A run must end in rank 0, the Ace. The length check also keeps the loop below from starting
    // at a negative index.
    if (!top || top->m_nNumber != 0 || column.count() < kRunLength)
        return false;
    const int n = column.count();
    // Twelve pairs are compared: for n = 15, y runs from 2 to 13, and the last pair is cards 13
    // and 14.
    for (int y = n - kRunLength; y + 1 < n; ++y) {
        if (!column.getCardInfo(y)->isNextCard_Color(column.getCardInfo(y + 1)))
            return false;
    }
    return true;
}

int RunRules::completedColumn(const PosInfo& board)
{
    for (int i = 0; i < PosInfo::kFieldCount; ++i) {
        if (hasCompletedRun(*board.m_CFieldCell[static_cast<size_t>(i)]))
            return i;
    }
    return -1;
}

int RunRules::targetCell(const PosInfo& board)
{
    for (size_t j = 0; j < board.m_aHomeCell.size(); ++j) {
        if (board.m_aHomeCell[j]->count() == 0)
            return static_cast<int>(j);
    }
    return 0;
}

int RunRules::filledCells(const PosInfo& board)
{
    // A full cell behind an empty one is not counted: with only cells 0 and 2 filled the result is
    // 1.
    for (size_t j = 0; j < board.m_aHomeCell.size(); ++j) {
        if (board.m_aHomeCell[j]->count() == 0)
            return static_cast<int>(j);
    }
    return static_cast<int>(board.m_aHomeCell.size());
}

bool RunRules::allCellsFilled(const PosInfo& board)
{
    return std::none_of(board.m_aHomeCell.begin(), board.m_aHomeCell.end(),
                        [](const auto& cell) { return cell->count() == 0; });
}

RunRemoval RunRules::removeRun(PosInfo& board, StackGameDataArray& undo)
{
    RunRemoval result;
    int found = completedColumn(board);
    if (found < 0 || board.m_aHomeCell.empty())
        return result;
    result.column = found;
    result.cell = targetCell(board);
    CardRowInfo* column = board.m_CFieldCell[static_cast<size_t>(result.column)].get();
    CardRowInfo* cell = board.m_aHomeCell[static_cast<size_t>(result.cell)].get();
    const int n = column->count();
    // The records all share this one position, the index of the run's King, rather than each
    // card's own index. In a column of 15 cards it is 2.
    auto runPos = PosData::createWithPosData(ePosData_Field, result.column, n - kRunLength);

    CardMoveInfoArray a, b;
    float delay = 0;
    for (int k = 0; k < kRunLength; ++k) {
        // The loop relies on moveCard shrinking the column: each pass reads the new top, so the
        // ranks come off from 0 up to 12.
        const CardInfo* top = column->lastCardInfo();
        auto card = CardInfo::createWithCardInfo(top->m_nIdxNumber, top->m_nColor, top->m_nNumber, true);
        auto record = CardMoveInfo::createWithCardMoveInfo(card.get(), runPos.get(), true);
        a.push_back(record);
        b.push_back(record);

        CardStep s;
        s.card = card;
        // The counts must be read before moveCard changes them. In an empty cell the Ace gets
        // index 0 and the King index 12.
        s.target = PosData::createWithPosData(ePosData_Home, result.cell, cell->count());
        s.open = true;
        s.delay = delay;
        s.settleAfter = k == kSettleCard;
        auto from = PosData::createWithPosData(ePosData_Field, result.column, column->count() - 1);
        BoardEdit::moveCard(board, CardInfo::createWithCardInfo(card->m_nIdxNumber, card->m_nColor,
                                                                card->m_nNumber, true).get(),
                            from.get(), s.target.get());
        result.steps.push_back(s);
        delay += UndoRules::kCardDelay;
    }
    // Records were gathered Ace first. Only a is turned round to King first, while b keeps the
    // order of removal; the marker must go in afterwards to stay last in both.
    std::reverse(a.begin(), a.end());
    auto mark = UndoRules::marker();
    a.push_back(mark);
    b.push_back(mark);
    UndoRules::push(undo, a, b);
    return result;
}
