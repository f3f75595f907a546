#pragma once
// Draws through an SDL_Renderer (a window's or a software one): textured quads with full affine transforms,
// tint and opacity, mapped from the design space (origin bottom left) onto the whole output (exact fit).
#include "engine/Renderer.h"

#include <vector>

struct SDL_Renderer;
struct SDL_Vertex;

namespace engine {

class SdlRenderer : public Renderer {
public:
    // The renderer is not owned; destroy this before it.
    explicit SdlRenderer(SDL_Renderer* renderer, Size designSize = Size(480, 800));
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Reads the output size (call after a resize) and clears the frame.
    void beginFrame(Color4B clearColor = Color4B(0, 0, 0, 255));
    SDL_Renderer* sdlRenderer() const { return m_renderer; }
    Size getDesignSize() const { return m_designSize; }

    void drawTexture(Texture& texture, const Rect& sourcePixels, const Vec2 corners[4], Color4B color) override;
    void drawSolid(const Vec2 corners[4], Color4B color) override;
    void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void setBlendMode(BlendMode mode) override;

private:
    void toPixels(Vec2 world, float& x, float& y) const;
    void applyClip();

    SDL_Renderer* m_renderer;
    Size m_designSize;
    float m_scaleX = 1, m_scaleY = 1;
    int m_outputWidth = 0, m_outputHeight = 0;
    BlendMode m_blend = BlendMode::Alpha;
    bool m_software = false;
    struct PixelRect {
        int x, y, w, h;
    };
    std::vector<PixelRect> m_clips;
    std::vector<SDL_Vertex> m_scratch;
};

} // namespace engine
