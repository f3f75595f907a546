/*
 * Draws a rectangle of a texture as a quad in the node's world transform. Both setTexture() forms
 * meet in assignTexture(), which resets the source rectangle and content size to the whole
 * picture, so a part must be chosen after the texture. draw() takes the corners from the content
 * size and the pixels from the source rectangle.
 */
#include "engine/Sprite.h"

#include "engine/Renderer.h"
#include "engine/TextureCache.h"

#include <utility>

namespace engine {

Sprite::Sprite() { m_anchor = Vec2(0.5f, 0.5f); }

RefPtr<Sprite> Sprite::create() { return RefPtr<Sprite>(new Sprite()); }

RefPtr<Sprite> Sprite::create(const std::string& imageName)
{
    RefPtr<Sprite> sprite(new Sprite());
    sprite->setTexture(imageName);
    return sprite;
}

RefPtr<Sprite> Sprite::create(const std::string& imageName, const Rect& sourcePixels)
{
    RefPtr<Sprite> sprite = create(imageName);
    // Without a texture the size stays zero; setting the rectangle would give a missing picture a
    // size in the layout.
    if (sprite->m_texture)
        sprite->setTextureRect(sourcePixels);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture> texture)
{
    RefPtr<Sprite> sprite(new Sprite());
    sprite->setTexture(std::move(texture));
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture> texture, const Rect& sourcePixels)
{
    RefPtr<Sprite> sprite = createWithTexture(std::move(texture));
    sprite->setTextureRect(sourcePixels);
    return sprite;
}

void Sprite::setTexture(const std::string& imageName)
{
    assignTexture(TextureCache::getInstance().addImage(imageName), imageName);
}

void Sprite::setTexture(RefPtr<Texture> texture)
{
    // The name is read first because the next line moves the texture away.
    std::string name = texture ? texture->getName() : std::string();
    assignTexture(std::move(texture), name);
}

void Sprite::assignTexture(RefPtr<Texture> texture, const std::string& imageName)
{
    m_texture = std::move(texture);
    m_imageName = imageName;
    Size size = m_texture ? m_texture->getContentSize() : Size();
    m_sourceRect = Rect(0, 0, size.width, size.height);
    setContentSize(size);
    markDirty();
}

void Sprite::setTextureRect(const Rect& sourcePixels)
{
    m_sourceRect = sourcePixels;
    setContentSize(sourcePixels.size);
    markDirty();
}

void Sprite::setFlippedX(bool flipped)
{
    m_flippedX = flipped;
    markDirty();
}

void Sprite::setFlippedY(bool flipped)
{
    m_flippedY = flipped;
    markDirty();
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, Color4B color)
{
    if (!m_texture || m_contentSize.width <= 0 || m_contentSize.height <= 0)
        return;
    float w = m_contentSize.width, h = m_contentSize.height;
    Vec2 bl = world.apply({0, 0}), br = world.apply({w, 0}), tr = world.apply({w, h}), tl = world.apply({0, h});
    // Flipping swaps screen corners and leaves the source rectangle alone. With both flips bl and
    // tr trade places, as do br and tl, which is a half turn.
    if (m_flippedX) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (m_flippedY) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    const Vec2 corners[4] = {bl, br, tr, tl};
    renderer.drawTexture(*m_texture, m_sourceRect, corners, color);
}

void Sprite::dumpFields(std::vector<DumpField>& out) const
{
    Node::dumpFields(out);
    if (!m_imageName.empty())
        out.push_back({"image", m_imageName});
}

} // namespace engine
