/*
 * Checks a recorded history against the rules by playing it forward again. redoes copies the
 * earlier board, tells from the step's A records whether a run was removed, a pile dealt or a run
 * moved, and lets RunRules, StockRules or MoveRules do that on the copy. Only then does it turn up
 * the cards the step names, and the result must equal the later board. dealProblem judges a
 * starting board instead, comparing it with a deal description.
 */
#include "rules/HistoryRules.h"

#include "rules/BoardEdit.h"
#include "rules/MoveRules.h"
#include "rules/RandomLayout.h"
#include "rules/RunRules.h"
#include "rules/StockRules.h"
#include "rules/UndoRules.h"

#include <algorithm>
#include <set>

namespace {

// Compares card identities in order from the bottom. A null row counts as empty, so it equals a
// row with no cards.
bool sameRow(const CardRowInfo* a, const CardRowInfo* b, bool faces)
{
    const int n = a ? a->count() : 0;
    if (n != (b ? b->count() : 0))
        return false;
    for (int i = 0; i < n; ++i) {
        const CardInfo* x = a->getCardInfo(i);
        const CardInfo* y = b->getCardInfo(i);
        if (x->m_nIdxNumber != y->m_nIdxNumber || (faces && x->m_bOpen != y->m_bOpen))
            return false;
    }
    return true;
}

std::multiset<int> cardsOf(const CardRowInfo* row)
{
    std::multiset<int> cards;
    for (int i = 0; row && i < row->count(); ++i)
        cards.insert(row->getCardInfo(i)->m_nIdxNumber);
    return cards;
}

bool sameRows(const std::vector<engine::RefPtr<CardRowInfo>>& a, const std::vector<engine::RefPtr<CardRowInfo>>& b)
{
    // Runs to the end of the longer list: extra rows on one side are accepted as long as they are
    // empty.
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        if (!sameRow(i < a.size() ? a[i].get() : nullptr, i < b.size() ? b[i].get() : nullptr, false))
            return false;
    return true;
}

bool sameBoard(const PosInfo& a, const PosInfo& b)
{
    for (size_t k = 0; k < a.m_CFieldCell.size(); ++k)
        if (!sameRow(a.m_CFieldCell[k].get(), b.m_CFieldCell[k].get(), true))
            return false;
    return sameRows(a.m_aHomeCell, b.m_aHomeCell) && sameRows(a.m_aDeckCell, b.m_aDeckCell);
}

// The rules' own move of the run the step's placed records name, when the rules allow it.
bool moveForward(const StackGameData& step, PosInfo& board, StackGameDataArray& scratch)
{
    // redoes has already refused A records without a card or place, so they are read unchecked;
    // the B entries are checked in the loop.
    const CardMoveInfoArray& a = step.m_aACardPostionInfo;
    const CardMoveInfoArray& b = step.m_aBCardPostionInfo;
    size_t first = a.size();
    int moved = 0;
    for (size_t g = 0; g < a.size(); ++g) {
        if (a[g]->m_CPosData->m_tPosKind == ePosData_None)
            continue;
        if (a[g]->m_CPosData->m_tPosKind != ePosData_Field || g >= b.size() || !b[g] || !b[g]->m_CPosData)
            return false;
        first = std::min(first, g);
        ++moved;
    }
    if (first == a.size())
        return false;
    // moveRun records the bottom card first and gives each A record the same source index, so the
    // first placed record names the whole run.
    const int column = a[first]->m_CPosData->m_nPosX;
    const int index = a[first]->m_CPosData->m_nPosY;
    const PosData& to = *b[first]->m_CPosData;
    const CardRowInfo* from = BoardEdit::row(board, ePosData_Field, column);
    const CardRowInfo* onto = to.m_tPosKind == ePosData_Field ? BoardEdit::row(board, ePosData_Field, to.m_nPosX) : nullptr;
    if (!from || !onto || column == to.m_nPosX)
        return false;
    const CardInfo* bottom = from->getCardInfo(index);
    // The placed records must cover exactly what would lift: with 7 cards and index 4, liftCount
    // gives 3 for an unbroken run, so two or four records are refused.
    if (!bottom || !bottom->m_bOpen || MoveRules::liftCount(*from, index) != moved)
        return false;
    const CardInfo* top = onto->lastCardInfo();
    // moveRun does not look at ranks, so the fit is tested here: a 9 needs a 10 of any suit on
    // top, and an empty column takes any card.
    if (top && top->m_nNumber != bottom->m_nNumber + 1)
        return false;
    return !MoveRules::moveRun(board, column, index, to.m_nPosX, scratch).empty();
}

bool dealForward(const StackGameData& step, PosInfo& board, StackGameDataArray& scratch)
{
    const int pile = StockRules::pileToDeal(board);
    if (pile < 0 || board.m_aDeckCell[static_cast<size_t>(pile)]->count() != PosInfo::kFieldCount)
        return false;
    for (const auto& a : step.m_aACardPostionInfo) {
        const PosData& pos = *a->m_CPosData;
        if (pos.m_tPosKind != ePosData_None && (pos.m_tPosKind != ePosData_Deck || pos.m_nPosX != pile))
            return false;
    }
    return StockRules::deal(board, true, scratch).check == DealCheck::Ok;
}

} // namespace

