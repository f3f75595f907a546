/*
 * Builds the records on the undo stack and replays the newest step backwards on the board. undo()
 * eats that step's A array from the front, changes the board through BoardEdit record by record,
 * and returns matching steps for the scene to animate. The kind of a record's position picks its
 * treatment: none turns a card face down, deck and field send it back there, and a lone marker at
 * the end means a run was removed. addTurnRecord edits the newest step in place, so push() has to
 * come before it.
 */
#include "rules/UndoRules.h"

#include "engine/Log.h"
#include "rules/BoardEdit.h"

#include <algorithm>

// Only the position kind is set here; isMarker recognises the record by the card index -1 that
// create() has to leave in it.
engine::RefPtr<CardMoveInfo> UndoRules::marker()
{
    auto record = CardMoveInfo::create();
    record->m_CPosData->m_tPosKind = ePosData_Field;
    return record;
}

bool UndoRules::isMarker(const CardMoveInfo* record)
{
    return record && record->m_CCardInfo && record->m_CCardInfo->m_nIdxNumber == -1;
}

engine::RefPtr<StackGameData> UndoRules::push(StackGameDataArray& stack, const CardMoveInfoArray& a,
                                              const CardMoveInfoArray& b)
{
    auto step = StackGameData::createWithUndoData(&a, &b);
    stack.push_back(step);
    return step;
}

bool UndoRules::addTurnRecord(StackGameDataArray& stack, const CardInfo* card)
{
    if (stack.empty() || !stack.back()) {
        engine::logf("addTurnRecord: no undo step to attach the turn to ");
        return false;
    }
    auto record = CardMoveInfo::createWithCardMoveInfo(card, nullptr, false);
    auto& step = *stack.back();
    // The front is the place undo() reads first, so the card is turned face down before the
    // records already in the step are replayed. Both arrays hold the same record object.
    step.m_aACardPostionInfo.insert(step.m_aACardPostionInfo.begin(), record);
    step.m_aBCardPostionInfo.insert(step.m_aBCardPostionInfo.begin(), record);
    return true;
}

namespace {

engine::RefPtr<CardInfo> copyWithFace(const CardInfo& card, bool open)
{
    return CardInfo::createWithCardInfo(card.m_nIdxNumber, card.m_nColor, card.m_nNumber, open);
}

} // namespace

UndoResult UndoRules::undo(PosInfo& board, StackGameDataArray& stack)
{
    UndoResult result;
    if (stack.empty() || !stack.back())
        return result;
    // This reference keeps the step alive, and with it the array behind a, until the function
    // returns, even after the stack has let go of it.
    engine::RefPtr<StackGameData> step = stack.back();
    CardMoveInfoArray& a = step->m_aACardPostionInfo;
    result.undone = true;

    // nextNum is the offset of a card within the group put back, delay its start time. A turn
    // record takes no offset but does take a delay: with one turn and two field cards, the cards
    // get offsets 0 and 1 and delays 0.05 and 0.10.
    int nextNum = 0;
    float delay = 0;
    bool stoppedAtMarker = false;
    while (!a.empty()) {
        engine::RefPtr<CardMoveInfo> r = a.front();
        const bool onlyLeft = a.size() == 1;
        const PosData& pos = *r->m_CPosData;
        const CardInfo& card = *r->m_CCardInfo;

        // The marker counts only as the last record left. While it waits behind the run's cards,
        // onlyLeft is false for them, so none of those steps gets settleAfter.
        if (pos.m_tPosKind == ePosData_Field && onlyLeft && isMarker(r.get())) {
            stoppedAtMarker = true;
            break;
        }
        auto from = BoardEdit::locate(board, card.m_nIdxNumber);
        const bool known = from->m_tPosKind != ePosData_None;
        if (!known && pos.m_tPosKind != ePosData_None)
            engine::logf("undo: card %d is not on the board ", card.m_nIdxNumber);

        if (pos.m_tPosKind == ePosData_None) {
            // A turn record: the card goes face down where it lies, at once.
            if (BoardEdit::setOpen(board, card.m_nIdxNumber, false)) {
                CardStep s;
                s.card = copyWithFace(card, false);
                s.target = PosData::create();
                result.steps.push_back(s);
            } else {
                engine::logf("undo: card %d to turn is not on the board ", card.m_nIdxNumber);
            }
            --nextNum;
        } else if (pos.m_tPosKind == ePosData_Deck && known) {
            CardStep s;
            s.card = copyWithFace(card, false);
            s.target = PosData::createWithPosData(ePosData_Deck, pos.m_nPosX, pos.m_nPosY);
            s.delay = delay;
            s.settleAfter = onlyLeft;
            if (BoardEdit::moveCard(board, copyWithFace(card, false).get(), from.get(), s.target.get()))
                result.steps.push_back(s);
        } else if (pos.m_tPosKind == ePosData_Field && known) {
            CardRowInfo* column = BoardEdit::row(board, ePosData_Field, pos.m_nPosX);
            if (column) {
                if (onlyLeft && from->m_tPosKind == ePosData_Home)
                    result.lastCardLeftHome = true;
                CardStep s;
                s.card = copyWithFace(card, r->m_bOpen);
                // The count is read before the move, so the card lands at the end: in a column of
                // five it gets place 5.
                s.target = PosData::createWithPosData(ePosData_Field, pos.m_nPosX, column->count());
                s.open = r->m_bOpen;
                s.delay = delay;
                s.settleAfter = onlyLeft;
                s.ontoColumn = true;
                s.startY = pos.m_nPosY;
                s.offset = nextNum;
                BoardEdit::moveCard(board, s.card.get(), from.get(), s.target.get());
                result.steps.push_back(s);
            } else {
                engine::logf("undo: no column %d ", pos.m_nPosX);
            }
        }
        a.erase(a.begin());
        ++nextNum;
        delay += kCardDelay;
    }

    if (stoppedAtMarker) {
        result.runRemoval = true;
        result.chained = true;
        // Thirteen card records before the marker make delay 0.65 and chainDelay 0.75.
        result.chainDelay = delay + kChainPause;
        a.erase(a.begin());
    }
    auto it = std::find(stack.begin(), stack.end(), step);
    if (it != stack.end())
        stack.erase(it);
    return result;
}
