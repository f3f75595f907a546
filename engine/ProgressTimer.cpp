/*
 * Draws the part of a sprite that matches a percentage. The sprite serves as a source of texture,
 * source rectangle, colour and opacity and is not added as a child, so draw applies all of these
 * itself. The setters clamp their input and request a redraw; shownRect turns the settings into a
 * rectangle in node space, which draw maps onto the texture.
 */
#include "engine/ProgressTimer.h"

#include "engine/Log.h"
#include "engine/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {

ProgressTimer::ProgressTimer() { m_anchor = Vec2(0.5f, 0.5f); }

RefPtr<ProgressTimer> ProgressTimer::create(RefPtr<Sprite> sprite)
{
    // draw and dumpFields use m_sprite without a null check, so a timer is not built without one.
    if (!sprite)
        return nullptr;
    RefPtr<ProgressTimer> timer(new ProgressTimer());
    // Must come before the move, which empties the pointer.
    timer->setContentSize(sprite->getContentSize());
    timer->m_sprite = std::move(sprite);
    return timer;
}

void ProgressTimer::setType(Type type)
{
    // The type is stored, but drawing does not depend on it.
    if (type == Type::Radial)
        logf("progress timer: radial fill is drawn as a bar");
    m_type = type;
    markDirty();
}

void ProgressTimer::setMidpoint(Vec2 midpoint)
{
    m_midpoint = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
    markDirty();
}

void ProgressTimer::setBarChangeRate(Vec2 rate)
{
    m_barChangeRate = Vec2(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
    markDirty();
}

void ProgressTimer::setPercentage(float percentage)
{
    float clamped = std::clamp(percentage, 0.0f, 100.0f);
    // Setting the same value again does not force a new frame.
    if (clamped != m_percentage) {
        m_percentage = clamped;
        markDirty();
    }
}

// The midpoint is the place the bar grows from: 0 is the low edge, 1 the high one. With width 200,
// midpoint x 0.25, rate x 1 and 40 percent, the fraction is 0.4 and the left edge 0.25 * 0.6 =
// 0.15, so x runs from 30 to 110.
Rect ProgressTimer::shownRect() const
{
    float alpha = m_percentage / 100.0f;
    // Along an axis with rate 1 the shown fraction is alpha; with rate 0 it is whole.
    float fractionX = (1 - m_barChangeRate.x) + alpha * m_barChangeRate.x;
    float fractionY = (1 - m_barChangeRate.y) + alpha * m_barChangeRate.y;
    float minX = m_midpoint.x * (1 - fractionX), minY = m_midpoint.y * (1 - fractionY);
    return Rect(minX * m_contentSize.width, minY * m_contentSize.height, fractionX * m_contentSize.width,
                fractionY * m_contentSize.height);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& world, Color4B color)
{
    Texture* texture = m_sprite->getTexture();
    Size size = m_contentSize;
    // Also keeps the divisions by the size below from dividing by zero.
    if (!texture || size.width <= 0 || size.height <= 0)
        return;
    Rect shown = shownRect();
    if (shown.size.width <= 0 || shown.size.height <= 0)
        return;
    // Same part of the sprite's source rectangle; its rows run downwards.
    Rect source = m_sprite->getTextureRect();
    float sx = source.size.width / size.width, sy = source.size.height / size.height;
    // Flips y: with height 100 and an equal source, showing 0 to 40 takes the 40 rows starting at
    // row 60.
    Rect part(source.minX() + shown.minX() * sx, source.minY() + (size.height - shown.maxY()) * sy,
              shown.size.width * sx, shown.size.height * sy);
    Color3B tint = m_sprite->getColor();
    Color4B combined(uint8_t(color.r * tint.r / 255), uint8_t(color.g * tint.g / 255),
                     uint8_t(color.b * tint.b / 255), uint8_t(color.a * m_sprite->getOpacity() / 255));
    // The corners go round from the low x, low y one, along the low y edge first.
    const Vec2 corners[4] = {world.apply({shown.minX(), shown.minY()}), world.apply({shown.maxX(), shown.minY()}),
                             world.apply({shown.maxX(), shown.maxY()}), world.apply({shown.minX(), shown.maxY()})};
    renderer.drawTexture(*texture, part, corners, combined);
}

void ProgressTimer::dumpFields(std::vector<DumpField>& out) const
{
    Node::dumpFields(out);
    char text[32];
    std::snprintf(text, sizeof text, "%g", m_percentage);
    out.push_back({"percentage", text, true});
    if (!m_sprite->getImageName().empty())
        out.push_back({"image", m_sprite->getImageName()});
}

} // namespace engine
