/*
 * Blends each colour channel from the colour read at start to the end colour.
 */
#include "engine/actions/TintTo.h"

#include "engine/Node.h"

#include <cmath>

namespace engine {

RefPtr<TintTo> TintTo::create(float duration, Color3B color) { return RefPtr<TintTo>(new TintTo(duration, color)); }

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintTo::update(float t)
{
    if (!m_target)
        return;
    // The difference is an int and may be negative: from 200 to 100, t = 0.25 gives 175.
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
    m_target->setColor(Color3B(mix(m_start.r, m_end.r), mix(m_start.g, m_end.g), mix(m_start.b, m_end.b)));
}

} // namespace engine
