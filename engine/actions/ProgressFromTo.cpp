/*
 * Drives a percentage linearly between two given values, ignoring the one the target had before.
 */
#include "engine/actions/ProgressFromTo.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PercentageTarget.h"

namespace engine {

RefPtr<ProgressFromTo> ProgressFromTo::create(float duration, float fromPercentage, float toPercentage)
{
    return RefPtr<ProgressFromTo>(new ProgressFromTo(duration, fromPercentage, toPercentage));
}

void ProgressFromTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Looked up once per start. A target of another type leaves this null; the action then runs
    // out its duration without effect.
    m_bar = dynamic_cast<PercentageTarget*>(target);
    if (!m_bar)
        logf("ProgressFromTo: %s has no percentage", target ? target->typeName() : "null");
}

void ProgressFromTo::update(float t)
{
    if (m_target && m_bar)
        m_bar->setPercentage(m_from + (m_to - m_from) * t);
}

} // namespace engine
