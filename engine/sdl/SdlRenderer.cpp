#include "engine/sdl/SdlRenderer.h"

#include "engine/BarTiling.h"
#include "engine/Director.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace engine {

namespace {
SDL_Color toSdl(Color4B c) { return SDL_Color{c.r, c.g, c.b, c.a}; }
SDL_BlendMode toSdl(BlendMode mode) { return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }
const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
// From this many pixels per design unit on, pictures come from the double-resolution set when it has them.
// Milliseconds the output keeps its size before pictures are resampled for it: not at every step of a resize.
constexpr uint64_t kResizeSettles = 300;

// FNV-1a over a draw call's arguments, a whole argument a step (a frame notes every picture, so this is hot):
// equal calls hash the same from one frame to the next.
struct Hasher {
    uint64_t value = 14695981039346656037ull;
    template <typename T>
    Hasher& add(const T& item)
    {
        static_assert(sizeof(T) <= sizeof(uint64_t) && std::is_trivially_copyable_v<T>);
        uint64_t bits = 0;
        std::memcpy(&bits, &item, sizeof(T));
        value = (value ^ bits) * 1099511628211ull;
        value ^= value >> 32;
        return *this;
    }
};

bool same(float a, float b) { return std::fabs(a - b) < 1e-3f; }

// Corners in pixels (bottom-left, bottom-right, top-right, top-left) forming an upright rectangle whose
// picture x runs along the screen's x: the destination and the mirroring, for a plain copy.
bool uprightRectangle(const SDL_Vertex v[4], SDL_FRect& destination, int& flip)
{
    const SDL_FPoint &bl = v[0].position, &br = v[1].position, &tr = v[2].position, &tl = v[3].position;
    if (!same(bl.y, br.y) || !same(tl.y, tr.y) || !same(bl.x, tl.x) || !same(br.x, tr.x))
        return false;
    // Edges snapped to whole pixels: pieces that meet (a nine-slice frame's parts) then share their edge instead
    // of each rounding on its own and leaving a pixel's gap between them when the window scales the design.
    const float left = std::round(std::min(bl.x, br.x)), right = std::round(std::max(bl.x, br.x));
    const float top = std::round(std::min(tl.y, bl.y)), bottom = std::round(std::max(tl.y, bl.y));
    destination = SDL_FRect{left, top, right - left, bottom - top};
    flip = (br.x < bl.x ? SDL_FLIP_HORIZONTAL : 0) | (tl.y > bl.y ? SDL_FLIP_VERTICAL : 0);
    return true;
}
} // namespace

SdlRenderer::PixelRect SdlRenderer::intersect(const PixelRect& a, const PixelRect& b)
{
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Size designSize)
    : m_renderer(renderer), m_designSize(designSize), m_textures(renderer), m_scaled(renderer)
{
    SDL_RendererInfo info;
    m_software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    beginFrame();
}

SdlRenderer::~SdlRenderer()
{
    if (m_stretchScratch)
        SDL_DestroyTexture(m_stretchScratch);
}

void SdlRenderer::beginFrame(Color4B clearColor)
{
    if (SDL_GetRendererOutputSize(m_renderer, &m_outputWidth, &m_outputHeight) != 0) {
        m_outputWidth = int(m_designSize.width);
        m_outputHeight = int(m_designSize.height);
    }
    m_viewport = WindowGeometry(m_designSize).viewport(m_outputWidth, m_outputHeight);
    m_scaleX = float(m_viewport.width) / m_designSize.width;
    m_scaleY = float(m_viewport.height) / m_designSize.height;
    if (m_scaleX != m_lastScale) {
        if (m_lastScale != 0)
            m_scaleChangedAt = SDL_GetTicks64();
        m_lastScale = m_scaleX;
        m_scaled.setScale(m_scaleX);
    }
    m_clips.clear();
    m_partial = false;
    m_noting = false;
    setSdlClip(nullptr);
    m_blend = BlendMode::Alpha;
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    m_clearColor = clearColor;
    m_clearPending = true;
    if (!m_software)
        clearIfPending(); // free on a GPU, and what it expects
    applyClip();
}

