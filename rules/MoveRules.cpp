/*
 * Turns a touch into a move on the board. touchedCard picks a card from the sprites hit, pickUp
 * decides whether a run lifts from there, pasteTarget chooses a column for it, and moveRun carries
 * it out. Nothing on the board changes before moveRun, so a refused pick-up or drop leaves no
 * board state to restore. moveRun also pushes the undo step and returns the animation steps, which
 * describe a board that is already final.
 */
#include "rules/MoveRules.h"

#include "engine/Log.h"
#include "rules/BoardEdit.h"
#include "rules/UndoRules.h"

#include <algorithm>

namespace {

const CardRowInfo* columnOf(const PosInfo& board, int column)
{
    if (column < 0 || column >= PosInfo::kFieldCount)
        return nullptr;
    return board.m_CFieldCell[static_cast<size_t>(column)].get();
}

} // namespace

TouchPick MoveRules::touchedCard(const std::vector<TouchHit>& hits)
{
    TouchPick pick;
    for (const TouchHit& hit : hits) {
        if (hit.kind == ePosData_Deck) {
            // A stock card ends the scan and discards a column card picked earlier, wherever it
            // stands among the hits.
            pick = TouchPick{};
            pick.onStock = true;
            return pick;
        }
        if (hit.kind == ePosData_Field && hit.open && (pick.cardIdx < 0 || hit.y > pick.index)) {
            pick.cardIdx = hit.cardIdx;
            pick.column = hit.x;
            pick.index = hit.y;
        }
    }
    return pick;
}

int MoveRules::liftCount(const CardRowInfo& column, int index)
{
    const CardInfo* card = column.getCardInfo(index);
    if (!card)
        return 0;
    // Tests neighbours pair by pair: from index 4 of 7 cards, 4 with 5 and 5 with 6, giving 3. The
    // top card has no pair and gives 1 whatever its face, so callers test m_bOpen themselves.
    for (int y = index; y + 1 < column.count(); ++y) {
        if (!column.getCardInfo(y)->isNextCard_Color(column.getCardInfo(y + 1)))
            return 0;
    }
    return column.count() - index;
}

PickUp MoveRules::pickUp(const PosInfo& board, const BoardLook& look, int column, int index)
{
    PickUp result;
    const CardRowInfo* row = columnOf(board, column);
    const CardInfo* card = row ? row->getCardInfo(index) : nullptr;
    if (!card || !card->m_bOpen)
        return result;
    result.column = column;
    result.index = index;
    // Tested before the run: a dimmed card is a tap even where liftCount would refuse it or lift
    // several cards.
    if (look.isDimmed(column, index)) {
        result.kind = PickUpKind::DimmedTap;
        result.count = 1;
        return result;
    }
    result.count = liftCount(*row, index);
    result.kind = result.count > 0 ? PickUpKind::Run : PickUpKind::Refused;
    return result;
}

int MoveRules::tapTarget(const PosInfo& board, int column, int index)
{
    const CardRowInfo* row = columnOf(board, column);
    const CardInfo* card = row ? row->getCardInfo(index) : nullptr;
    if (!card)
        return -1;
    // The first pass takes only same-suit targets, so one far round the table beats an empty
    // column next door. From column 7 the order is 8, 9, 0 and on to 6; step ends at 9, so the
    // run's own column is not tried.
    for (int pass = 0; pass < 2; ++pass) {
        for (int step = 1; step < PosInfo::kFieldCount; ++step) {
            int candidate = (column + step) % PosInfo::kFieldCount;
            const CardInfo* top = columnOf(board, candidate)->lastCardInfo();
            if (pass == 0 ? (top && top->isNextCard_Color(card)) : (!top || top->isNextCard(card)))
                return candidate;
        }
    }
    return -1;
}

