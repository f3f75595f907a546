#include "engine/Texture.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <unordered_set>

namespace engine {

namespace {
// Live textures, so a dying renderer can take its copies back.
std::unordered_set<Texture*>& liveTextures()
{
    static std::unordered_set<Texture*> textures;
    return textures;
}

void initImageDecoders()
{
    static bool done = false;
    if (!done) {
        done = true;
        int wanted = IMG_INIT_PNG | IMG_INIT_WEBP;
        if ((IMG_Init(wanted) & wanted) != wanted)
            logf("picture decoders: %s", IMG_GetError());
    }
}
} // namespace

Texture::Texture(SDL_Surface* surface) : m_surface(surface), m_width(surface->w), m_height(surface->h)
{
    liveTextures().insert(this);
}

Texture::~Texture()
{
    liveTextures().erase(this);
    dropCopies();
    SDL_FreeSurface(m_surface);
}

RefPtr<Texture> Texture::createWithSurface(SDL_Surface* surface)
{
    if (!surface)
        return nullptr;
    // One pixel layout for everything keeps sampling and screenshots alike.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) {
            logf("picture conversion failed: %s", SDL_GetError());
            return nullptr;
        }
        surface = converted;
    }
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    return RefPtr<Texture>(new Texture(surface));
}

RefPtr<Texture> Texture::createFromFile(const std::string& path)
{
    initImageDecoders();
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface)
        return nullptr;
    RefPtr<Texture> texture = createWithSurface(surface);
    if (texture)
        texture->m_path = path;
    return texture;
}

SDL_Texture* Texture::textureFor(SDL_Renderer* renderer)
{
    for (auto& copy : m_copies)
        if (copy.renderer == renderer)
            return copy.texture;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, m_surface);
    if (!texture) {
        // Remembered as a null copy, so a picture the renderer refuses is reported once, not every frame.
        logf("texture upload failed for %s (%d x %d): %s", getName().c_str(), m_width, m_height, SDL_GetError());
        m_copies.push_back({renderer, nullptr});
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    m_copies.push_back({renderer, texture});
    return texture;
}

void Texture::dropCopies()
{
    for (auto& copy : m_copies)
        if (copy.texture)
            SDL_DestroyTexture(copy.texture);
    m_copies.clear();
}

void Texture::forgetRenderer(SDL_Renderer* renderer)
{
    for (Texture* texture : liveTextures()) {
        auto& copies = texture->m_copies;
        for (auto it = copies.begin(); it != copies.end();) {
            if (it->renderer == renderer) {
                if (it->texture)
                    SDL_DestroyTexture(it->texture);
                it = copies.erase(it);
            } else {
                ++it;
            }
        }
    }
}

} // namespace engine
