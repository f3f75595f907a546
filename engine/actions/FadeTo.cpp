/*
 * Fades linearly from the opacity the node has at the start.
 */
#include "engine/actions/FadeTo.h"

#include "engine/Node.h"

#include <cmath>

namespace engine {

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) { return RefPtr<FadeTo>(new FadeTo(duration, opacity)); }

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t)
{
    // The difference is taken as int, so fading down works: 255 to 0 at t 0.5 gives 127.5, rounded
    // to 128.
    if (m_target)
        m_target->setOpacity(static_cast<uint8_t>(std::lround(m_start + (m_end - m_start) * t)));
}

} // namespace engine
