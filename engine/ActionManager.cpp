/*
 * Keeps a list of running actions for each node and advances them frame by frame. addAction starts
 * an action and files it under its target, update steps it until it is done, and the removal
 * methods unmark and stop it. m_elements owns the lists while m_order gives the order of the walk,
 * so a target has to enter and leave both together.
 */
#include "engine/ActionManager.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

ActionManager::Element* ActionManager::find(const Node* target) const
{
    auto it = m_elements.find(target);
    return it == m_elements.end() ? nullptr : it->second.get();
}

void ActionManager::addAction(RefPtr<Action> action, Node* target)
{
    if (!action || !target)
        return;
    // An action has one target and one progress, so it can run on one node at a time; detach makes
    // it free again.
    if (action->m_scheduled) {
        logf("runAction: the action already runs on a node");
        return;
    }
    Element* element = find(target);
    if (!element) {
        auto owned = std::make_unique<Element>();
        owned->target = target;
        element = owned.get();
        m_elements.emplace(target, std::move(owned));
        m_order.push_back(target);
    }
    action->m_scheduled = true;
    action->m_stepped = false;
    action->m_startFrame = m_frame;
    action->startWithTarget(target);
    element->actions.push_back(std::move(action));
}

void ActionManager::detach(Action& action)
{
    // The flag goes first, so a stop() that comes back into removeAction finds nothing left to do.
    action.m_scheduled = false;
    action.stop();
}

void ActionManager::dropElement(const Node* target)
{
    m_elements.erase(target);
    m_order.erase(std::remove(m_order.begin(), m_order.end(), target), m_order.end());
}

void ActionManager::removeAction(Action* action)
{
    if (!action || !action->m_scheduled)
        return;
    Element* element = find(action->getTarget());
    if (!element)
        return;
    auto& list = element->actions;
    auto it = std::find_if(list.begin(), list.end(), [action](const RefPtr<Action>& a) { return a.get() == action; });
    if (it == list.end())
        return;
    // The list may hold the last reference, and detach still has to call stop() on the action.
    RefPtr<Action> keep = *it;
    list.erase(it);
    detach(*keep);
    // During update the empty element stays for the sweep at its end. An action added meanwhile
    // finds it there, and the node keeps its place in m_order.
    if (list.empty() && !m_updating)
        dropElement(element->target);
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Element* element = find(target);
    if (!element)
        return;
    // Moved out before any stop() runs, so a stop() that adds or removes actions cannot disturb
    // the loop below.
    auto list = std::move(element->actions);
    element->actions.clear();
    if (!m_updating)
        dropElement(target);
    for (auto& action : list)
        detach(*action);
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    if (Action* action = getActionByTag(tag, target))
        removeAction(action);
}

void ActionManager::removeAllActions()
{
    auto elements = std::move(m_elements);
    m_elements.clear();
    m_order.clear();
    for (auto& [target, element] : elements)
        for (auto& action : element->actions)
            detach(*action);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (Element* element = find(target))
        for (auto& action : element->actions)
            if (action->getTag() == tag)
                return action.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    Element* element = find(target);
    return element ? element->actions.size() : 0;
}

bool ActionManager::hasActiveActions() const
{
    // Actions of inactive nodes do not count: update would not step them, so the loop may sleep.
    for (auto& [target, element] : m_elements)
        if (!element->actions.empty() && target->isActive())
            return true;
    return false;
}

void ActionManager::targetEntered(Node* target)
{
    if (Element* element = find(target))
        for (auto& action : element->actions)
            if (!action->m_stepped)
                action->m_startFrame = m_frame;
}

void ActionManager::update(float dt)
{
    // Call-backs may remove nodes and actions anywhere: walk copies, and keep what we step alive.
    std::vector<RefPtr<Node>> targets;
    targets.reserve(m_order.size());
    for (Node* target : m_order)
        if (target->isActive())
            targets.emplace_back(target);
    m_updating = true;
    std::vector<RefPtr<Action>> actions;
    for (auto& target : targets) {
        // Looked up afresh for each node, since an earlier call-back may have called
        // removeAllActions.
        Element* element = find(target.get());
        if (!element || !target->isActive())
            continue;
        actions = element->actions;
        for (auto& action : actions) {
            // The copy may still hold an action that an earlier step removed, or removed and then
            // started on another node; the target test catches the second case.
            if (!action->m_scheduled || action->getTarget() != target.get() || !target->isActive())
                continue;
            // An action started in frame 7 takes a step of 0 in frame 7 and the full dt from frame
            // 8 on, so it shows its beginning first.
            float stepDt = action->m_startFrame == m_frame ? 0.0f : dt;
            action->m_stepped = true;
            action->step(stepDt);
            // The step may have removed the action itself, and then it must not be removed again.
            if (action->m_scheduled && action->isDone())
                removeAction(action.get());
        }
    }
    m_updating = false;
    // Drop what emptied while walking.
    for (auto it = m_order.begin(); it != m_order.end();) {
        Element* element = find(*it);
        if (element && element->actions.empty()) {
            m_elements.erase(*it);
            it = m_order.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
