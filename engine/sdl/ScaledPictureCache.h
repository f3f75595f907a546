#pragma once
// One SDL renderer's copies of pictures already resampled to the size they are drawn at, so that a window
// which scales the design draws each of them as a plain copy. Made on first use at a scale, all dropped when
// the scale changes, and a picture's copies when it dies.
#include "engine/Texture.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class ScaledPictureCache : public TextureListener {
public:
    // The renderer is not owned; destroy this before it.
    explicit ScaledPictureCache(SDL_Renderer* renderer);
    ~ScaledPictureCache() override;
    ScaledPictureCache(const ScaledPictureCache&) = delete;
    ScaledPictureCache& operator=(const ScaledPictureCache&) = delete;

    // Drops every copy when the scale is not the one they were made for.
    void setScale(float pixelsPerUnit);
    // The texture's region (in its pixels) at width x height, made now if there is none; null when it cannot
    // be made (the caller then stretches the picture as it draws). `interior`, when given, gets the copy's own
    // opaque rectangle (Image::opaqueInterior). `flip` (SDL_RendererFlip bits) mirrors the copy: SDL's software
    // renderer mirrors a stretched picture through scratch copies of its drawn size, made and zeroed each draw.
    SDL_Texture* copyFor(Texture& texture, int x, int y, int w, int h, int width, int height,
                         Image::Region* interior = nullptr, int flip = 0);
    size_t size() const { return m_copies.size(); }
    // The textures copies were made for since the last call (their own pixels are the caller's to let go).
    std::vector<Texture*> takeMadeThisFrame() { return std::move(m_made); }
    // The same, but for `current`: the pictures whose copies were made before it.
    std::vector<Texture*> takeMadeBefore(const Texture* current);
    // Pixel memory the copies take.
    size_t bytes() const { return m_bytes; }
    void clear();

    void textureGone(Texture* texture) override;

private:
    struct Key {
        const Texture* texture;
        int x, y, w, h, width, height, flip;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    SDL_Texture* scaledCopy(const Image& image, int x, int y, int w, int h, int width, int height, int flip,
                            Image::Region& opaque);

    // Beyond this the copies are all dropped and made again as they are drawn: a bound, never reached by a table.
    static constexpr size_t kMaxBytes = size_t(96) << 20;

    SDL_Renderer* m_renderer;
    float m_scale = 0;
    size_t m_bytes = 0;
    struct Copy {
        SDL_Texture* texture = nullptr; // null: could not be made
        Image::Region interior;
    };
    std::unordered_map<Key, Copy, KeyHash> m_copies;
    std::vector<Texture*> m_made;
};

} // namespace engine
