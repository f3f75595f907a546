/*
 * Turns a texture's pixels into an SDL texture on first request and hands out that same copy
 * afterwards. textureFor looks in m_copies and, on a miss, has upload fill a texture from create
 * with words converted by toArgb. The cache listens to Texture, so textureGone drops an entry
 * along with its texture.
 */
#include "engine/sdl/SdlTextureCache.h"

#include "engine/Log.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace engine {

// ARGB in native order is what SDL's renderers keep their textures in, so nothing converts them again.
SDL_Texture* SdlTextureCache::upload(SDL_Renderer* renderer, const Image& image, std::vector<uint32_t>& argb)
{
    SDL_Texture* texture = create(renderer, image.width(), image.height());
    if (!texture)
        return nullptr;
    const size_t count = size_t(image.width()) * size_t(image.height());
    // The buffer only grows here, so it may hold more words than this picture; those past count
    // are left over and not read.
    if (argb.size() < count)
        argb.resize(count);
    for (int y = 0; y < image.height(); ++y)
        toArgb(image.row(y), argb.data() + size_t(y) * size_t(image.width()), image.width());
    if (SDL_UpdateTexture(texture, nullptr, argb.data(), image.width() * 4) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

SDL_Texture* SdlTextureCache::create(SDL_Renderer* renderer, int width, int height)
{
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture)
        return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

void SdlTextureCache::toArgb(const uint8_t* p, uint32_t* argb, int count)
{
    // Shifts build the word's value, so byte order does not matter: bytes 11 22 33 FF (hex) become
    // 0xFF112233.
    for (int x = 0; x < count; ++x, p += 4)
        argb[x] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer) : m_renderer(renderer) { Texture::addListener(this); }

SdlTextureCache::~SdlTextureCache()
{
    Texture::removeListener(this);
    for (auto& [texture, copy] : m_copies)
        if (copy)
            SDL_DestroyTexture(copy);
}

SDL_Texture* SdlTextureCache::textureFor(Texture& texture)
{
    auto found = m_copies.find(&texture);
    // A null found here is an earlier failure, returned without trying or logging again.
    if (found != m_copies.end())
        return found->second;
    const Image* image = texture.getImage();
    SDL_Texture* copy = image ? upload(m_renderer, *image, m_scratch) : nullptr;
    if (image && !copy)
        logf("texture upload failed for %s (%d x %d): %s", texture.getName().c_str(), image->width(),
             image->height(), SDL_GetError());
    m_copies.emplace(&texture, copy);
    // Reported only on success, as the texture may then release its pixels; image is not read
    // after this.
    if (copy)
        texture.pixelsUploaded();
    // Kept for the next upload only while small: one full-screen picture must not stay resident for it.
    if (m_scratch.size() > kKeptScratch)
        std::vector<uint32_t>().swap(m_scratch);
    return copy;
}

void SdlTextureCache::textureGone(Texture* texture)
{
    auto found = m_copies.find(texture);
    if (found == m_copies.end())
        return;
    if (found->second)
        SDL_DestroyTexture(found->second);
    // Null entries go too, or a new texture at the same address would inherit the old result.
    m_copies.erase(found);
}

} // namespace engine
