/*
 * Sums frame times and passes update the fraction of the duration reached.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
}

void ActionInterval::step(float dt)
{
    m_elapsed += dt;
    float t = 1;
    // Once done, t stays exactly 1, which also keeps a zero duration out of the division.
    if (!isDone())
        t = static_cast<float>(std::clamp(m_elapsed / m_duration, 0.0, 1.0));
    update(t);
}

bool ActionInterval::isDone() const { return m_elapsed >= m_duration - kTimeEpsilon; }

} // namespace engine
