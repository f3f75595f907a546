/*
 * Lists the moves worth showing to the player, or decides what to show when there are none.
 * build() takes the movable run of each column once, then matches the runs against the other
 * columns' top cards in one or two passes. Hints come out ordered by pass, then source column,
 * then target column.
 */
#include "rules/HintRules.h"

#include "rules/StockRules.h"

CardMoveInfoArray HintRules::topRun(const PosInfo& board, const BoardLook& look, int column)
{
    CardMoveInfoArray run;
    if (column < 0 || column >= PosInfo::kFieldCount)
        return run;
    const CardRowInfo& row = *board.m_CFieldCell[static_cast<size_t>(column)];
    // Closed or dimmed cards met before the run starts are passed over; once it has started, the
    // first such card ends it.
    for (int y = row.count() - 1; y >= 0; --y) {
        const CardInfo* card = row.getCardInfo(y);
        if (card->m_bOpen && !look.isDimmed(column, y)) {
            auto pos = PosData::createWithPosData(ePosData_Field, column, y);
            run.push_back(CardMoveInfo::createWithCardMoveInfo(card, pos.get(), true));
        } else if (!run.empty()) {
            break;
        }
    }
    return run;
}

namespace {

void addPass(const PosInfo& board, const std::vector<CardMoveInfoArray>& runs, bool sameSuit, StackGameDataArray& out)
{
    for (int d = 0; d < PosInfo::kFieldCount; ++d) {
        const CardMoveInfoArray& run = runs[static_cast<size_t>(d)];
        if (run.empty())
            continue;
        // Runs are stored top card first, so the last record is the bottom card, the one that must
        // fit the target.
        const CardInfo* bottom = run.back()->m_CCardInfo.get();
        for (int h = 0; h < PosInfo::kFieldCount; ++h) {
            const CardRowInfo& target = *board.m_CFieldCell[static_cast<size_t>(h)];
            const CardInfo* top = target.lastCardInfo();
            // An empty column has no top card and so yields no hint, although a run could be moved
            // there.
            if (h == d || !top)
                continue;
            // The second pass leaves out what the first has taken. A run with a 5 at its bottom
            // fits a face-up 6 of its suit in the first pass and a 6 of another suit in the
            // second.
            bool fits = sameSuit ? top->isNextCard_Color(bottom)
                                 : top->isNextCard(bottom) && !top->isNextCard_Color(bottom);
            if (!fits)
                continue;
            auto pos = PosData::createWithPosData(ePosData_Field, h, target.count() - 1);
            CardMoveInfoArray b{CardMoveInfo::createWithCardMoveInfo(bottom, pos.get(), true)};
            auto hint = StackGameData::createWithUndoData(nullptr, &b);
            hint->m_aACardPostionInfo = run; // one run's records, shared by all its hints
            out.push_back(hint);
        }
    }
}

} // namespace

HintOutcome HintRules::build(const PosInfo& board, const BoardLook& look, int level)
{
    HintOutcome outcome;
    std::vector<CardMoveInfoArray> runs;
    for (int d = 0; d < PosInfo::kFieldCount; ++d)
        runs.push_back(topRun(board, look, d));
    addPass(board, runs, true, outcome.hints);
    // Level 1 has a single suit, so the rank-only pass is not needed.
    if (level != 1)
        addPass(board, runs, false, outcome.hints);
    if (!outcome.hints.empty())
        return outcome;
    // The stock matters only when no move was found.
    if (StockRules::isUsedUp(board))
        outcome.noMoreHints = true;
    else
        outcome.glowPiles = StockRules::glowPiles(board);
    return outcome;
}

engine::Vec2 HintRules::travelPoint(engine::Vec2 targetTop, int k)
{
    // The run hangs below the target card at 26 points a card: k = 0 lies 26 lower, k = 2 lies 78
    // lower.
    return targetTop + engine::Vec2(0, -26.0f * static_cast<float>(k + 1));
}
