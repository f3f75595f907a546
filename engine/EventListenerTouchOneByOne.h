#pragma once
// Touch listener: claims a touch in onTouchBegan (returns true) and then gets its moves and its end.
#include "engine/EventListener.h"

#include <functional>

namespace engine {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create()
    {
        return RefPtr<EventListenerTouchOneByOne>(new EventListenerTouchOneByOne());
    }

    // A swallowing listener that claims a touch hides its start from the listeners after it.
    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    EventListenerTouchOneByOne() : EventListener(Kind::TouchOneByOne) {}
    bool m_swallow = false;
};

} // namespace engine
