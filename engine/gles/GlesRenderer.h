#pragma once
// Draws through OpenGL ES 2 into whatever GL context is current on the calling thread (the phone's GL view in its
// draw callback, an offscreen context in tests). Consecutive pieces that share a GL texture, blend mode and clip
// go out as one draw call; small pictures loaded from files share atlas pages, so most of a table is a few calls.
// Pixels come from each texture's engine::Image; the GL copies are made on first draw and dropped when the
// texture dies. After the host's context is lost, contextLost() forgets every GL name (they died with it) and
// the next frame uploads again from the sources.
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "engine/WindowGeometry.h"
#include "engine/gles/AtlasPacker.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class GlesRenderer : public Renderer, public TextureListener {
public:
    struct FrameStats {
        int drawCalls = 0;
        int textureSwitches = 0; // binds of a texture other than the one drawn with last, the first one included
        int vertices = 0;
        int uploads = 0; // textures copied into GL this frame
    };
    // Pictures no larger than this on either side go into atlas pages (cards, buttons, digits, bars; not the
    // full-screen backgrounds nor drawn text, which changes too often to pack).
    static constexpr int kAtlasPieceLimit = 512;
    static constexpr int kAtlasPageSide = 1024;

    explicit GlesRenderer(Size designSize = Size(480, 800));
    // Gives back no GL object (the context may be gone or not current): call releaseGlObjects() first if it lives.
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // The drawable's size in pixels; clears it and maps the design space onto its largest centred rectangle of
    // the design's shape. False when the GL objects cannot be made (nothing is drawn until the next frame).
    bool beginFrame(int outputWidth, int outputHeight, Color4B clearColor = Color4B(0, 0, 0, 255));
    // Sends what is still batched; the frame's figures are then in lastFrame().
    void endFrame();
    // The running scene's bars beside the design, when the output is wider than it (a tablet held landscape);
    // above and below a taller output stay black, as a phone held upright always drew.
    void drawSceneBars();
    // The context and everything in it is gone (a new surface): nothing is deleted, everything is made again.
    void contextLost();
    // Deletes the GL objects while their context is current.
    void releaseGlObjects();

    const FrameStats& lastFrame() const { return m_last; }
    // Bytes of texture memory held in GL: own textures and atlas pages.
    size_t textureBytes() const;
    int atlasPageCount() const { return int(m_pages.size()); }
    float pixelScale() const override { return m_scale; }
    void setFillsOutput(bool fills) override;
    void setSteadyScale(float scale) override { m_steadyScale = scale > 0 ? scale : 1; }
    WindowRect getViewport() const { return m_viewport; }

    void drawTexture(Texture& texture, const Rect& sourcePixels, const Vec2 corners[4], Color4B color) override;
    void drawSolid(const Vec2 corners[4], Color4B color) override;
    void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void setBlendMode(BlendMode mode) override;
    void textureGone(Texture* texture) override;

private:
    struct GlVertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    // Where a texture's pixels live in GL: its own texture, or a piece of an atlas page.
    struct Slot {
        GLuint name = 0;  // own texture, or the page's
        int page = -1;    // atlas page, -1 for an own texture
        float u0 = 0, v0 = 0, du = 1, dv = 1; // the piece's place in the GL texture (0..1)
        int width = 0, height = 0;
        bool failed = false; // no pixels or too large: drawn as nothing
    };
    struct Page {
        GLuint name = 0;
        std::unique_ptr<AtlasPacker> packer;
        int pieces = 0;
        float whiteU = 0, whiteV = 0; // a texel of plain white, for solid colours drawn in the same batch
    };
    struct PixelRect {
        int x, y, w, h;
    };

    bool ensureProgram();
    const Slot* slotFor(Texture& texture);
    GLuint newTexture();
    bool uploadOwn(const Image& image, Slot& slot);
    bool uploadToAtlas(const Image& image, Slot& slot);
    int newPage();
    void placeWhite(Page& page);
    void use(GLuint texture);
    void whiteTexel(float& u, float& v);
    void flush();
    void toPixels(Vec2 world, float& x, float& y) const;
    void applyClip();
    PixelRect viewportClip() const;
    bool m_fillsOutput = false;
    float m_steadyScale = 1;
    void drawPicture(Texture& texture, const Rect& sourcePixels, const Vec2 corners[4], Color4B color);

    Size m_designSize;
    int m_outputWidth = 0, m_outputHeight = 0;
    bool m_drawingBars = false;
    WindowRect m_viewport;
    float m_scale = 1;
    bool m_inFrame = false;

    GLuint m_program = 0, m_buffer = 0;
    GLint m_positionAttribute = -1, m_texCoordAttribute = -1, m_colorAttribute = -1, m_scaleUniform = -1;
    GLint m_maxTextureSize = 0;
    bool m_programFailed = false;

    std::unordered_map<uint64_t, Slot> m_slots; // by texture id
    std::vector<Page> m_pages;

    std::vector<GlVertex> m_batch;
    GLuint m_batchTexture = 0, m_boundTexture = 0, m_drawnTexture = 0;
    BlendMode m_blend = BlendMode::Alpha, m_appliedBlend = BlendMode::Alpha;
    std::vector<PixelRect> m_clips;
    FrameStats m_frame, m_last;
};

} // namespace engine