void SdlRenderer::clearIfPending()
{
    if (!m_clearPending)
        return;
    m_clearPending = false;
    // A clear ignores the clip rectangle, so it may come after the clip is set.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
    if (m_partial) {
        const SDL_Rect dirty{m_dirty.x, m_dirty.y, m_dirty.w, m_dirty.h};
        SDL_RenderFillRect(m_renderer, &dirty);
    } else {
        SDL_RenderClear(m_renderer);
    }
    SDL_SetRenderDrawBlendMode(m_renderer, toSdl(m_blend));
}

void SdlRenderer::present()
{
    clearIfPending();
    SDL_Window* window = m_partial ? SDL_RenderGetWindow(m_renderer) : nullptr;
    if (window) {
        // The software renderer draws into the window's surface, which keeps the rest of the last frame.
        SDL_RenderFlush(m_renderer);
        const SDL_Rect dirty{m_dirty.x, m_dirty.y, m_dirty.w, m_dirty.h};
        SDL_UpdateWindowSurfaceRects(window, &dirty, 1);
    } else {
        SDL_RenderPresent(m_renderer);
    }
    for (Texture* texture : m_scaled.takeMadeThisFrame())
        releaseSource(texture);
    m_drawnDirectly.clear();
}

// A picture now drawn only from its resampled copies needs no copy at its own size (nor its pixels): made
// again should it be drawn turned or stretched.
void SdlRenderer::releaseSource(Texture* texture)
{
    if (m_drawnDirectly.count(texture))
        return;
    m_textures.textureGone(texture);
    texture->pixelsUploaded();
}

bool SdlRenderer::settled() const
{
    return m_scaleChangedAt == 0 || SDL_GetTicks64() - m_scaleChangedAt >= kResizeSettles;
}

void SdlRenderer::beginNoting()
{
    m_notes.clear();
    m_noting = true;
}

