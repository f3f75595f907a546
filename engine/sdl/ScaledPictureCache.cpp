/*
 * Resamples picture regions into SDL textures of their drawn size and hands the same texture back
 * on later draws. When copyFor() finds no entry, scaledCopy() takes rows from PictureScaler,
 * mirrors them if asked, passes them to the opaque interior search and uploads them in bands. The
 * map owns the textures, and m_bytes has to follow it through insertion and removal. Keys hold
 * bare texture addresses, so the cache listens for dying textures to drop their entries in time.
 */
#include "engine/sdl/ScaledPictureCache.h"

#include "engine/Log.h"
#include "engine/OpaqueInteriorFinder.h"
#include "engine/sdl/PictureScaler.h"
#include "engine/sdl/SdlTextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <functional>

namespace engine {

namespace {
// Rows go to SDL this many at a time: the picture is never held whole on our side.
constexpr int kBandRows = 32;
} // namespace

size_t ScaledPictureCache::KeyHash::operator()(const Key& k) const
{
    // Multiplying before each xor makes the position of a value count, so a 10 x 20 region and a
    // 20 x 10 one normally hash apart.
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
    // Four bytes a pixel: a 1024 x 768 copy counts 3 MiB, so 32 of them just fit in 96 MiB and one
    // more empties the cache first. A single copy above the bound is still made.
    const size_t bytes = size_t(width) * size_t(height) * 4;
    if (m_bytes + bytes > kMaxBytes) {
        logf("scaled pictures passed %zu MiB: made again as drawn", kMaxBytes >> 20);
        clear();
    }
    // A file's pixels may have gone once its texture was made: they are read again for this.
    const Image* image = texture.getImage();
    SDL_Texture* copy = nullptr;
    Image::Region opaque;
    if (image)
        copy = scaledCopy(*image, x, y, w, h, width, height, flip, opaque);
    // Only a real copy adds to m_bytes and m_made; textureGone() likewise subtracts nothing for a
    // null one.
    if (copy) {
        m_bytes += bytes;
        if (std::find(m_made.begin(), m_made.end(), &texture) == m_made.end())
            m_made.push_back(&texture);
    }
    // A null copy is stored too, so a failure is not tried again at each draw but only after
    // clear() or once the entry is dropped.
    m_copies.emplace(key, Copy{copy, opaque});
    if (interior)
        *interior = opaque;
    return copy;
}

// Scales a band of rows at a time into a texture of the renderer, mirrored as asked, its opaque interior found
// on the way.
SDL_Texture* ScaledPictureCache::scaledCopy(const Image& image, int x, int y, int w, int h, int width, int height,
                                           int flip, Image::Region& opaque)
{
    SDL_Texture* copy = SdlTextureCache::create(m_renderer, width, height);
    if (!copy)
        return nullptr;
    const bool across = flip & SDL_FLIP_HORIZONTAL, upsideDown = flip & SDL_FLIP_VERTICAL;
    OpaqueInteriorFinder interior(width, height);
    std::vector<uint32_t> band(size_t(kBandRows) * size_t(width));
    int held = 0, top = 0; // rows in the band, and the texture row its first one goes to
    bool failed = false;
    auto flush = [&] {
        // Upside down, the band fills from its end: its rows are already in the texture's order.
        const uint32_t* first = band.data() + (upsideDown ? size_t(kBandRows - held) * size_t(width) : 0);
        const SDL_Rect rect{0, top, width, held};
        failed = failed || SDL_UpdateTexture(copy, &rect, first, width * 4) != 0;
        held = 0;
    };
    const bool made = PictureScaler::scaleRows(image, x, y, w, h, width, height, [&](int row, uint8_t* rgba) {
        // Whole 32-bit pixels swap places, leaving the byte order inside each intact. This comes
        // before addRow(), so the interior is found in the mirrored copy's coordinates.
        if (across)
            std::reverse(reinterpret_cast<uint32_t*>(rgba), reinterpret_cast<uint32_t*>(rgba) + width);
        const int at = upsideDown ? height - 1 - row : row;
        interior.addRow(at, rgba);
        // Rows arrive top first, so upside down they fill the band backwards. At height 40, rows 0
        // to 31 go to texture rows 39 to 8 and are uploaded with top 8; rows 32 to 39 then take
        // slots 31 to 24 and are uploaded from slot 24 with top 0.
        const int slot = upsideDown ? kBandRows - 1 - held : held;
        SdlTextureCache::toArgb(rgba, band.data() + size_t(slot) * size_t(width), width);
        top = upsideDown ? at : (held == 0 ? at : top);
        if (++held == kBandRows || row == height - 1)
            flush();
    });
    if (!made || failed) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    opaque = interior.result();
    return copy;
}

std::vector<Texture*> ScaledPictureCache::takeMadeBefore(const Texture* current)
{
    std::vector<Texture*> before;
    for (Texture* texture : m_made)
        if (texture != current)
            before.push_back(texture);
    // The current texture stays listed, so a later call can still hand it over.
    std::erase_if(m_made, [&](Texture* texture) { return texture != current; });
    return before;
}

void ScaledPictureCache::textureGone(Texture* texture)
{
    m_made.erase(std::remove(m_made.begin(), m_made.end(), texture), m_made.end());
    // A new texture could get the same address, and an entry left behind would then match it with
    // the old picture.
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
