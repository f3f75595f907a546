/*
 * Places the node at its starting position plus a share of the offset, computed afresh on each
 * update so that rounding errors do not add up.
 */
#include "engine/actions/MoveBy.h"

#include "engine/Node.h"

namespace engine {

RefPtr<MoveBy> MoveBy::create(float duration, Vec2 delta) { return RefPtr<MoveBy>(new MoveBy(duration, delta)); }

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t)
{
    if (m_target)
        m_target->setPosition(m_start + m_delta * t);
}

} // namespace engine
