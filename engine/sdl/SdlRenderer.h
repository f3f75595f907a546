#pragma once
// Draws through an SDL_Renderer (a window's or a software one): textured quads with full affine transforms,
// tint and opacity, mapped from the design space (origin bottom left) onto the largest centred rectangle of its
// shape in the output; what lies outside it (the bars) is left to drawBars.
#include "engine/Renderer.h"
#include "engine/WindowGeometry.h"
#include "engine/sdl/SdlTextureCache.h"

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
    // Output pixels per design unit, and where the design space lies in the output (after beginFrame).
    float getPixelScale() const { return m_scaleX; }
    float pixelScale() const override { return m_scaleX; }
    WindowRect getViewport() const { return m_viewport; }
    // Fills the bars beside the design space with the picture, tiled at the design's scale around it and
    // mirrored at every edge so that it runs on without a seam. Call after beginFrame, before the scene.
    void drawBars(Texture& picture);

    void drawTexture(Texture& texture, const Rect& sourcePixels, const Vec2 corners[4], Color4B color) override;
    void drawSolid(const Vec2 corners[4], Color4B color) override;
    void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void setBlendMode(BlendMode mode) override;

private:
    void toPixels(Vec2 world, float& x, float& y) const;
    void drawPicture(Texture& texture, const Rect& sourcePixels, const Vec2 corners[4], Color4B color);
    void applyClip();

    SDL_Renderer* m_renderer;
    Size m_designSize;
    float m_scaleX = 1, m_scaleY = 1;
    int m_outputWidth = 0, m_outputHeight = 0;
    WindowRect m_viewport;
    BlendMode m_blend = BlendMode::Alpha;
    bool m_software = false;
    struct PixelRect {
        int x, y, w, h;
    };
    PixelRect viewportClip() const;
    std::vector<PixelRect> m_clips;
    std::vector<SDL_Vertex> m_scratch;
    SdlTextureCache m_textures;
};

} // namespace engine