bool SdlRenderer::note(uint64_t hash, const Vec2* corners, size_t count)
{
    if (!m_noting)
        return false;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (size_t i = 0; i < count; ++i) {
        float x, y;
        toPixels(corners[i], x, y);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // A pixel's margin each side: rounding and filtering reach that far at most.
    const float limit = 1e6f;
    minX = std::clamp(minX, -limit, limit), maxX = std::clamp(maxX, -limit, limit);
    minY = std::clamp(minY, -limit, limit), maxY = std::clamp(maxY, -limit, limit);
    PixelRect bounds{int(std::floor(minX)) - 1, int(std::floor(minY)) - 1, 0, 0};
    bounds.w = std::max(0, int(std::ceil(maxX)) + 1 - bounds.x);
    bounds.h = std::max(0, int(std::ceil(maxY)) + 1 - bounds.y);
    const PixelRect clip = m_clips.empty() ? PixelRect{0, 0, m_outputWidth, m_outputHeight} : m_clips.back();
    bounds = intersect(bounds, clip);
    m_notes.push_back(Note{Hasher().add(hash).add(clip.x).add(clip.y).add(clip.w).add(clip.h).add(m_blend).value,
                           bounds});
    return true;
}

bool SdlRenderer::drawChangedOnly(Color4B clearColor)
{
    m_noting = false;
    const bool comparable = settled() && !m_lastNotes.empty() && m_lastNotes.size() == m_notes.size() &&
                            m_lastNotesWidth == m_outputWidth && m_lastNotesHeight == m_outputHeight;
    PixelRect changed{0, 0, 0, 0};
    bool any = false;
    auto grow = [&](const PixelRect& r) {
        if (r.w <= 0 || r.h <= 0)
            return;
        if (!any) {
            changed = r;
            any = true;
            return;
        }
        const int left = std::min(changed.x, r.x), top = std::min(changed.y, r.y);
        const int right = std::max(changed.x + changed.w, r.x + r.w);
        const int bottom = std::max(changed.y + changed.h, r.y + r.h);
        changed = {left, top, right - left, bottom - top};
    };
    if (comparable) {
        for (size_t i = 0; i < m_notes.size(); ++i) {
            const Note &was = m_lastNotes[i], &now = m_notes[i];
            if (was.hash == now.hash && was.bounds.x == now.bounds.x && was.bounds.y == now.bounds.y &&
                was.bounds.w == now.bounds.w && was.bounds.h == now.bounds.h)
                continue;
            grow(was.bounds);
            grow(now.bounds);
        }
    }
    m_lastNotes.swap(m_notes);
    m_lastNotesWidth = m_outputWidth;
    m_lastNotesHeight = m_outputHeight;
    // Pictures still drawn unresampled after a resize will be drawn otherwise once it settles.
    if (!settled())
        m_lastNotes.clear();
    if (comparable && !any)
        return false;
    beginFrame(clearColor);
    changed = intersect(changed, PixelRect{0, 0, m_outputWidth, m_outputHeight});
    // Past half the output a whole frame costs hardly more, and is surely right.
    if (comparable && changed.w > 0 && changed.h > 0 &&
        int64_t(changed.w) * changed.h * 2 <= int64_t(m_outputWidth) * m_outputHeight) {
        m_partial = true;
        m_dirty = changed;
        applyClip();
    }
    return true;
}

SDL_Texture* SdlRenderer::directTexture(Texture& texture)
{
    if (m_scaled.size() > 0)
        m_drawnDirectly.insert(&texture);
    return m_textures.textureFor(texture);
}

bool SdlRenderer::drawnAtFixedDensity(const Rect& sourcePixels, const Vec2 corners[4]) const
{
    const float designW = std::fabs(corners[1].x - corners[0].x), designH = std::fabs(corners[3].y - corners[0].y);
    if (designW <= 0 || designH <= 0)
        return false;
    const float across = sourcePixels.size.width / designW, down = sourcePixels.size.height / designH;
    auto steady = [&](float density) {
        return std::fabs(across - density) <= density * 0.01f && std::fabs(down - density) <= density * 0.01f;
    };
    for (float density : {1.0f, 2.0f, m_scaleX})
        if (steady(density))
            return true;
    // Every picture set at the scene's steady scale (the wide table's cards, from whichever set they come).
    if (m_steadyScale != 1)
        for (float density : {1.0f, 2.0f, 4.0f})
            if (steady(density / m_steadyScale))
                return true;
    return false;
}

void SdlRenderer::toPixels(Vec2 world, float& x, float& y) const
{
    x = float(m_viewport.x) + world.x * m_scaleX;
    y = float(m_viewport.y) + (m_designSize.height - world.y) * m_scaleY;
}

void SdlRenderer::drawBars(Texture& picture, Size tile)
{
    if ((m_viewport.width >= m_outputWidth && m_viewport.height >= m_outputHeight) || tile.width <= 0 ||
        tile.height <= 0)
        return;
    const SDL_Rect dirty{m_dirty.x, m_dirty.y, m_dirty.w, m_dirty.h};
    setSdlClip(m_partial ? &dirty : nullptr);
    // The output in design units; the bars are what lies beside the design in it.
    const float left = -float(m_viewport.x) / m_scaleX;
    const float top = m_designSize.height + float(m_viewport.y) / m_scaleY;
    const Rect output(left, top - float(m_outputHeight) / m_scaleY, float(m_outputWidth) / m_scaleX,
                      float(m_outputHeight) / m_scaleY);
    const Size pixels(float(picture.getPixelsWide()), float(picture.getPixelsHigh()));
    for (const BarTiling::Tile& t : BarTiling::tiles(m_designSize, output, tile, pixels))
        drawTexture(picture, t.source, t.corners, Color4B(255, 255, 255, 255));
    applyClip();
}

void SdlRenderer::drawSceneBars()
{
    const Director& director = Director::getInstance();
    if (!director.runningSceneShowsBars())
        return;
    if (RefPtr<Texture> bars = TextureCache::getInstance().addImage(director.getBarPicture()))
        drawBars(*bars, director.getBarTile());
}

void SdlRenderer::drawTexture(Texture& texture, const Rect& sourcePixels, const Vec2 corners[4], Color4B color)
{
    if (color.a == 0 || texture.getPixelsWide() == 0 || texture.getPixelsHigh() == 0)
        return;
    if (m_noting) {
        Hasher h;
        h.add(1).add(texture.getId()).add(sourcePixels.minX()).add(sourcePixels.minY());
        h.add(sourcePixels.size.width).add(sourcePixels.size.height).add(color.r).add(color.g).add(color.b).add(color.a);
        for (int i = 0; i < 4; ++i)
            h.add(corners[i].x).add(corners[i].y);
        note(h.value, corners, 4);
        return;
    }
    // The same picture at twice the pixels, drawn over the same corners.
    Rect doubled = sourcePixels;
    const float enlarged = steadyEnlargement(m_steadyScale, sourcePixels, corners);
    if (RefPtr<Texture> sharper = TextureCache::getInstance().sharperSource(texture, m_scaleX, doubled, enlarged)) {
        drawPicture(*sharper, doubled, corners, color);
        return;
    }
    drawPicture(texture, sourcePixels, corners, color);
}

void SdlRenderer::drawPicture(Texture& texture, const Rect& sourcePixels, const Vec2 corners[4], Color4B color)
{
    float w = float(texture.getPixelsWide()), h = float(texture.getPixelsHigh());
    float u0 = sourcePixels.minX() / w, u1 = sourcePixels.maxX() / w;
    float v0 = sourcePixels.minY() / h, v1 = sourcePixels.maxY() / h;
    // Corners: bottom-left, bottom-right, top-right, top-left; pixel rows grow downwards.
    const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    SDL_Vertex vertices[5];
    for (int i = 0; i < 4; ++i) {
        toPixels(corners[i], vertices[i].position.x, vertices[i].position.y);
        vertices[i].color = toSdl(color);
        vertices[i].tex_coord = uv[i];
    }
    if (m_software) {
        // The software renderer copies upright rectangles many times faster than it fills triangles.
        SDL_FRect destination;
        int flip = 0;
        if (uprightRectangle(vertices, destination, flip)) {
            SDL_Rect source{int(std::lround(sourcePixels.minX())), int(std::lround(sourcePixels.minY())),
                            int(std::lround(sourcePixels.size.width)), int(std::lround(sourcePixels.size.height))};
            const SDL_Rect whole{int(destination.x), int(destination.y), int(destination.w), int(destination.h)};
            // Wholly outside the clip or off the output (most pictures of a frame that redraws only a dragged
            // card or the clock, a sidebar waiting beside the screen): nothing to look up, resample or hand SDL.
            // The output's edge is taken by the exact rectangle: a tile of the bars that ends where the output
            // begins covers none of it.
            if (outsideClip(SDL_Rect{whole.x - 1, whole.y - 1, whole.w + 2, whole.h + 2}) ||
                destination.x >= float(m_outputWidth) || destination.y >= float(m_outputHeight) ||
                destination.x + destination.w <= 0 || destination.y + destination.h <= 0)
                return;
            // An opaque picture drawn as it is: a plain copy, several times faster than blending.
            const bool untinted = m_blend == BlendMode::Alpha && color.r == 255 && color.g == 255 &&
                                  color.b == 255 && color.a == 255;
            const bool plain = texture.isOpaque() && untinted;
            // A picture the window scales is drawn from a copy resampled once to the size it shows at: a copy
            // without stretching costs what drawing the design at its own size does.
            SDL_Texture* copy = nullptr;
            Image::Region interior = texture.opaqueInterior();
            const bool stretched = whole.w != source.w || whole.h != source.h;
            if (stretched && whole.w > 0 && whole.h > 0 && settled() && drawnAtFixedDensity(sourcePixels, corners)) {
                copy = m_scaled.copyFor(texture, source.x, source.y, source.w, source.h, whole.w, whole.h, &interior,
                                        flip);
                // The pictures copied before this one (a frame draws each picture's copies together: the cloth's
                // tiles, then the next) let their pixels go now: a menu's first frame, which copies every
                // picture it shows, never holds all of them decoded at once.
                for (Texture* before : m_scaled.takeMadeBefore(&texture))
                    releaseSource(before);
            }
            SDL_Texture* drawn = copy ? copy : directTexture(texture);
            if (!drawn)
                return;
            if (copy)
                source = SDL_Rect{0, 0, whole.w, whole.h};
            // An opaque picture over the whole output (a table's background) leaves nothing of a clear to see.
            if (m_clearPending && plain && !hasBars() && m_clips.empty() && whole.x <= 0 && whole.y <= 0 &&
                whole.x + whole.w >= m_outputWidth && whole.y + whole.h >= m_outputHeight)
                m_clearPending = false;
            clearIfPending();
            // A copy is mirrored already.
            if (copy)
                flip = 0;
            // Most of a card is opaque: only its corners need blending.
            if (!plain && untinted && flip == 0 && (copy || !stretched) &&
                drawAroundOpaqueInterior(drawn, source, whole, interior))
                return;
            if (!copy && stretched && !insideClip(whole) &&
                drawStretchedWhole(drawn, source, destination, flip, plain, color))
                return;
            SDL_SetTextureBlendMode(drawn, plain ? SDL_BLENDMODE_NONE : toSdl(m_blend));
            SDL_SetTextureColorMod(drawn, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(drawn, color.a);
            if (copy)
                SDL_RenderCopy(m_renderer, drawn, &source, &whole);
            else
                SDL_RenderCopyExF(m_renderer, drawn, &source, &destination, 0, nullptr, SDL_RendererFlip(flip));
            SDL_SetTextureColorMod(drawn, 255, 255, 255);
            SDL_SetTextureAlphaMod(drawn, 255);
            return;
        }
    }
    SDL_Texture* sdlTexture = directTexture(texture);
    if (!sdlTexture)
        return;
    SDL_SetTextureBlendMode(sdlTexture, toSdl(m_blend));
    clearIfPending();
    // SDL's software renderer turns two-triangle rectangles into plain copies and gets quarter turns wrong
    // (it mirrors instead); four triangles around the centre are drawn as triangles.
    float dx = vertices[1].position.x - vertices[0].position.x, dy = vertices[1].position.y - vertices[0].position.y;
    if (m_software && std::fabs(dx) < std::fabs(dy)) {
        vertices[4].position = SDL_FPoint{(vertices[0].position.x + vertices[2].position.x) / 2,
                                          (vertices[0].position.y + vertices[2].position.y) / 2};
        vertices[4].tex_coord = SDL_FPoint{(u0 + u1) / 2, (v0 + v1) / 2};
        vertices[4].color = toSdl(color);
        static const int kFan[12] = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
        SDL_RenderGeometry(m_renderer, sdlTexture, vertices, 5, kFan, 12);
        return;
    }
    SDL_RenderGeometry(m_renderer, sdlTexture, vertices, 4, kQuadIndices, 6);
}

bool SdlRenderer::drawStretchedWhole(SDL_Texture* drawn, const SDL_Rect& source, const SDL_FRect& destination,
                                     int flip, bool plain, Color4B color)
{
    // Stretched as in a whole frame, at the same fraction of a pixel, onto a scratch target; then copied as it is,
    // which clips exactly.
    const int x = int(destination.x), y = int(destination.y);
    const int w = int(std::ceil(destination.x + destination.w)) - x + 1;
    const int h = int(std::ceil(destination.y + destination.h)) - y + 1;
    if (w <= 0 || h <= 0)
        return false;
    if (!m_stretchScratch || m_stretchScratchWidth < w || m_stretchScratchHeight < h) {
        if (m_stretchScratch)
            SDL_DestroyTexture(m_stretchScratch);
        m_stretchScratchWidth = std::max(w, m_stretchScratchWidth);
        m_stretchScratchHeight = std::max(h, m_stretchScratchHeight);
        m_stretchScratch = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                             m_stretchScratchWidth, m_stretchScratchHeight);
        if (!m_stretchScratch)
            return false;
    }
    SDL_Texture* target = SDL_GetRenderTarget(m_renderer);
    if (SDL_SetRenderTarget(m_renderer, m_stretchScratch) != 0)
        return false;
    const SDL_Rect area{0, 0, w, h};
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
    SDL_RenderFillRect(m_renderer, &area);
    SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_NONE);
    const SDL_FRect local{destination.x - float(x), destination.y - float(y), destination.w, destination.h};
    SDL_RenderCopyExF(m_renderer, drawn, &source, &local, 0, nullptr, SDL_RendererFlip(flip));
    SDL_SetRenderTarget(m_renderer, target);
    SDL_SetRenderDrawBlendMode(m_renderer, toSdl(m_blend));
    applyClip();
    SDL_SetTextureBlendMode(m_stretchScratch, plain ? SDL_BLENDMODE_NONE : toSdl(m_blend));
    SDL_SetTextureColorMod(m_stretchScratch, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(m_stretchScratch, color.a);
    const SDL_Rect to{x, y, w, h};
    SDL_RenderCopy(m_renderer, m_stretchScratch, &area, &to);
    return true;
}

bool SdlRenderer::drawAroundOpaqueInterior(SDL_Texture* drawn, const SDL_Rect& source, const SDL_Rect& destination,
                                           const Image::Region& interior)
{
    // The part of the opaque rectangle that this piece of the texture shows.
    const int x0 = std::max(source.x, interior.x), y0 = std::max(source.y, interior.y);
    const int x1 = std::min(source.x + source.w, interior.x + interior.width);
    const int y1 = std::min(source.y + source.h, interior.y + interior.height);
    // Small pieces (cards in a window half the design's size) blend faster in one call than they copy in five.
    constexpr int64_t kLeastOpaquePixels = 1024;
    const int64_t opaque = x1 > x0 && y1 > y0 ? int64_t(x1 - x0) * (y1 - y0) : 0;
    if (opaque < kLeastOpaquePixels || opaque * 2 < int64_t(source.w) * source.h)
        return false;
    auto copy = [&](int x, int y, int w, int h) {
        if (w <= 0 || h <= 0)
            return;
        const SDL_Rect from{x, y, w, h};
        const SDL_Rect to{destination.x + (x - source.x), destination.y + (y - source.y), w, h};
        if (!outsideClip(to))
            SDL_RenderCopy(m_renderer, drawn, &from, &to);
    };
    SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_NONE);
    copy(x0, y0, x1 - x0, y1 - y0);
    SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_BLEND);
    copy(source.x, source.y, source.w, y0 - source.y);                  // above
    copy(source.x, y1, source.w, source.y + source.h - y1);             // below
    copy(source.x, y0, x0 - source.x, y1 - y0);                         // left
    copy(x1, y0, source.x + source.w - x1, y1 - y0);                    // right
    return true;
}

