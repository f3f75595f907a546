/*
 * Holds a picture as encoded bytes, decoded pixels or neither, and moves between them on demand.
 * createFromFile() parses just the header for the size and keeps the bytes; getImage() decodes
 * them on first use through decode(). pixelsUploaded() may drop the pixels of a file texture
 * again, after which decode() rereads the path. Textures made from an Image have no path and keep
 * their pixels. Listeners shared by all textures hear of each one's destruction.
 */
#include "engine/Texture.h"

#include "engine/FileUtils.h"
#include "engine/ImageDecoder.h"
#include "engine/Log.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace engine {

namespace {
bool g_releasePixelsAfterUpload = false;
// Ids only count up, so the id of a destroyed texture is not given to a new one.
uint64_t g_nextTextureId = 1;

// Never destroyed: textures held by statics die at exit, after any ordinary static list would be gone.
std::vector<TextureListener*>& listeners()
{
    static auto* all = new std::vector<TextureListener*>();
    return *all;
}
} // namespace

bool Texture::readImageSize(const unsigned char* bytes, size_t length, int& width, int& height)
{
    return ImageDecoder::readSize(std::string_view(reinterpret_cast<const char*>(bytes), length), width, height);
}

Texture::Texture(int width, int height) : m_id(g_nextTextureId++), m_width(width), m_height(height) {}

Texture::~Texture()
{
    // A copy of the list: a listener may remove itself while hearing of the last texture it held.
    const std::vector<TextureListener*> all = listeners();
    for (TextureListener* listener : all)
        listener->textureGone(this);
}

void Texture::setReleasePixelsAfterUpload(bool release) { g_releasePixelsAfterUpload = release; }

RefPtr<Texture> Texture::createFromFile(const std::string& path)
{
    std::optional<std::string> bytes = FileUtils::getInstance().getStringFromFile(path);
    if (!bytes)
        return nullptr;
    int width = 0, height = 0;
    if (!ImageDecoder::readSize(*bytes, width, height)) {
        logf("picture %s is not a PNG or WebP picture", path.c_str());
        return nullptr;
    }
    // Checked on the header's claim, before any pixel is decoded.
    if (!ImageDecoder::sizeAllowed(width, height)) {
        logf("picture %s claims %d x %d pixels: refused", path.c_str(), width, height);
        return nullptr;
    }
    RefPtr<Texture> texture(new Texture(width, height));
    texture->m_path = path;
    texture->m_encoded = std::move(*bytes);
    return texture;
}

RefPtr<Texture> Texture::createWithImage(Image image)
{
    if (image.empty())
        return nullptr;
    RefPtr<Texture> texture(new Texture(image.width(), image.height()));
    // Opacity is read before the image is moved away below.
    texture->m_opaque = image.isOpaque();
    texture->m_opaqueInterior = image.opaqueInterior();
    texture->m_image = std::move(image);
    return texture;
}

bool Texture::decode()
{
    if (!m_image.empty())
        return true;
    // A failure is remembered, so a broken picture is decoded and logged once, not at each
    // request.
    if (m_decodeFailed || m_path.empty())
        return false;
    if (m_encoded.empty()) {
        // Let go after an upload and wanted again: read once more.
        std::optional<std::string> bytes = FileUtils::getInstance().getStringFromFile(m_path);
        if (bytes)
            m_encoded = std::move(*bytes);
    }
    Image image = ImageDecoder::decode(m_encoded, getName().c_str());
    // The bytes go whether or not decoding worked; shrink_to_fit asks for the memory back, which
    // clear() alone keeps.
    m_encoded.clear();
    m_encoded.shrink_to_fit();
    if (image.empty()) {
        m_decodeFailed = true;
        logf("missing picture %s", getName().c_str());
        return false;
    }
    if (image.width() != m_width || image.height() != m_height) {
        // The header was the whole check until now; the layout keeps the size it was given.
        logf("picture %s is %d x %d, its header said %d x %d", getName().c_str(), image.width(), image.height(),
             m_width, m_height);
    }
    m_opaque = image.isOpaque();
    m_opaqueInterior = image.opaqueInterior();
    m_image = std::move(image);
    return true;
}

const Image* Texture::getImage() { return decode() ? &m_image : nullptr; }

void Texture::pixelsUploaded()
{
    // A texture without a path could not be decoded again, so it keeps its pixels.
    if (g_releasePixelsAfterUpload && !m_path.empty())
        m_image = Image();
}

void Texture::addListener(TextureListener* listener)
{
    auto& all = listeners();
    // Adding a listener twice keeps one entry, so it is told once per texture.
    if (std::find(all.begin(), all.end(), listener) == all.end())
        all.push_back(listener);
}

void Texture::removeListener(TextureListener* listener)
{
    auto& all = listeners();
    all.erase(std::remove(all.begin(), all.end(), listener), all.end());
}

} // namespace engine
