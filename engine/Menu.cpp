/*
 * Turns touches into selection and activation of menu items. The listener made in init forwards to
 * the four touch handlers and is registered only while the menu is on stage. A claimed touch
 * starts tracking; moves shift the selection, and release or cancel ends it. Tracking and
 * selection are separate states, because a tracked finger may be over no item. The align methods
 * lay the items out around the origin.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Log.h"
#include "engine/TableView.h"
#include "engine/Touch.h"

namespace engine {

RefPtr<Menu> Menu::create() { return createNode<Menu>(); }

RefPtr<Menu> Menu::create(std::vector<RefPtr<MenuItem>> items)
{
    auto menu = createNode<Menu>();
    if (!menu)
        return nullptr;
    for (auto& item : items) {
        if (item)
            menu->addChild(item);
        else
            logf("Menu: null item left out");
    }
    return menu;
}

bool Menu::init()
{
    m_listener = EventListenerTouchOneByOne::create();
    // Applies a value that setSwallowTouches may have stored before the listener existed.
    m_listener->setSwallowTouches(m_swallow);
    // The listener outlives no menu: it is removed in onExit and when the menu is destroyed.
    m_listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    m_listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    m_listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    m_listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return true;
}

void Menu::setSwallowTouches(bool swallow)
{
    m_swallow = swallow;
    if (m_listener)
        m_listener->setSwallowTouches(swallow);
}

void Menu::onEnter()
{
    Layer::onEnter();
    if (m_listener && !m_listener->isRegistered())
        Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(m_listener, this);
}

void Menu::onExit()
{
    if (m_listener)
        Director::getInstance().getEventDispatcher().removeEventListener(m_listener.get());
    // Leaving in mid-touch must not keep the item pressed or tracking on: onTouchBegan would then
    // refuse every touch after the menu returns.
    if (m_selectedItem)
        m_selectedItem->unselected();
    m_selectedItem.reset();
    m_tracking = false;
    Layer::onExit();
}

std::vector<MenuItem*> Menu::items() const
{
    std::vector<MenuItem*> out;
    for (auto& child : getChildren())
        if (auto* item = dynamic_cast<MenuItem*>(child.get()))
            out.push_back(item);
    return out;
}

MenuItem* Menu::itemForTouch(Vec2 world) const
{
    const auto& children = getChildren();
    // Children are sorted back to front, so the reverse walk meets the top-most item first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*)
{
    // While one touch is tracked a second is refused, so two fingers cannot compete for the
    // selection.
    if (m_tracking || !m_enabled || !isRunning() || !isVisibleInTree())
        return false;
    // Inside a scrolling list, the parts of a row outside the list's view are not drawn: not touchable either.
    for (Node* up = getParent(); up; up = up->getParent())
        if (auto* table = dynamic_cast<TableView*>(up))
            if (!table->getWorldBoundingBox().containsPoint(touch->getLocation()))
                return false;
    MenuItem* item = itemForTouch(touch->getLocation());
    if (!item)
        return false;
    m_selectedItem = item;
    m_tracking = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*)
{
    if (!m_tracking)
        return;
    // Sliding off gives null, which clears the selection but keeps tracking; sliding onto any
    // usable item selects that one.
    MenuItem* item = itemForTouch(touch->getLocation());
    if (item == m_selectedItem.get())
        return;
    if (m_selectedItem)
        m_selectedItem->unselected();
    m_selectedItem = item;
    if (m_selectedItem)
        m_selectedItem->selected();
}

void Menu::onTouchEnded(Touch*, Event*)
{
    if (!m_tracking)
        return;
    // The callback may drop the last reference to this menu. The selection and tracking are
    // cleared before it runs, so it finds the menu ready for a new touch.
    RefPtr<Menu> keep(this);
    RefPtr<MenuItem> item = std::move(m_selectedItem);
    m_selectedItem.reset();
    m_tracking = false;
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*, Event*)
{
    if (!m_tracking)
        return;
    if (m_selectedItem)
        m_selectedItem->unselected();
    m_selectedItem.reset();
    m_tracking = false;
}

void Menu::alignItemsVerticallyWithPadding(float padding)
{
    auto list = items();
    // Starts at minus one padding because the loop adds one per item but only the gaps count. Two
    // items 40 high with padding 10 give -10 + 50 + 50 = 90.
    float height = -padding;
    for (auto* item : list)
        height += item->getContentSize().height * item->getScaleY() + padding;
    // From the top edge down: with those numbers y starts at 45 and the centres land at 25 and
    // -25. This relies on the items' centred anchor.
    float y = height / 2;
    for (auto* item : list) {
        float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding)
{
    auto list = items();
    float width = -padding;
    for (auto* item : list)
        width += item->getContentSize().width * item->getScaleX() + padding;
    // From the left edge: widths 100 and 60 with padding 20 total 180, so x starts at -90 and the
    // centres are -40 and 60.
    float x = -width / 2;
    for (auto* item : list) {
        float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

} // namespace engine
