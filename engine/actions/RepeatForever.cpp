#include "engine/actions/RepeatForever.h"

#include "engine/Log.h"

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
    m_elapsed += dt;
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