void SdlRenderer::drawSolid(const Vec2 corners[4], Color4B color)
{
    if (color.a == 0)
        return;
    if (m_noting) {
        Hasher h;
        h.add(2).add(color.r).add(color.g).add(color.b).add(color.a);
        for (int i = 0; i < 4; ++i)
            h.add(corners[i].x).add(corners[i].y);
        note(h.value, corners, 4);
        return;
    }
    clearIfPending();
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        toPixels(corners[i], vertices[i].position.x, vertices[i].position.y);
        vertices[i].color = toSdl(color);
        vertices[i].tex_coord = SDL_FPoint{0, 0};
    }
    SDL_FRect destination;
    int flip = 0;
    if (m_software && uprightRectangle(vertices, destination, flip)) {
        SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(m_renderer, &destination);
        return;
    }
    SDL_RenderGeometry(m_renderer, nullptr, vertices, 4, kQuadIndices, 6);
}

void SdlRenderer::drawTriangles(Texture* texture, const std::vector<Vertex>& vertices)
{
    if (vertices.size() < 3)
        return;
    if (m_noting) {
        Hasher h;
        h.add(3).add(texture ? texture->getId() : uint64_t(0));
        m_notePoints.clear();
        for (const Vertex& v : vertices) {
            h.add(v.position.x).add(v.position.y).add(v.texCoord.x).add(v.texCoord.y);
            h.add(v.color.r).add(v.color.g).add(v.color.b).add(v.color.a);
            m_notePoints.push_back(v.position);
        }
        note(h.value, m_notePoints.data(), m_notePoints.size());
        return;
    }
    clearIfPending();
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        sdlTexture = directTexture(*texture);
        if (!sdlTexture)
            return;
        SDL_SetTextureBlendMode(sdlTexture, toSdl(m_blend));
    }
    m_scratch.resize(vertices.size() - vertices.size() % 3);
    for (size_t i = 0; i < m_scratch.size(); ++i) {
        toPixels(vertices[i].position, m_scratch[i].position.x, m_scratch[i].position.y);
        m_scratch[i].color = toSdl(vertices[i].color);
        m_scratch[i].tex_coord = SDL_FPoint{vertices[i].texCoord.x, vertices[i].texCoord.y};
    }
    SDL_RenderGeometry(m_renderer, sdlTexture, m_scratch.data(), int(m_scratch.size()), nullptr, 0);
}

