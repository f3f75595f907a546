#pragma once
// Delivers touches and keys to listeners: fixed priority < 0 first (ascending), then listeners bound to nodes
// (top-most drawn first), then fixed priority >= 0 (ascending).
#include "engine/EventListener.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Geometry.h"
#include "engine/Touch.h"

#include <cstddef>
#include <vector>

namespace engine {

class Node;

class EventDispatcher {
public:
    void addListenerWithFixedPriority(RefPtr<EventListener> listener, int priority);
    // Active only while the node is running and visible in the tree; dropped when the node is cleaned up.
    void addListenerWithSceneGraphPriority(RefPtr<EventListener> listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    size_t getListenerCount() const { return m_listeners.size(); }

    void dispatchTouch(TouchPhase phase, Vec2 point);
    void dispatchKey(int keyCode, bool pressed);
    bool isTouchInProgress() const { return m_touchActive; }

private:
    std::vector<RefPtr<EventListener>> orderedListeners(EventListener::Kind kind) const;
    static bool isLive(const EventListener& listener);
    void finishTouch(TouchPhase phase);

    std::vector<RefPtr<EventListener>> m_listeners;
    unsigned long m_nextOrder = 1;
    RefPtr<Touch> m_touch = RefPtr<Touch>(new Touch());
    bool m_touchActive = false;
    std::vector<RefPtr<EventListenerTouchOneByOne>> m_claimers;
};

} // namespace engine
