/*
 * Blends the scale in a straight line from the values read at start to the end values: from 1 to
 * 3, t = 0.25 gives 1.5.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/Node.h"

namespace engine {

RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return RefPtr<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (!m_target)
        return;
    m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
}

} // namespace engine
