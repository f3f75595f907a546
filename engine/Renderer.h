#pragma once
// What nodes draw with. The SDL backend draws; the headless backend draws nothing.
#include "engine/Geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

class Texture;

enum class BlendMode { Alpha, Additive };

struct Vertex {
    Vec2 position; // world (design) units, origin bottom left
    Vec2 texCoord; // 0..1 across the texture
    Color4B color;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Source rectangle in texture pixels (origin top left); corners in world units:
    // bottom-left, bottom-right, top-right, top-left of the source rectangle.
    virtual void drawTexture(Texture& texture, const Rect& sourcePixels, const Vec2 corners[4], Color4B color) = 0;
    virtual void drawSolid(const Vec2 corners[4], Color4B color) = 0;
    // Triangle list (3 vertices each); texture may be null for plain colour.
    virtual void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices) = 0;
    // Clip to a world rectangle; nested clips intersect.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
    // Clip to the whole output, the bars beside the design included (a veil darkens them too); popClip ends it.
    // A renderer that draws nothing in the bars keeps to the design.
    virtual void pushOutputClip() { pushClip(Rect(-1e6f, -1e6f, 2e6f, 2e6f)); }
    // Output pixels per design unit: text and pictures may be drawn from sharper sources above 1.
    virtual float pixelScale() const { return 1.0f; }
    // How many times its own size a piece of texture is drawn over those corners (design units a texture pixel,
    // the larger way): above 1 where a layout enlarges a picture (the wide table's cards).
    static float enlargement(const Rect& sourcePixels, const Vec2 corners[4])
    {
        if (sourcePixels.size.width <= 0 || sourcePixels.size.height <= 0)
            return 1;
        return std::max(corners[0].distance(corners[1]) / sourcePixels.size.width,
                        corners[0].distance(corners[3]) / sourcePixels.size.height);
    }
    // The enlargement the sharper sets are chosen by: a picture's own only when it is drawn at the scene's steady
    // scale (the wide table's cards), else 1, so that whatever else grows for a moment (a pulsing button, a popup
    // scaling in) keeps the set its window's scale picks.
    static float steadyEnlargement(float steadyScale, const Rect& sourcePixels, const Vec2 corners[4])
    {
        if (steadyScale <= 1.01f)
            return 1;
        const float drawn = enlargement(sourcePixels, corners);
        return std::fabs(drawn - steadyScale) <= steadyScale * 0.02f ? drawn : 1;
    }
    // The scale the running scene draws its steady pictures at (the wide table's cards): pictures drawn at
    // it are as steady as those at their own size, worth a copy resampled once.
    virtual void setSteadyScale(float) {}
    // What is drawn next belongs to a scene that fills the output: no clip to the design's rectangle.
    virtual void setFillsOutput(bool) {}
    // Blending of what is drawn next (particles may glow additively).
    virtual void setBlendMode(BlendMode) {}
};

} // namespace engine
