#pragma once
// A picture. A file's pixels are decoded on first use (layout needs only the size, read from the header);
// backends make their own copies for drawing (SDL textures, GL textures) keyed by the texture and drop them
// when it dies. Where one backend draws everything (the window), the decoded pixels can be let go once copied,
// so each picture sits in memory once.
#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Ref.h"

#include <cstdint>
#include <string>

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
    // Reads a PNG or WebP file (through FileUtils, so assets can come from the host) and its size now, its
    // pixels when first needed; null when it cannot be read, is neither, or claims too large a picture.
    static RefPtr<Texture> createFromFile(const std::string& path);
    // Null when the image is empty.
    static RefPtr<Texture> createWithImage(Image image);
    ~Texture() override;

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(float(m_width), float(m_height)); }
    bool isDecoded() const { return !m_image.empty(); }
    // The decoded pixels as the engine's own image (decoding now); null when the source no longer decodes.
    const Image* getImage();
    // A backend has its own copy now: a file's pixels go if setReleasePixelsAfterUpload asked for it (they are
    // read again should another backend ask); a drawn text's stay, having no file.
    void pixelsUploaded();
    // Unique for the life of the process, never reused: backends key their copies by it.
    uint64_t getId() const { return m_id; }
    static void addListener(TextureListener* listener);
    static void removeListener(TextureListener* listener);
    // Every pixel fully opaque (known once decoded): a plain copy draws it the same as blending.
    bool isOpaque() const { return m_opaque; }
    // The opaque rectangle inside it (Image::opaqueInterior), known once decoded.
    const Image::Region& opaqueInterior() const { return m_opaqueInterior; }
    const std::string& getPath() const { return m_path; }
    // The asset name it was loaded by (set by the cache), else the path.
    const std::string& getName() const { return m_name.empty() ? m_path : m_name; }
    void setName(const std::string& name) { m_name = name; }

    // Whether a file's decoded pixels are freed once a backend holds its copy. Off by default: the headless
    // screenshots make a fresh renderer every time.
    static void setReleasePixelsAfterUpload(bool release);

    // A PNG's or WebP's size from its first bytes; false when they are not one of those.
    static bool readImageSize(const unsigned char* bytes, size_t length, int& width, int& height);

private:
    Texture(int width, int height);
    bool decode();

    Image m_image;
    std::string m_encoded; // a file's bytes, kept from the size check until the first decode
    uint64_t m_id = 0;
    int m_width = 0, m_height = 0;
    bool m_decodeFailed = false;
    bool m_opaque = false;
    Image::Region m_opaqueInterior;
    std::string m_path;
    std::string m_name;
};

} // namespace engine
