#pragma once
// Draws through an SDL_Renderer (a window's or a software one): textured quads with full affine transforms,
// tint and opacity, mapped from the design space (origin bottom left) onto the largest centred rectangle of its
// shape in the output; what lies outside it (the bars) is left to drawBars.
#include "engine/Renderer.h"
#include "engine/WindowGeometry.h"
#include "engine/sdl/ScaledPictureCache.h"
#include "engine/sdl/SdlTextureCache.h"

#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_Vertex;

namespace engine {

class SdlRenderer : public Renderer {
public:
    // The renderer is not owned; destroy this before it.
    explicit SdlRenderer(SDL_Renderer* renderer, Size designSize = Size(480, 800));
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Reads the output size (call after a resize) and starts a frame in the colour. The clear itself waits for
    // the first drawing, which makes it needless when that is an opaque picture over the whole output.
    void beginFrame(Color4B clearColor = Color4B(0, 0, 0, 255));
    // Ends the frame (clearing it if nothing did) and shows it.
    void present();

    // Redrawing only what changed (software rendering into a window whose surface keeps the last frame): the
    // scene is first drawn in a pass that only notes its drawing, then once for real with
    // drawChangedOnly's answer. A pass that noted the same drawing as the last frame, but for a few pieces,
    // draws and shows only the rectangle around them; anything else draws everything.
    bool canDrawPartially() const { return m_software && m_partialAllowed; }
    void setPartialAllowed(bool allowed) { m_partialAllowed = allowed; }
    void beginNoting();
    // Ends the noting pass and starts the real frame: false when there is nothing to draw at all.
    bool drawChangedOnly(Color4B clearColor);
    // The next frame draws and shows everything (the window was uncovered, say).
    void forgetLastFrame() { m_lastNotes.clear(); }
    // Whether the frame last drawn was drawn and shown only in part.
    bool drewPartially() const { return m_partial; }
    SDL_Renderer* sdlRenderer() const { return m_renderer; }
    Size getDesignSize() const { return m_designSize; }
    // Output pixels per design unit, and where the design space lies in the output (after beginFrame).
    float getPixelScale() const { return m_scaleX; }
    float pixelScale() const override { return m_scaleX; }
    WindowRect getViewport() const { return m_viewport; }
    // Fills the bars beside the design space with the picture, tiled in tiles of that many design units from
    // the design's origin (a seamless picture then runs on as a scene tiled the same way lays it). Call after
    // beginFrame, before the scene.
    void drawBars(Texture& picture, Size tile);
    // The bars of a frame of the running scene, with the director's bar picture, when it shows them.
    void drawSceneBars();
    void setFillsOutput(bool fills) override;
    void setSteadyScale(float scale) override { m_steadyScale = scale > 0 ? scale : 1; }

    void drawTexture(Texture& texture, const Rect& sourcePixels, const Vec2 corners[4], Color4B color) override;
    void drawSolid(const Vec2 corners[4], Color4B color) override;
    void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void pushOutputClip() override;
    void setBlendMode(BlendMode mode) override;

    // The pictures kept resampled to the output's scale (software rendering only).
    const ScaledPictureCache& scaledPictures() const { return m_scaled; }
    // The textures' copies at their own size.
    const SdlTextureCache& textures() const { return m_textures; }

private:
    void toPixels(Vec2 world, float& x, float& y) const;
    void drawPicture(Texture& texture, const Rect& sourcePixels, const Vec2 corners[4], Color4B color);
    void applyClip();
    void clearIfPending();
    // The texture's copy at its own size, noted as needed by this frame.
    SDL_Texture* directTexture(Texture& texture);
    // Lets go of the pixels and the full-size copy of a picture drawn this frame only from resampled copies.
    void releaseSource(Texture* texture);
    // Draws an upright, unscaled piece as a plain copy of its opaque rectangle and blends only the strips
    // around it; false (nothing drawn) when that rectangle covers less than half the piece or is small.
    bool drawAroundOpaqueInterior(SDL_Texture* drawn, const SDL_Rect& source, const SDL_Rect& destination,
                                  const Image::Region& interior);
    // A stretched piece that the clip cuts: SDL scales a clipped copy's source with the clip and rounds it, so a
    // few rows of a popup's frame stretched from a few pixels would come out as none (a cleared strip in a frame
    // drawn in part). Drawn whole first, then copied; false when it could not be.
    bool drawStretchedWhole(SDL_Texture* drawn, const SDL_Rect& source, const SDL_FRect& destination, int flip,
                            bool plain, Color4B color);
    // SDL's clip rectangle (null: none), remembered for outsideClip and insideClip.
    void setSdlClip(const SDL_Rect* rect);
    bool outsideClip(const SDL_Rect& r) const;
    bool insideClip(const SDL_Rect& r) const;
    // Whether a picture drawn over these corners from that many of its pixels shows them at a fixed density (one
    // or two pixels a unit, or the output's own), not stretched by the scene: worth a copy made at its size.
    bool drawnAtFixedDensity(const Rect& sourcePixels, const Vec2 corners[4]) const;

    struct PixelRect {
        int x, y, w, h;
    };
    struct Note {
        uint64_t hash;
        PixelRect bounds;
    };
    // In the noting pass: what a draw call hashes to and the pixels it may touch; true when it must not draw.
    bool note(uint64_t hash, const Vec2* corners, size_t count);
    bool settled() const;
    static PixelRect intersect(const PixelRect& a, const PixelRect& b);

    SDL_Renderer* m_renderer;
    Size m_designSize;
    bool m_partialAllowed = false;
    bool m_noting = false;
    bool m_partial = false; // this frame draws and shows only m_dirty
    // The clip rectangle SDL draws into, when there is one: pieces wholly outside it are not handed to SDL
    // (a frame that redraws only the clock would otherwise send every card's strips).
    bool m_clipped = false;
    PixelRect m_clip{0, 0, 0, 0};
    PixelRect m_dirty{0, 0, 0, 0};
    std::vector<Note> m_notes, m_lastNotes;
    int m_lastNotesWidth = 0, m_lastNotesHeight = 0;
    std::vector<Vec2> m_notePoints;
    float m_scaleX = 1, m_scaleY = 1;
    int m_outputWidth = 0, m_outputHeight = 0;
    WindowRect m_viewport;
    BlendMode m_blend = BlendMode::Alpha;
    bool m_software = false;
    bool m_clearPending = false;
    Color4B m_clearColor;
    // When the output's scale last changed: resampled copies wait until a resize has settled.
    uint64_t m_scaleChangedAt = 0;
    float m_lastScale = 0;
    PixelRect viewportClip() const;
    bool hasBars() const;
    bool m_fillsOutput = false;
    float m_steadyScale = 1;
    std::vector<PixelRect> m_clips;
    std::vector<SDL_Vertex> m_scratch;
    SDL_Texture* m_stretchScratch = nullptr;
    int m_stretchScratchWidth = 0, m_stretchScratchHeight = 0;
    SdlTextureCache m_textures;
    ScaledPictureCache m_scaled;
    std::unordered_set<const Texture*> m_drawnDirectly; // this frame, while there are resampled copies
};

} // namespace engine