void SdlRenderer::pushClip(const Rect& worldRect)
{
    float x0, y0, x1, y1;
    toPixels({worldRect.minX(), worldRect.maxY()}, x0, y0);
    toPixels({worldRect.maxX(), worldRect.minY()}, x1, y1);
    PixelRect rect{int(std::floor(x0)), int(std::floor(y0)), 0, 0};
    rect.w = std::max(0, int(std::ceil(x1)) - rect.x);
    rect.h = std::max(0, int(std::ceil(y1)) - rect.y);
    m_clips.push_back(intersect(rect, m_clips.empty() ? viewportClip() : m_clips.back()));
    applyClip();
}

void SdlRenderer::pushOutputClip()
{
    m_clips.push_back(PixelRect{0, 0, m_outputWidth, m_outputHeight});
    applyClip();
}

void SdlRenderer::popClip()
{
    if (!m_clips.empty())
        m_clips.pop_back();
    applyClip();
}

void SdlRenderer::applyClip()
{
    if (m_clips.empty() && !hasBars() && !m_partial) {
        setSdlClip(nullptr);
        return;
    }
    // Nothing of the scene spills into the bars (cards flying in from off the table, say).
    PixelRect r = m_clips.empty() ? viewportClip() : m_clips.back();
    if (m_partial)
        r = intersect(r, m_dirty);
    // An empty SDL clip rectangle means "no clip": keep one pixel off-screen instead.
    SDL_Rect rect = r.w > 0 && r.h > 0 ? SDL_Rect{r.x, r.y, r.w, r.h} : SDL_Rect{-2, -2, 1, 1};
    setSdlClip(&rect);
}

