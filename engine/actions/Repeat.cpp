/*
 * Plays an inner action several times within one interval, turning overall progress into a cycle
 * and a position within it. Each cycle starts the inner action, updates it to 1 and stops it
 * before the next begins.
 */
#include "engine/actions/Repeat.h"

#include "engine/Log.h"

namespace engine {

RefPtr<Repeat> Repeat::create(RefPtr<FiniteTimeAction> action, unsigned times)
{
    if (!action) {
        logf("Repeat: null action");
        return nullptr;
    }
    return RefPtr<Repeat>(new Repeat(std::move(action), times));
}

Repeat::Repeat(RefPtr<FiniteTimeAction> action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)), m_inner(std::move(action)), m_times(times)
{
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_done = 0;
    m_innerRunning = m_times > 0;
    if (m_innerRunning)
        m_inner->startWithTarget(target);
}

void Repeat::stop()
{
    // The flag is set only between the inner action's start and stop, so it is not stopped twice.
    if (m_innerRunning) {
        m_innerRunning = false;
        m_inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    double now = t >= 1 ? m_duration : static_cast<double>(t) * m_duration;
    double length = m_inner->getDuration();
    Node* target = m_target;
    while (m_done < m_times && m_target) {
        double cycleStart = length * m_done;
        // One update may finish several cycles: with 0.5 s repeated 3 times and now at 1.2, two
        // cycles complete and the third gets 0.4. A zero length runs all remaining cycles at once.
        if (length <= 0 || now >= cycleStart + length - kTimeEpsilon) {
            m_inner->update(1);
            // The inner update may have stopped this action, which has then stopped the inner one
            // too.
            if (!m_target || !m_innerRunning)
                return;
            m_inner->stop();
            ++m_done;
            m_innerRunning = m_done < m_times;
            if (m_innerRunning)
                m_inner->startWithTarget(target);
            continue;
        }
        m_inner->update(static_cast<float>((now - cycleStart) / length));
        return;
    }
}

} // namespace engine
