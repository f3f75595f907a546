/*
 * Fills a rectangle with one colour between its lower and upper children. The colour given at
 * creation is split into the node's colour and opacity, and visit joins them again with what the
 * parent passes down. Children receive the parent's values unchanged.
 */
#include "engine/LayerColor.h"

#include "engine/Renderer.h"

namespace engine {

RefPtr<LayerColor> LayerColor::create(Color4B color, float width, float height)
{
    RefPtr<LayerColor> layer(new LayerColor());
    // Replaces the window size that the Layer constructor has set.
    layer->setContentSize(Size(width, height));
    layer->setColor(Color3B(color.r, color.g, color.b));
    layer->setOpacity(color.a);
    return layer;
}

void LayerColor::visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t parentOpacity,
                       Color3B parentColor)
{
    if (!m_visible)
        return;
    AffineTransform world = parentWorld.concat(nodeToParentTransform());
    // A veil of black at alpha 120 must not darken the popup drawn on it.
    const auto& children = getChildren();
    // Children are sorted by z, so this stops at the first one that belongs above the fill.
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        children[i]->visit(renderer, world, parentOpacity, parentColor);
    // Multiplies as int before dividing: opacity 120 under a parent at 128 gives 15360 / 255 = 60.
    Color4B fill(uint8_t(m_color.r * parentColor.r / 255), uint8_t(m_color.g * parentColor.g / 255),
                 uint8_t(m_color.b * parentColor.b / 255), uint8_t(m_opacity * parentOpacity / 255));
    draw(renderer, world, fill);
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, world, parentOpacity, parentColor);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world, Color4B color)
{
    float w = m_contentSize.width, h = m_contentSize.height;
    if (w <= 0 || h <= 0)
        return;
    const Vec2 corners[4] = {world.apply({0, 0}), world.apply({w, 0}), world.apply({w, h}), world.apply({0, h})};
    renderer.drawSolid(corners, color);
}

} // namespace engine
