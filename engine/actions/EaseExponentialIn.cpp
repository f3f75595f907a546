/*
 * Wraps another interval action of the same duration and bends the progress it receives. The inner
 * action is started and stopped along with this one but is driven through update alone, so its own
 * elapsed time does not advance.
 */
#include "engine/actions/EaseExponentialIn.h"

#include "engine/Log.h"

#include <cmath>

namespace engine {

RefPtr<EaseExponentialIn> EaseExponentialIn::create(RefPtr<ActionInterval> inner)
{
    if (!inner) {
        logf("EaseExponentialIn: null action");
        return nullptr;
    }
    return RefPtr<EaseExponentialIn>(new EaseExponentialIn(std::move(inner)));
}

EaseExponentialIn::EaseExponentialIn(RefPtr<ActionInterval> inner)
    : ActionInterval(inner->getDuration()), m_inner(std::move(inner))
{
}

// Exact at both ends, so the eased action still finishes where it should.
float EaseExponentialIn::ease(float t)
{
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    // Halfway this gives 2^-5, about 0.03; just above zero it gives about 0.001 rather than 0.
    return std::pow(2.0f, 10.0f * (t - 1.0f));
}

void EaseExponentialIn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void EaseExponentialIn::stop()
{
    m_inner->stop();
    ActionInterval::stop();
}

void EaseExponentialIn::update(float t) { m_inner->update(ease(t)); }

} // namespace engine
