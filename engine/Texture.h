#pragma once
// A decoded picture. The pixels stay in memory (headless runs need real sizes); GPU copies are made lazily,
// one per SDL renderer, so the window and the screenshot renderer can draw the same texture.
#include "engine/Geometry.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture : public Ref {
public:
    // Decodes a PNG or WebP file; null when it cannot be read.
    static RefPtr<Texture> createFromFile(const std::string& path);
    // Takes ownership of the surface; null when surface is null.
    static RefPtr<Texture> createWithSurface(SDL_Surface* surface);
    ~Texture() override;

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(float(m_width), float(m_height)); }
    SDL_Surface* getSurface() const { return m_surface; }
    const std::string& getPath() const { return m_path; }
    // The asset name it was loaded by (set by the cache), else the path.
    const std::string& getName() const { return m_name.empty() ? m_path : m_name; }
    void setName(const std::string& name) { m_name = name; }

    // The copy for this renderer, made on first use; null when the renderer refuses it.
    SDL_Texture* textureFor(SDL_Renderer* renderer);
    // Drops every texture's copy for a renderer that is about to be destroyed.
    static void forgetRenderer(SDL_Renderer* renderer);

private:
    explicit Texture(SDL_Surface* surface);
    void dropCopies();

    SDL_Surface* m_surface = nullptr;
    int m_width = 0, m_height = 0;
    std::string m_path;
    std::string m_name;
    struct Copy {
        SDL_Renderer* renderer;
        SDL_Texture* texture;
    };
    std::vector<Copy> m_copies;
};

} // namespace engine
