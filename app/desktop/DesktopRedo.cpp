/*
 * Turns undone moves back into moves the table can play again. Before an undo, undoStarting()
 * reads the table's undo stack, works out which action is about to be taken back and pushes it on
 * m_steps. redo() plays the last of these through the table's ordinary move methods and drops it
 * once the table accepts. The steps depend on one another's boards, so when one is unknown or
 * refused the whole list is cleared.
 */
#include "app/desktop/DesktopRedo.h"

#include "app/desktop/DesktopShortcuts.h"
#include "app/MenuItemFinder.h"
#include "engine/Log.h"
#include "records/hGameControl.h"
#include "rules/UndoRules.h"
#include "table/SpiderGameScene.h"

namespace app {

namespace {

// True when the step's first record list ends in a marker; an empty list counts as no marker.
bool endsInRunMarker(const StackGameData& step)
{
    const CardMoveInfoArray& a = step.m_aACardPostionInfo;
    return !a.empty() && UndoRules::isMarker(a.back().get());
}

// The first record that moves a card (turn records only turn one where it lies).
const CardMoveInfo* firstMove(const CardMoveInfoArray& records)
{
    for (const auto& record : records)
        if (record && record->m_CPosData && record->m_CCardInfo && record->m_CPosData->m_tPosKind != ePosData_None)
            return record.get();
    return nullptr;
}

} // namespace

DesktopRedo& DesktopRedo::shared()
{
    static DesktopRedo redo;
    return redo;
}

std::optional<DesktopRedo::Step> DesktopRedo::actionUndoneBy(const StackGameDataArray& stack)
{
    // Marked steps on top are skipped to reach the action beneath them. With a move and then a
    // marked step on the stack, the move is what gets recorded.
    auto it = stack.rbegin();
    while (it != stack.rend() && *it && endsInRunMarker(**it))
        ++it;
    if (it == stack.rend() || !*it)
        return std::nullopt;
    const CardMoveInfo* from = firstMove((*it)->m_aACardPostionInfo);
    const CardMoveInfo* to = firstMove((*it)->m_aBCardPostionInfo);
    if (!from || !to)
        return std::nullopt;
    const PosData& a = *from->m_CPosData;
    const PosData& b = *to->m_CPosData;
    Step step;
    // A stock deal needs no columns, because playStockDeal() takes no arguments.
    if (a.m_tPosKind == ePosData_Deck && b.m_tPosKind == ePosData_Field) {
        step.kind = Step::Kind::StockDeal;
        return step;
    }
    // Anything but a move between two different columns is unknown here and ends the list of
    // redoable steps.
    if (a.m_tPosKind != ePosData_Field || b.m_tPosKind != ePosData_Field || a.m_nPosX == b.m_nPosX)
        return std::nullopt;
    // A run taken from column 3 at index 5 to column 7 is kept as 3, 5, 7, and redo() passes these
    // to playRun() in that order.
    step.column = a.m_nPosX;
    step.index = a.m_nPosY;
    step.target = b.m_nPosX;
    return step;
}

void DesktopRedo::undoStarting(const StackGameDataArray& stack)
{
    auto step = actionUndoneBy(stack);
    if (!step) {
        // What lies under an unknown step cannot be played again in order.
        engine::logf("redo: the step undone is not a move; nothing can be redone ");
        m_steps.clear();
        return;
    }
    m_steps.push_back(*step);
}

bool DesktopRedo::canRedo() const
{
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    if (m_steps.empty() || !table || hGameControl::shareInstance()->m_tNowPlayGameKind == eGameKind_Multi)
        return false;
    if (table->getGameOrder() == eGameOrder_Deal || table->isAnyCardSpriteMoving() || table->hasTouchSelection())
        return false;
    // The undo button's own rule: shown, enabled and nothing over it.
    return MenuItemFinder::pressableItemShowing(DesktopShortcuts::kUndoButton) != nullptr;
}

bool DesktopRedo::redo()
{
    if (!canRedo())
        return false;
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    // The last step undone is the first to be redone: undoing B and then A leaves B, A in the
    // list, so A is played first.
    const Step step = m_steps.back();
    // Pending hints were for the board before the redo.
    while (table->getChildByTag(SpiderGameScene::kTagHint))
        table->removeChildByTag(SpiderGameScene::kTagHint, true);
    // The loop above removes one node per pass, as several can share the hint tag; the list behind
    // them has to go as well.
    table->clearHintList();
    const bool played = step.kind == Step::Kind::StockDeal ? table->playStockDeal()
                                                           : table->playRun(step.column, step.index, step.target);
    if (!played) {
        engine::logf("redo: the table refused the step; nothing can be redone ");
        // The remaining steps assume a board on which this one was played, so they cannot be kept
        // without it.
        m_steps.clear();
        return false;
    }
    // Dropped after the table has accepted it, which brings the step undone before it to the end
    // of the list.
    m_steps.pop_back();
    return true;
}

} // namespace app