int MoveRules::dropTarget(const PosInfo& board, int column, int index, const engine::Rect& runBox,
                          const DropBoxes& boxes)
{
    const CardRowInfo* row = columnOf(board, column);
    const CardInfo* card = row ? row->getCardInfo(index) : nullptr;
    if (!card)
        return -1;
    // The column under most of the card is the one the player aimed at: a box that only grazes a neighbour
    // must not take the drop from it.
    auto overlap = [&](const engine::Rect& box) {
        if (!box.intersectsRect(runBox))
            return -1.0f;
        const float w = std::min(box.maxX(), runBox.maxX()) - std::max(box.minX(), runBox.minX());
        const float h = std::min(box.maxY(), runBox.maxY()) - std::max(box.minY(), runBox.minY());
        return std::max(w, 0.0f) * std::max(h, 0.0f);
    };
    auto fits = [&](int i) {
        const CardInfo* top = columnOf(board, i)->lastCardInfo();
        // In the run's own column the top card is the end of the run, and for a single card it is
        // the dropped card itself, which must not count as its own target.
        return !top || (!top->isEqualCardInfo(card) && top->isNextCard(card));
    };
    int first = -1, most = -1;
    float mostArea = -1;
    for (int i = 0; i < PosInfo::kFieldCount; ++i) {
        const size_t k = static_cast<size_t>(i);
        const float area = overlap(columnOf(board, i)->lastCardInfo() ? boxes.topCard[k] : boxes.marker[k]);
        if (area < 0)
            continue;
        // The run's own column lies under the lifted run wherever it goes: it is never the aim.
        if (i != column && area > mostArea) {
            most = i;
            mostArea = area;
        }
        if (first < 0 && fits(i))
            first = i;
    }
    // With an overlap of 900 on column 3 and 200 on column 4, column 3 wins if it fits; if not,
    // column 4 can still take the run.
    return most >= 0 && fits(most) ? most : first;
}

int MoveRules::pasteTarget(const PosInfo& board, int column, int index, bool dragged, const engine::Rect& runBox,
                           const DropBoxes& boxes)
{
    if (!dragged) {
        int target = tapTarget(board, column, index);
        if (target >= 0)
            return target;
    }
    return dropTarget(board, column, index, runBox, boxes);
}

CardSteps MoveRules::moveRun(PosInfo& board, int column, int index, int target, StackGameDataArray& undo)
{
    CardSteps steps;
    CardRowInfo* from = BoardEdit::row(board, ePosData_Field, column);
    CardRowInfo* to = BoardEdit::row(board, ePosData_Field, target);
    // Only the places are checked here, not the ranks: whether the run fits the target must be
    // settled before the call.
    if (!from || !to || column == target || index < 0 || index >= from->count()) {
        engine::logf("moveRun: bad move %d/%d -> %d ", column, index, target);
        return steps;
    }
    // Read before the loop, because the target grows with each card moved.
    const int startY = to->count();
    auto src = PosData::createWithPosData(ePosData_Field, column, index);
    // Copies first: the source row drops its cards as they move.
    std::vector<engine::RefPtr<CardInfo>> run;
    for (int y = index; y < from->count(); ++y) {
        const CardInfo* c = from->getCardInfo(y);
        run.push_back(CardInfo::createWithCardInfo(c->m_nIdxNumber, c->m_nColor, c->m_nNumber, c->m_bOpen));
    }
    CardMoveInfoArray a, b;
    float delay = 0;
    for (size_t i = 0; i < run.size(); ++i) {
        const CardInfo* card = run[i].get();
        const int y = startY + static_cast<int>(i);
        a.push_back(CardMoveInfo::createWithCardMoveInfo(card, src.get(), card->m_bOpen));
        auto dest = PosData::createWithPosData(ePosData_Field, target, y);
        b.push_back(CardMoveInfo::createWithCardMoveInfo(card, dest.get(), card->m_bOpen));

        CardStep s;
        s.card = CardInfo::createWithCardInfo(card->m_nIdxNumber, card->m_nColor, card->m_nNumber, true);
        s.target = dest;
        s.open = true;
        s.delay = delay;
        s.settleAfter = i + 1 == run.size();
        s.ontoColumn = true;
        s.startY = startY;
        s.offset = static_cast<int>(i);
        // Each moved card leaves the source row, so the next one drops to the same index. Three
        // cards from index 5 onto a column of 4 land at 4, 5 and 6, with delays of 0, 0.05 and 0.1
        // seconds.
        auto at = PosData::createWithPosData(ePosData_Field, column, index);
        BoardEdit::moveCard(board, s.card.get(), at.get(), dest.get());
        steps.push_back(s);
        delay += kCardDelay;
    }
    // Pushed once after the loop, so the whole run is handed over as a single undo step.
    UndoRules::push(undo, a, b);
    return steps;
}
