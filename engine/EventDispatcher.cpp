/*
 * Offers key presses and touches to the registered listeners, following one open touch at a time.
 * Each key or new touch takes a sorted snapshot of the live listeners and tests each again just
 * before its call, because a handler may remove listeners or change the tree. The listeners that
 * claim a new touch are kept in m_claimers, and its moves and end go to them without another
 * search. Moves and ends that arrive while m_touchActive is false are dropped. The m_registered
 * flag lets a snapshot or claim notice that its listener has since been removed.
 */
#include "engine/EventDispatcher.h"

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {

// Numbers the subtree in the order it is drawn: children with negative z, the node itself, then
// the rest. It relies on the children being sorted by z, as the first loop stops at the first one
// that is not negative. With children at z -1, 0 and 2, the numbers are 0 for the first, 1 for the
// node, then 2 and 3.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, int>& order, int& next)
{
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i].get(), order, next);
    order[node] = next++;
    for (; i < children.size(); ++i)
        numberInDrawOrder(children[i].get(), order, next);
}

} // namespace

void EventDispatcher::addListenerWithFixedPriority(RefPtr<EventListener> listener, int priority)
{
    // A listener may be in the list only once, since its priority, node and order are stored in
    // the listener itself.
    if (!listener || listener->m_registered) {
        logf("addListenerWithFixedPriority: %s listener", listener ? "already registered" : "null");
        return;
    }
    listener->m_registered = true;
    listener->m_fixedPriority = priority;
    listener->m_node = nullptr;
    // The growing number breaks ties, so listeners of equal rank are called in the order they were
    // added.
    listener->m_order = m_nextOrder++;
    m_listeners.push_back(std::move(listener));
}

void EventDispatcher::addListenerWithSceneGraphPriority(RefPtr<EventListener> listener, Node* node)
{
    if (!listener || !node || listener->m_registered) {
        logf("addListenerWithSceneGraphPriority: %s", !listener || !node ? "null listener or node"
                                                                          : "listener already registered");
        return;
    }
    listener->m_registered = true;
    listener->m_fixedPriority = 0;
    // The node is held as a plain pointer that does not keep it alive, so the listener must be
    // removed before the node is destroyed.
    listener->m_node = node;
    listener->m_order = m_nextOrder++;
    node->m_usedListeners = true;
    m_listeners.push_back(std::move(listener));
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener)
        return;
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                           [listener](const RefPtr<EventListener>& l) { return l.get() == listener; });
    if (it == m_listeners.end())
        return;
    // The list may hold the last reference, so this one keeps the object alive while its fields
    // are cleared after the erase. An open claim stays in m_claimers, but delivery skips it once
    // m_registered is false.
    RefPtr<EventListener> keep = *it;
    m_listeners.erase(it);
    keep->m_registered = false;
    keep->m_node = nullptr;
}

void EventDispatcher::removeEventListenersForTarget(Node* node)
{
    // The predicate also resets each match, because erase_if may release the listener as soon as
    // it leaves the list.
    std::erase_if(m_listeners, [node](const RefPtr<EventListener>& l) {
        if (l->m_node != node)
            return false;
        l->m_registered = false;
        l->m_node = nullptr;
        return true;
    });
}

// Also closes an open touch without calling onTouchCancelled; its later moves and end are then
// ignored.
void EventDispatcher::removeAllEventListeners()
{
    for (auto& listener : m_listeners) {
        listener->m_registered = false;
        listener->m_node = nullptr;
    }
    m_listeners.clear();
    m_claimers.clear();
    m_touchActive = false;
}

// A listener bound to a node also needs that node running and visible, while a fixed-priority one
// depends on its two flags alone.
bool EventDispatcher::isLive(const EventListener& listener)
{
    if (!listener.m_registered || !listener.m_enabled)
        return false;
    if (listener.m_node)
        return listener.m_node->isRunning() && listener.m_node->isVisibleInTree();
    return true;
}

