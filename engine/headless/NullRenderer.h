#pragma once
// The headless backend: draws nothing. Sizes stay real because pictures and fonts are still decoded.
#include "engine/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    void drawTexture(Texture&, const Rect&, const Vec2[4], Color4B) override {}
    void drawSolid(const Vec2[4], Color4B) override {}
    void drawTriangles(Texture*, const std::vector<Vertex>&) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

} // namespace engine
