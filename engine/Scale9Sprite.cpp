/*
 * Draws a picture cut into a grid of three by three, fitted to the node's content size. The create
 * functions store the texture, the source rectangle and the insets; pieces() splits each axis into
 * bands and pairs source cells with destination cells. Nothing is cached, so a new content size
 * takes effect at the next draw().
 */
#include "engine/Scale9Sprite.h"

#include "engine/Renderer.h"
#include "engine/TextureCache.h"

#include <algorithm>

namespace engine {

Scale9Sprite::Scale9Sprite() { m_anchor = Vec2(0.5f, 0.5f); }

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& imageName, const Rect& sourcePixels,
                                          const Rect& capInsets)
{
    RefPtr<Scale9Sprite> sprite(new Scale9Sprite());
    sprite->m_imageName = imageName;
    sprite->m_texture = TextureCache::getInstance().addImage(imageName);
    sprite->m_source = sourcePixels;
    // One side of zero or less replaces the whole rectangle: a 30 by 60 source then gets a centre
    // at 10, 20 that is 10 by 20.
    Rect insets = capInsets;
    // No centre given: the middle third stretches.
    if (insets.size.width <= 0 || insets.size.height <= 0)
        insets = Rect(sourcePixels.size.width / 3, sourcePixels.size.height / 3, sourcePixels.size.width / 3,
                      sourcePixels.size.height / 3);
    sprite->m_capInsets = insets;
    sprite->setContentSize(sourcePixels.size);
    return sprite;
}

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& imageName, const Rect& capInsets)
{
    // Without a texture the size is taken as zero, so every source band is empty and pieces()
    // returns nothing.
    RefPtr<Texture> texture = TextureCache::getInstance().addImage(imageName);
    Size size = texture ? texture->getContentSize() : Size();
    return create(imageName, Rect(0, 0, size.width, size.height), capInsets);
}

namespace {
// Splits one axis: source edges and destination sizes of the three bands.
struct Bands {
    float source[4];
    // Edges as well, counted from 0: band i runs from destination[i] to destination[i + 1].
    float destination[4];
};

// With a source of 30 from 0, a cap of 10 at 10 and a target of 50, the source edges are 0, 10,
// 20, 30 and the destination edges 0, 10, 40, 50. A target of 10 halves both ends, giving 0, 5, 5,
// 10.
Bands split(float sourceStart, float sourceLength, float capStart, float capLength, float targetLength)
{
    float low = std::clamp(capStart, 0.0f, sourceLength);
    // Clamped to what the low band leaves, so the three bands add up to sourceLength even when the
    // insets reach past the picture.
    float mid = std::clamp(capLength, 0.0f, sourceLength - low);
    float high = sourceLength - low - mid;
    Bands bands{};
    bands.source[0] = sourceStart;
    bands.source[1] = sourceStart + low;
    bands.source[2] = sourceStart + low + mid;
    bands.source[3] = sourceStart + sourceLength;
    float fixed = low + high;
    float lowOut = low, highOut = high;
    // Smaller than the two corners: shrink them alike, nothing left for the centre.
    if (targetLength < fixed && fixed > 0) {
        lowOut = low * targetLength / fixed;
        highOut = high * targetLength / fixed;
    }
    bands.destination[0] = 0;
    bands.destination[1] = lowOut;
    // The max keeps the middle band from getting a negative size through rounding when the ends
    // were shrunk.
    bands.destination[2] = std::max(lowOut, targetLength - highOut);
    bands.destination[3] = std::max(targetLength, 0.0f);
    return bands;
}
} // namespace

std::vector<Scale9Sprite::Piece> Scale9Sprite::pieces() const
{
    std::vector<Piece> out;
    Bands x = split(m_source.minX(), m_source.size.width, m_capInsets.minX(), m_capInsets.size.width,
                    m_contentSize.width);
    // Pixel rows run downwards: the picture's first band is the top one.
    Bands y = split(m_source.minY(), m_source.size.height, m_capInsets.minY(), m_capInsets.size.height,
                    m_contentSize.height);
    float height = m_contentSize.height;
    for (int row = 2; row >= 0; --row) {
        for (int column = 0; column < 3; ++column) {
            Rect source(x.source[column], y.source[row], x.source[column + 1] - x.source[column],
                        y.source[row + 1] - y.source[row]);
            // Bands are measured from the top but node space grows upwards, so each is mirrored:
            // at height 50, a top band of 0 to 10 lands between 40 and 50.
            float top = height - y.destination[row], bottom = height - y.destination[row + 1];
            Rect destination(x.destination[column], bottom, x.destination[column + 1] - x.destination[column],
                             top - bottom);
            // Insets that touch an edge, or a target with no room for the centre, leave empty
            // bands that need no drawing.
            if (source.size.width > 0 && source.size.height > 0 && destination.size.width > 0 &&
                destination.size.height > 0)
                out.push_back({source, destination});
        }
    }
    return out;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& world, Color4B color)
{
    if (!m_texture)
        return;
    for (const Piece& piece : pieces()) {
        const Rect& d = piece.destination;
        // Corner order is the one drawTexture expects. Each corner is transformed by itself, so a
        // rotated node is drawn rotated.
        const Vec2 corners[4] = {world.apply({d.minX(), d.minY()}), world.apply({d.maxX(), d.minY()}),
                                 world.apply({d.maxX(), d.maxY()}), world.apply({d.minX(), d.maxY()})};
        renderer.drawTexture(*m_texture, piece.source, corners, color);
    }
}

void Scale9Sprite::dumpFields(std::vector<DumpField>& out) const
{
    Node::dumpFields(out);
    out.push_back({"image", m_imageName});
}

} // namespace engine
