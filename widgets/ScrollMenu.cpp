/*
 * Builds menus whose items react only to a tap: the press point is stored when a touch begins and
 * compared when it ends.
 */
#include "widgets/ScrollMenu.h"

#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Log.h"
#include "engine/Touch.h"

using engine::RefPtr;

RefPtr<ScrollMenu> ScrollMenu::create(std::vector<RefPtr<engine::MenuItem>> items)
{
    RefPtr<ScrollMenu> menu = engine::createNode<ScrollMenu>();
    if (!menu)
        return nullptr;
    for (auto& item : items) {
        if (item)
            menu->addChild(item);
        else
            engine::logf("ScrollMenu: null item left out");
    }
    return menu;
}

RefPtr<ScrollMenu> ScrollMenu::createWithItems(RefPtr<engine::MenuItem> item,
                                               std::vector<RefPtr<engine::MenuItem>> more)
{
    more.insert(more.begin(), std::move(item));
    return create(std::move(more));
}

RefPtr<ScrollMenu> ScrollMenu::createWithArray(std::vector<RefPtr<engine::MenuItem>> items)
{
    return create(std::move(items));
}

bool ScrollMenu::init()
{
    if (!Menu::init())
        return false;
    // Set after the base init, so that nothing done there can override it.
    setSwallowTouches(false);
    return true;
}

bool ScrollMenu::onTouchBegan(engine::Touch* touch, engine::Event* event)
{
    engine::Vec2 at = touch->getLocation();
    m_fTouchDownX = at.x;
    m_fTouchDownY = at.y;
    return Menu::onTouchBegan(touch, event);
}

void ScrollMenu::onTouchMoved(engine::Touch* touch, engine::Event* event) { Menu::onTouchMoved(touch, event); }

void ScrollMenu::onTouchEnded(engine::Touch* touch, engine::Event* event)
{
    engine::Vec2 at = touch->getLocation();
    // Only the end point counts, so a finger that wanders off and returns is still a tap. From
    // (100, 200), a release at (105, 200) is a tap and one at (100, 206) a scroll, which is
    // cancelled so that no item is activated.
    if (isScroll(at.x - m_fTouchDownX, at.y - m_fTouchDownY))
        onTouchCancelled(touch, event);
    else
        Menu::onTouchEnded(touch, event);
}
