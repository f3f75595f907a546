#pragma once
// A full-screen layer of menu items. It claims a touch only on a visible, enabled item and then swallows it
// (unless told not to); release on the selected item activates it.
#include "engine/Layer.h"
#include "engine/MenuItem.h"

#include <vector>

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

class Menu : public Layer {
public:
    static RefPtr<Menu> create();
    static RefPtr<Menu> create(std::vector<RefPtr<MenuItem>> items);
    const char* typeName() const override { return "Menu"; }

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return m_swallow; }
    MenuItem* getSelectedItem() const { return m_selectedItem.get(); }

    // Items centred on the menu's origin.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);

    // The touch handlers, open to menus that refine them.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;
    void onExit() override;

protected:
    Menu() = default;
    template <typename T>
    friend RefPtr<T> createNode();
    bool init() override;

    // The top-most visible, enabled item under a world point.
    MenuItem* itemForTouch(Vec2 world) const;
    std::vector<MenuItem*> items() const;

    RefPtr<EventListenerTouchOneByOne> m_listener;
    RefPtr<MenuItem> m_selectedItem;
    bool m_enabled = true;
    bool m_swallow = true;
    bool m_tracking = false;
};

} // namespace engine
