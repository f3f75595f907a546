/*
 * Adds a share of a fixed angle to the rotation read at start: from 30 with a delta of 90, t = 0.5
 * gives 75.
 */
#include "engine/actions/RotateBy.h"

#include "engine/Node.h"

namespace engine {

RefPtr<RotateBy> RotateBy::create(float duration, float deltaDegrees)
{
    return RefPtr<RotateBy>(new RotateBy(duration, deltaDegrees));
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t)
{
    if (m_target)
        m_target->setRotation(m_start + m_delta * t);
}

} // namespace engine