bool HistoryRules::redoes(const StackGameData& step, const PosInfo& before, const PosInfo& after)
{
    auto board = PosInfo::create();
    // A deep copy, so trying the step leaves `before` as it was; the undo records pushed on the
    // way go to scratch and are dropped.
    board->setPosInfo(&before);
    StackGameDataArray scratch;
    std::vector<int> turned;
    bool removal = false;
    bool deal = false;
    for (const auto& a : step.m_aACardPostionInfo) {
        if (!a || !a->m_CCardInfo || !a->m_CPosData)
            return false;
        // The marker is tested first: one marker makes the step a removal, whatever places its
        // other records name.
        if (UndoRules::isMarker(a.get()))
            removal = true;
        else if (a->m_CPosData->m_tPosKind == ePosData_None)
            turned.push_back(a->m_CCardInfo->m_nIdxNumber);
        else if (a->m_CPosData->m_tPosKind == ePosData_Deck)
            deal = true;
    }
    bool done = false;
    if (removal)
        done = RunRules::completedColumn(*board) >= 0 && RunRules::removeRun(*board, scratch).column >= 0;
    else if (deal)
        done = dealForward(step, *board, scratch);
    else
        done = moveForward(step, *board, scratch);
    if (!done)
        return false;
    // Turning waits until the move is done, because a card still covered by the run is not yet the
    // column's top. `once` refuses a step that names the same card twice.
    std::set<int> once;
    for (int idx : turned) {
        auto at = BoardEdit::locate(*board, idx);
        const CardRowInfo* column = at->m_tPosKind == ePosData_Field ? BoardEdit::row(*board, ePosData_Field, at->m_nPosX) : nullptr;
        const CardInfo* card = column ? column->lastCardInfo() : nullptr;
        if (!card || card->m_nIdxNumber != idx || card->m_bOpen || !once.insert(idx).second)
            return false;
        BoardEdit::setOpen(*board, idx, true);
    }
    return sameBoard(*board, after);
}

std::string HistoryRules::dealProblem(const PosInfo& board, const std::vector<int>& description)
{
    if (description.size() < 13)
        return "no deal description";
    for (size_t k = 0; k < board.m_CFieldCell.size(); ++k) {
        const CardRowInfo& column = *board.m_CFieldCell[k];
        if (column.count() != description[3 + k])
            return "column " + std::to_string(k) + " holds " + std::to_string(column.count()) + " cards, a deal gives "
                + std::to_string(description[3 + k]);
        for (int i = 0; i < column.count(); ++i)
            if (column.getCardInfo(i)->m_bOpen != (i + 1 == column.count()))
                return "column " + std::to_string(k) + " card " + std::to_string(i) + " lies face "
                    + (column.getCardInfo(i)->m_bOpen ? "up" : "down");
    }
    for (size_t p = 0; p < board.m_aDeckCell.size(); ++p) {
        // With a pile count of 5, piles 0 to 4 must hold ten cards and the later ones none.
        const int want = static_cast<int>(p) < description[2] ? PosInfo::kFieldCount : 0;
        if (board.m_aDeckCell[p]->count() != want)
            return "stock pile " + std::to_string(p) + " holds " + std::to_string(board.m_aDeckCell[p]->count()) + " cards";
    }
    // The cells depend only on the level and the suits already completed, not on the shuffle.
    const DealLayout layout = RandomLayout::make(description, [] { return 0u; });
    for (size_t h = 0; h < board.m_aHomeCell.size(); ++h) {
        const CardRowInfo* want = h < layout.homeCells.size() ? layout.homeCells[h].get() : nullptr;
        // Order within a cell is ignored, but repeats count. A cell beyond those in the layout
        // must be empty.
        if (cardsOf(board.m_aHomeCell[h].get()) != cardsOf(want))
            return "completed-run cell " + std::to_string(h) + " is not one the deal gives";
    }
    return {};
}
