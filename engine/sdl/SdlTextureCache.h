#pragma once
// One SDL renderer's copies of the engine's textures, made from their pixels on first use and destroyed when
// the texture dies or the cache goes (before its renderer).
#include "engine/Texture.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlTextureCache : public TextureListener {
public:
    // The renderer is not owned; destroy this before it.
    explicit SdlTextureCache(SDL_Renderer* renderer);
    ~SdlTextureCache() override;
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // The copy, made now if there is none; null when the texture does not decode or the renderer refuses it
    // (reported once, not every frame).
    SDL_Texture* textureFor(Texture& texture);
    size_t size() const { return m_copies.size(); }

    void textureGone(Texture* texture) override;

    // A texture of this renderer holding the image's pixels (null when the renderer refuses it); scratch holds
    // them on their way.
    static SDL_Texture* upload(SDL_Renderer* renderer, const Image& image, std::vector<uint32_t>& scratch);
    // An empty texture of this renderer to fill in bands (SDL_UpdateTexture), blended and smoothly scaled as
    // every copy is; null when the renderer refuses it.
    static SDL_Texture* create(SDL_Renderer* renderer, int width, int height);
    // RGBA bytes to the ARGB words in native order that SDL's renderers keep their textures in.
    static void toArgb(const uint8_t* rgba, uint32_t* argb, int count);

private:
    SDL_Renderer* m_renderer;
    std::unordered_map<const Texture*, SDL_Texture*> m_copies; // null: refused
    std::vector<uint32_t> m_scratch;                             // pixels on their way to SDL
    static constexpr size_t kKeptScratch = 512 * 1024;
};

} // namespace engine