void SdlRenderer::setSdlClip(const SDL_Rect* rect)
{
    SDL_RenderSetClipRect(m_renderer, rect);
    m_clipped = rect != nullptr;
    if (rect)
        m_clip = {rect->x, rect->y, rect->w, rect->h};
}

bool SdlRenderer::insideClip(const SDL_Rect& r) const
{
    return !m_clipped || (r.x >= m_clip.x && r.y >= m_clip.y && r.x + r.w <= m_clip.x + m_clip.w &&
                          r.y + r.h <= m_clip.y + m_clip.h);
}

bool SdlRenderer::outsideClip(const SDL_Rect& r) const
{
    return m_clipped && (r.x >= m_clip.x + m_clip.w || r.y >= m_clip.y + m_clip.h || r.x + r.w <= m_clip.x ||
                         r.y + r.h <= m_clip.y);
}

bool SdlRenderer::hasBars() const
{
    const PixelRect clip = viewportClip();
    return clip.w < m_outputWidth || clip.h < m_outputHeight;
}

void SdlRenderer::setFillsOutput(bool fills)
{
    if (fills == m_fillsOutput)
        return;
    m_fillsOutput = fills;
    applyClip();
}

SdlRenderer::PixelRect SdlRenderer::viewportClip() const
{
    // A scene that fills the surface reaches its sides; above and below a taller one stay bars.
    if (m_fillsOutput)
        return {0, m_viewport.y, m_outputWidth, m_viewport.height};
    return {m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height};
}

void SdlRenderer::setBlendMode(BlendMode mode)
{
    m_blend = mode;
    SDL_SetRenderDrawBlendMode(m_renderer, toSdl(mode));
}

} // namespace engine
