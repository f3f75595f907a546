#pragma once
// A picture. A file's pixels are decoded on first use (layout needs only the size, read from the header);
// copies for drawing are made lazily, one per SDL renderer, so the window and the screenshot renderer can
// draw the same texture. Where one renderer draws everything (the window), the decoded pixels can be let go
// once copied, so each picture sits in memory once.
#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Ref.h"

#include <cstdint>

#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

// A backend keeping its own copy of textures (an SDL texture, a GL texture) hears when one dies.
class TextureListener {
public:
    virtual ~TextureListener() = default;
    virtual void textureGone(Texture* texture) = 0;
};

class Texture : public Ref {
public:
    // Reads a PNG or WebP file's size now and its pixels when first needed; null when it cannot be read.
    static RefPtr<Texture> createFromFile(const std::string& path);
    // Null when the image is empty.
    static RefPtr<Texture> createWithImage(Image image);
    // Takes ownership of the surface; null when surface is null.
    static RefPtr<Texture> createWithSurface(SDL_Surface* surface);
    ~Texture() override;

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(float(m_width), float(m_height)); }
    // The decoded pixels (decoding a file's now); null when the file no longer decodes.
    SDL_Surface* getSurface();
    bool isDecoded() const { return m_surface != nullptr; }
    // The decoded pixels as the engine's own image (decoding now); null when the source no longer decodes.
    const Image* getImage();
    // Unique for the life of the process, never reused: backends key their copies by it.
    uint64_t getId() const { return m_id; }
    static void addListener(TextureListener* listener);
    static void removeListener(TextureListener* listener);
    // Every pixel fully opaque (known once decoded): a plain copy draws it the same as blending.
    bool isOpaque() const { return m_opaque; }
    const std::string& getPath() const { return m_path; }
    // The asset name it was loaded by (set by the cache), else the path.
    const std::string& getName() const { return m_name.empty() ? m_path : m_name; }
    void setName(const std::string& name) { m_name = name; }

    // The copy for this renderer, made on first use; null when the renderer refuses it.
    SDL_Texture* textureFor(SDL_Renderer* renderer);
    // Drops every texture's copy for a renderer that is about to be destroyed.
    static void forgetRenderer(SDL_Renderer* renderer);
    // Whether a file's decoded pixels are freed once a renderer holds its copy (decoded again if another
    // renderer asks). Off by default: the headless screenshots make a fresh renderer every time.
    static void setReleasePixelsAfterUpload(bool release);

    // A PNG's or WebP's size from its first bytes; false when they are not one of those.
    static bool readImageSize(const unsigned char* bytes, size_t length, int& width, int& height);

private:
    Texture(int width, int height);
    explicit Texture(SDL_Surface* surface);
    void dropCopies();
    bool decode();
    void noteOpacity();

    SDL_Surface* m_surface = nullptr;
    Image m_image;
    uint64_t m_id = 0;
    int m_width = 0, m_height = 0;
    bool m_decodeFailed = false;
    bool m_opaque = false;
    std::string m_path;
    std::string m_name;
    struct Copy {
        SDL_Renderer* renderer;
        SDL_Texture* texture;
    };
    std::vector<Copy> m_copies;
};

} // namespace engine
