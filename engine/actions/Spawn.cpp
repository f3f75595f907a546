/*
 * Drives several parts from one clock in seconds. startWithTarget starts them all, update gives
 * each its own progress and stops it when its length is over, and stop ends those that are left;
 * m_finished tells which parts are done.
 */
#include "engine/actions/Spawn.h"

#include "engine/Log.h"

#include <algorithm>

namespace engine {

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<FiniteTimeAction>> actions)
{
    std::vector<RefPtr<FiniteTimeAction>> kept;
    float longest = 0;
    for (auto& action : actions) {
        if (!action) {
            logf("Spawn: null action left out");
            continue;
        }
        longest = std::max(longest, action->getDuration());
        kept.push_back(std::move(action));
    }
    return RefPtr<Spawn>(new Spawn(std::move(kept), longest));
}

// The flags are true until startWithTarget clears them, so stop on a spawn that never started
// leaves the parts alone.
Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions, float duration)
    : ActionInterval(duration), m_actions(std::move(actions)), m_finished(m_actions.size(), true)
{
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_finished.assign(m_actions.size(), false);
    for (auto& action : m_actions)
        action->startWithTarget(target);
}

void Spawn::stop()
{
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (!m_finished[i]) {
            m_finished[i] = true;
            m_actions[i]->stop();
        }
    }
    ActionInterval::stop();
}

// Parts of 1 and 4 seconds at t = 0.5 give now = 2: the first gets update(1) and is stopped, the
// second gets 0.5.
void Spawn::update(float t)
{
    double now = t >= 1 ? m_duration : static_cast<double>(t) * m_duration;
    for (size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_finished[i])
            continue;
        RefPtr<FiniteTimeAction> part = m_actions[i];
        double length = part->getDuration();
        if (length <= 0 || now >= length - kTimeEpsilon) {
            part->update(1);
            if (!m_target || m_finished[i])
                return;
            m_finished[i] = true;
            part->stop();
        } else {
            part->update(static_cast<float>(now / length));
        }
    }
}

} // namespace engine
