/*
 * Checks a solution against the game's rules instead of the solver's own board. Each step is
 * tested first, applied only if allowed, and followed by settling, so the next step sees the
 * columns as the table would show them. The caller's board is changed in place.
 */
#include "solver/Replay.h"

#include "rules/MoveRules.h"
#include "rules/RunRules.h"
#include "rules/SettleRules.h"
#include "rules/StockRules.h"

namespace solver {

namespace {

// Why the game refuses the move, or empty when it allows it.
std::string refusal(const PosInfo& board, const Move& m)
{
    // The order of these tests matters: the column numbers are checked before they index the
    // array, and the card count before it picks a card.
    if (m.from < 0 || m.from >= PosInfo::kFieldCount || m.to < 0 || m.to >= PosInfo::kFieldCount || m.from == m.to)
        return "no such columns";
    const CardRowInfo& from = *board.m_CFieldCell[static_cast<size_t>(m.from)];
    const int index = from.count() - m.count;
    if (m.count < 1 || index < 0)
        return "not that many cards";
    const CardInfo* bottom = from.getCardInfo(index);
    // The lift rule must give exactly the requested count. With 9 cards and a count of 3, the lift
    // starts at index 6.
    if (!bottom->m_bOpen || MoveRules::liftCount(from, index) != m.count)
        return "those cards do not move together";
    const CardInfo* top = board.m_CFieldCell[static_cast<size_t>(m.to)]->lastCardInfo();
    // An empty target has no last card and so takes any run.
    if (top && !top->isNextCard(bottom))
        return "the target does not take that card";
    return {};
}

} // namespace

void Replay::settle(PosInfo& board, StackGameDataArray& undo)
{
    BoardLook look;
    // One settle action can make room for another: a removed run may uncover a face-down card,
    // which the next round turns. Any other action ends the loop.
    for (;;) {
        const SettleAction action = SettleRules::settle(board, look, undo).action;
        if (action != SettleAction::RunRemoved && action != SettleAction::CardTurned)
            return;
    }
}

ReplayResult Replay::play(PosInfo& board, bool emptyDeal, const MoveList& moves)
{
    ReplayResult result;
    StackGameDataArray undo;
    settle(board, undo);
    for (size_t i = 0; i < moves.size(); ++i) {
        const Move& m = moves[i];
        std::string why;
        if (m.kind == Move::Kind::Deal) {
            const DealCheck check = StockRules::canDeal(board, emptyDeal);
            if (check == DealCheck::Ok)
                StockRules::deal(board, emptyDeal, undo);
            else
                why = check == DealCheck::EmptyColumn ? "a column is empty" : "no stock to deal";
        } else {
            why = refusal(board, m);
            if (why.empty()) {
                const int index = board.m_CFieldCell[static_cast<size_t>(m.from)]->count() - m.count;
                MoveRules::moveRun(board, m.from, index, m.to, undo);
            }
        }
        // The first refused step ends the replay. The board keeps the effect of the steps before
        // it, and failedStep counts from 0.
        if (!why.empty()) {
            result.legal = false;
            result.failedStep = static_cast<int>(i);
            result.reason = why;
            break;
        }
        settle(board, undo);
    }
    // This is read from the final board even after a refusal, so a caller that needs a valid win
    // must check legal as well.
    result.won = RunRules::allCellsFilled(board);
    return result;
}

} // namespace solver