// Returns owning references, so handlers can change m_listeners while the caller walks the result.
// Priority 0 falls in the last group, after the listeners bound to nodes.
std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(EventListener::Kind kind) const
{
    std::vector<RefPtr<EventListener>> before, bound, after;
    for (auto& listener : m_listeners) {
        if (listener->m_kind != kind || !isLive(*listener))
            continue;
        if (listener->m_node)
            bound.push_back(listener);
        else if (listener->m_fixedPriority < 0)
            before.push_back(listener);
        else
            after.push_back(listener);
    }
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        if (a->m_fixedPriority != b->m_fixedPriority)
            return a->m_fixedPriority < b->m_fixedPriority;
        return a->m_order < b->m_order;
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);
    if (!bound.empty()) {
        std::unordered_map<const Node*, int> drawOrder;
        int next = 0;
        if (Scene* scene = Director::getInstance().getRunningScene())
            numberInDrawOrder(scene, drawOrder, next);
        // A node outside the running scene gets -1 and so sorts behind every node that was
        // numbered.
        auto rank = [&drawOrder](const Node* n) {
            auto it = drawOrder.find(n);
            return it == drawOrder.end() ? -1 : it->second;
        };
        std::sort(bound.begin(), bound.end(), [&rank](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
            int ra = rank(a->m_node), rb = rank(b->m_node);
            if (ra != rb)
                return ra > rb; // drawn later is on top
            return a->m_order < b->m_order;
        });
    }
    before.insert(before.end(), bound.begin(), bound.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Vec2 point)
{
    if (phase != TouchPhase::Began) {
        if (!m_touchActive)
            return;
        m_touch->moveTo(point);
        if (phase == TouchPhase::Moved) {
            // Iterates over a copy because a handler may end the touch or clear the claims. Only
            // registration is checked here, so a claimer that was disabled or hidden meanwhile
            // still gets its moves.
            auto claimers = m_claimers;
            for (auto& listener : claimers) {
                if (!listener->m_registered || !listener->onTouchMoved)
                    continue;
                Event event;
                event.m_currentTarget = listener->m_node;
                listener->onTouchMoved(m_touch.get(), &event);
            }
            return;
        }
        finishTouch(phase);
        return;
    }

    // A new touch while one is open: the old one was lost, cancel it.
    if (m_touchActive)
        finishTouch(TouchPhase::Cancelled);
    m_touchActive = true;
    m_claimers.clear();
    m_touch->begin(point);
    for (auto& base : orderedListeners(EventListener::Kind::TouchOneByOne)) {
        // An earlier listener may have changed the tree or removed this one.
        if (!isLive(*base))
            continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
        if (!listener->onTouchBegan)
            continue;
        Event event;
        event.m_currentTarget = listener->m_node;
        RefPtr<Touch> touch = m_touch;
        bool claimed = listener->onTouchBegan(touch.get(), &event);
        // Leaving before the claim is stored keeps a closed touch from gaining a claimer.
        if (!m_touchActive || touch != m_touch)
            return; // the handler reset the dispatcher
        // Claims add up until a swallowing listener claims: if A claims without swallowing and B
        // claims with it, both follow the touch and C is never asked. A swallowing listener that
        // returns false hides nothing.
        if (claimed) {
            m_claimers.emplace_back(listener);
            if (listener->isSwallowTouches())
                break;
        }
        if (event.isStopped())
            break;
    }
}

void EventDispatcher::finishTouch(TouchPhase phase)
{
    // The claims are taken out and the touch closed before any handler runs, so a handler that
    // starts a new touch or resets the dispatcher finds no touch open.
    auto claimers = std::move(m_claimers);
    m_claimers.clear();
    m_touchActive = false;
    for (auto& listener : claimers) {
        if (!listener->m_registered)
            continue;
        auto& handler = phase == TouchPhase::Cancelled ? listener->onTouchCancelled : listener->onTouchEnded;
        if (!handler)
            continue;
        Event event;
        event.m_currentTarget = listener->m_node;
        handler(m_touch.get(), &event);
    }
}

// Keys have no claims: a press and its release are each offered afresh to the live listeners until
// one calls stopPropagation.
void EventDispatcher::dispatchKey(int keyCode, bool pressed)
{
    for (auto& base : orderedListeners(EventListener::Kind::Keyboard)) {
        if (!isLive(*base))
            continue;
        auto* listener = static_cast<EventListenerKeyboard*>(base.get());
        auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (!handler)
            continue;
        Event event;
        event.m_currentTarget = listener->m_node;
        handler(keyCode, &event);
        if (event.isStopped())
            break;
    }
}

} // namespace engine
