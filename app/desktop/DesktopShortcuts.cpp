#include "app/desktop/DesktopShortcuts.h"

#include "app/desktop/DesktopDealLayer.h"
#include "app/desktop/DesktopDemo.h"
#include "app/desktop/DesktopHelpLayer.h"
#include "app/desktop/DesktopRedo.h"
#include "app/desktop/DesktopStatisticsLayer.h"
#include "app/MenuItemFinder.h"
#include "app/TableCommands.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/TableView.h"
#include "engine/Touch.h"
#include "table/SpiderGameScene.h"

#include <SDL.h>

#include <functional>

namespace app {

namespace {

// The first visible, touchable table view whose box holds the point, searched top-most first.
engine::TableView* listAt(engine::Node* node, engine::Vec2 point)
{
    if (!node->isVisible())
        return nullptr;
    const auto& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (engine::TableView* found = listAt(it->get(), point))
            return found;
    auto* list = dynamic_cast<engine::TableView*>(node);
    if (list && list->isTouchEnabled() && list->getWorldBoundingBox().containsPoint(point))
        return list;
    return nullptr;
}

// A key from the table of shortcuts is taken while a card is held only if it could be pressed with it held:
// none can, as a mouse cannot press a button while it drags a run.
bool cardsHeld()
{
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    return table && table->hasTouchSelection();
}

} // namespace

DesktopShortcuts::Action DesktopShortcuts::actionFor(int key, int modifiers)
{
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool alt = (modifiers & (KMOD_ALT | KMOD_GUI)) != 0;
    if (alt)
        return Action::None;
    if (ctrl) {
        switch (key) {
        case SDLK_z:
            return (modifiers & KMOD_SHIFT) ? Action::Redo : Action::Undo;
        case SDLK_y:
            return Action::Redo;
        case SDLK_n:
            return Action::NewGame;
        case SDLK_g:
            return Action::DealNumber;
        default:
            return Action::None;
        }
    }
    switch (key) {
    case SDLK_h:
        return Action::Hint;
    case SDLK_d:
        return Action::Deal;
    case SDLK_p:
        return Action::Demo;
    case SDLK_s:
        return Action::Statistics;
    case SDLK_F1:
        return Action::Help;
    case SDLK_LEFT:
    case SDLK_PAGEUP:
        return Action::PreviousPage;
    case SDLK_RIGHT:
    case SDLK_PAGEDOWN:
        return Action::NextPage;
    default:
        return Action::None;
    }
}

bool DesktopShortcuts::handleKey(int sdlKeycode, int sdlModifiers)
{
    if (DesktopDemo::shared().stopOnKey())
        return true;
    if (DesktopDealLayer::isOpen())
        return DesktopDealLayer::typeKey(sdlKeycode);
    return perform(actionFor(sdlKeycode, sdlModifiers));
}

bool DesktopShortcuts::perform(Action action)
{
    // A card's own key closes it; no other card opens over it.
    if (action == Action::Help)
        return (DesktopHelpLayer::isOpen() || !DesktopCardLayer::anyOpen()) && DesktopHelpLayer::toggle();
    if (action == Action::Statistics)
        return (DesktopStatisticsLayer::isOpen() || !DesktopCardLayer::anyOpen()) && DesktopStatisticsLayer::toggle();
    // The arrows turn the help card's page and do nothing else.
    if (action == Action::PreviousPage || action == Action::NextPage)
        return DesktopHelpLayer::turnPage(action == Action::NextPage ? 1 : -1);
    if (action == Action::None || DesktopCardLayer::anyOpen() || cardsHeld())
        return false;
    switch (action) {
    case Action::Undo:
        return press(kUndoButton);
    case Action::Redo:
        return DesktopRedo::shared().redo();
    case Action::DealNumber:
        return DesktopDealLayer::openCard();
    case Action::Hint:
        return press(kHintButton);
    case Action::Demo:
        return DesktopDemo::shared().start();
    case Action::Deal:
        return dealFromStock();
    case Action::NewGame:
        return newGame();
    default:
        return false;
    }
}

bool DesktopShortcuts::press(const char* image)
{
    engine::MenuItemSprite* item = MenuItemFinder::pressableItemShowing(image);
    if (!item)
        return false;
    engine::RefPtr<engine::MenuItemSprite> keep(item);
    item->activate();
    return true;
}

bool DesktopShortcuts::dealFromStock()
{
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    if (!table || !table->m_CPosInfo)
        return false;
    const CardInfo* top = nullptr;
    for (const auto& row : table->m_CPosInfo->m_aDeckCell)
        if (row && row->lastCardInfo())
            top = row->lastCardInfo();
    if (!top)
        return false;
    auto point = tableCardCentre(top->m_nIdxNumber);
    // A popup over the stock takes the click, so the key does nothing.
    if (!point || MenuItemFinder::topItemAt(*point))
        return false;
    auto& director = engine::Director::getInstance();
    if (director.getEventDispatcher().isTouchInProgress())
        return false;
    director.queueTouch(engine::TouchPhase::Began, *point);
    director.queueTouch(engine::TouchPhase::Ended, *point);
    return true;
}

bool DesktopShortcuts::newGame()
{
    // The question comes from the pause popup's own button, opening the popup first when it is closed.
    if (press(kNewGameButton))
        return true;
    if (!press(kPauseButton))
        return false;
    if (press(kNewGameButton))
        return true;
    // No game to give up yet (the level choice): the popup goes as it came.
    press(kContinueButton);
    return false;
}

bool DesktopShortcuts::scrollList(float steps, engine::Vec2 design)
{
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    engine::TableView* list = scene ? listAt(scene, design) : nullptr;
    if (!list || list->isDragging())
        return false;
    // Rolling away shows what lies further up the list, as dragging the list down does.
    const engine::Vec2 offset = list->getContentOffset();
    list->setContentOffset(engine::Vec2(offset.x, offset.y - steps * kWheelStep));
    return true;
}

} // namespace app
