#include "engine/sdl/ScaledPictureCache.h"

#include "engine/Log.h"
#include "engine/sdl/PictureScaler.h"
#include "engine/sdl/SdlTextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <functional>

namespace engine {

namespace {

// Mirrors the pixels in place: across for SDL_FLIP_HORIZONTAL, upside down for SDL_FLIP_VERTICAL.
void mirror(Image& image, int flip)
{
    const int w = image.width(), h = image.height();
    if (flip & SDL_FLIP_HORIZONTAL)
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image.row(y));
            std::reverse(row, row + w);
        }
    if (flip & SDL_FLIP_VERTICAL)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(image.row(y), image.row(y) + size_t(w) * 4, image.row(h - 1 - y));
}

} // namespace

size_t ScaledPictureCache::KeyHash::operator()(const Key& k) const
{
    size_t h = std::hash<const void*>()(k.texture);
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height, k.flip})
        h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

ScaledPictureCache::ScaledPictureCache(SDL_Renderer* renderer) : m_renderer(renderer) { Texture::addListener(this); }

ScaledPictureCache::~ScaledPictureCache()
{
    Texture::removeListener(this);
    clear();
}

void ScaledPictureCache::clear()
{
    for (auto& [key, copy] : m_copies)
        if (copy.texture)
            SDL_DestroyTexture(copy.texture);
    m_copies.clear();
    m_bytes = 0;
}

void ScaledPictureCache::setScale(float pixelsPerUnit)
{
    if (pixelsPerUnit == m_scale)
        return;
    clear();
    m_scale = pixelsPerUnit;
}

SDL_Texture* ScaledPictureCache::copyFor(Texture& texture, int x, int y, int w, int h, int width, int height,
                                         Image::Region* interior, int flip)
{
    const Key key{&texture, x, y, w, h, width, height, flip};
    auto found = m_copies.find(key);
    if (found != m_copies.end()) {
        if (interior)
            *interior = found->second.interior;
        return found->second.texture;
    }
    const size_t bytes = size_t(width) * size_t(height) * 4;
    if (m_bytes + bytes > kMaxBytes) {
        logf("scaled pictures passed %zu MiB: made again as drawn", kMaxBytes >> 20);
        clear();
    }
    // A file's pixels may have gone once its texture was made: they are read again for this.
    const Image* image = texture.getImage();
    SDL_Texture* copy = nullptr;
    Image::Region opaque;
    if (image) {
        Image scaled = PictureScaler::scaled(*image, x, y, w, h, width, height);
        if (!scaled.empty()) {
            mirror(scaled, flip);
            opaque = scaled.opaqueInterior();
            copy = SdlTextureCache::uploadSpent(m_renderer, scaled);
        }
    }
    if (copy) {
        m_bytes += bytes;
        if (std::find(m_made.begin(), m_made.end(), &texture) == m_made.end())
            m_made.push_back(&texture);
    }
    m_copies.emplace(key, Copy{copy, opaque});
    if (interior)
        *interior = opaque;
    return copy;
}

void ScaledPictureCache::textureGone(Texture* texture)
{
    m_made.erase(std::remove(m_made.begin(), m_made.end(), texture), m_made.end());
    for (auto it = m_copies.begin(); it != m_copies.end();) {
        if (it->first.texture != texture) {
            ++it;
            continue;
        }
        if (it->second.texture) {
            SDL_DestroyTexture(it->second.texture);
            m_bytes -= size_t(it->first.width) * size_t(it->first.height) * 4;
        }
        it = m_copies.erase(it);
    }
}

} // namespace engine
