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
    // The same for a picture that is not needed afterwards: its own pixels are put in SDL's order, so no
    // second picture's worth of memory is taken on the way.
    static SDL_Texture* uploadSpent(SDL_Renderer* renderer, Image& image);

private:
    SDL_Renderer* m_renderer;
    std::unordered_map<const Texture*, SDL_Texture*> m_copies; // null: refused
    std::vector<uint32_t> m_scratch;                             // pixels on their way to SDL
    static constexpr size_t kKeptScratch = 512 * 1024;
};

} // namespace engine
