#include "engine/actions/RepeatForever.h"

#include "engine/Log.h"

#include <cmath>

namespace engine {

RefPtr<RepeatForever> RepeatForever::create(RefPtr<FiniteTimeAction> action)
{
    if (!action) {
        logf("RepeatForever: null action");
        return nullptr;
    }
    return RefPtr<RepeatForever>(new RepeatForever(std::move(action)));
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_elapsed = 0;
    m_inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    if (m_target)
        m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt)
{
    double length = m_inner->getDuration();
    if (length <= 0) {
        // A zero-length action repeats once per frame, not endlessly within one.
        m_inner->update(1);
        if (!m_target)
            return;
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        return;
    }
    // Every cycle of a long frame counts, up to a bound: a clock jump (1e30 s) keeps only the phase of the rest,
    // so the step always returns.
    constexpr double kMaxCycles = 1000;
    if (std::isfinite(dt) && dt > 0)
        m_elapsed += dt;
    if (m_elapsed >= kMaxCycles * length)
        m_elapsed = (kMaxCycles - 1) * length + std::fmod(m_elapsed, length);
    Node* target = m_target;
    while (m_elapsed >= length - kTimeEpsilon && m_target) {
        m_inner->update(1);
        if (!m_target)
            return;
        m_inner->stop();
        m_elapsed -= length;
        m_inner->startWithTarget(target);
    }
    if (m_target)
        m_inner->update(static_cast<float>(m_elapsed / length));
}

} // namespace engine
