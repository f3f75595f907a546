#include "engine/Texture.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

namespace engine {

namespace {
// Live textures, so a dying renderer can take its copies back.
std::unordered_set<Texture*>& liveTextures()
{
    static std::unordered_set<Texture*> textures;
    return textures;
}

bool g_releasePixelsAfterUpload = false;
uint64_t g_nextTextureId = 1;

std::vector<TextureListener*>& listeners()
{
    // Never destroyed: textures held by other process-wide objects (the cache) die after it at exit.
    static auto* all = new std::vector<TextureListener*>;
    return *all;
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

// One pixel layout for everything keeps sampling and screenshots alike.
SDL_Surface* normalised(SDL_Surface* surface)
{
    if (!surface)
        return nullptr;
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
    return surface;
}

uint32_t bigEndian32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t littleEndian(const unsigned char* p, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}
} // namespace

bool Texture::readImageSize(const unsigned char* b, size_t length, int& width, int& height)
{
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (length >= 24 && std::memcmp(b, kPng, 8) == 0 && std::memcmp(b + 12, "IHDR", 4) == 0) {
        uint32_t w = bigEndian32(b + 16), h = bigEndian32(b + 20);
        if (w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15)
            return false;
        width = int(w);
        height = int(h);
        return true;
    }
    if (length < 30 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WEBP", 4) != 0)
        return false;
    if (std::memcmp(b + 12, "VP8 ", 4) == 0) {
        if (b[23] != 0x9d || b[24] != 0x01 || b[25] != 0x2a)
            return false;
        width = int(littleEndian(b + 26, 2) & 0x3fff);
        height = int(littleEndian(b + 28, 2) & 0x3fff);
    } else if (std::memcmp(b + 12, "VP8L", 4) == 0) {
        if (b[20] != 0x2f)
            return false;
        uint32_t bits = littleEndian(b + 21, 4);
        width = int(bits & 0x3fff) + 1;
        height = int((bits >> 14) & 0x3fff) + 1;
    } else if (std::memcmp(b + 12, "VP8X", 4) == 0) {
        width = int(littleEndian(b + 24, 3)) + 1;
        height = int(littleEndian(b + 27, 3)) + 1;
    } else {
        return false;
    }
    return width > 0 && height > 0;
}

Texture::Texture(int width, int height) : m_id(g_nextTextureId++), m_width(width), m_height(height)
{
    liveTextures().insert(this);
}

Texture::Texture(SDL_Surface* surface) : m_surface(surface), m_id(g_nextTextureId++), m_width(surface->w), m_height(surface->h)
{
    liveTextures().insert(this);
    noteOpacity();
}

void Texture::noteOpacity()
{
    m_opaque = false;
    if (!m_surface || SDL_LockSurface(m_surface) != 0)
        return;
    bool opaque = true;
    for (int y = 0; y < m_surface->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch);
        for (int x = 0; x < m_surface->w; ++x)
            if ((row[x] & 0xff000000u) != 0xff000000u) { // ARGB8888
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(m_surface);
    m_opaque = opaque;
}

Texture::~Texture()
{
    liveTextures().erase(this);
    for (TextureListener* listener : listeners())
        listener->textureGone(this);
    dropCopies();
    SDL_FreeSurface(m_surface);
}

void Texture::setReleasePixelsAfterUpload(bool release) { g_releasePixelsAfterUpload = release; }

RefPtr<Texture> Texture::createWithSurface(SDL_Surface* surface)
{
    surface = normalised(surface);
    if (!surface)
        return nullptr;
    return RefPtr<Texture>(new Texture(surface));
}

namespace {
// Through the file layer, so that pictures may come from the host's package as well as from folders.
SDL_Surface* loadSurface(const std::string& path)
{
    std::optional<std::string> bytes = FileUtils::getInstance().getStringFromFile(path);
    if (!bytes)
        return nullptr;
    return IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
}
} // namespace

RefPtr<Texture> Texture::createFromFile(const std::string& path)
{
    std::optional<std::string> bytes = FileUtils::getInstance().getStringFromFile(path);
    if (!bytes)
        return nullptr;
    const auto* header = reinterpret_cast<const unsigned char*>(bytes->data());
    const size_t length = std::min<size_t>(bytes->size(), 32);
    int width = 0, height = 0;
    if (readImageSize(header, length, width, height)) {
        RefPtr<Texture> texture(new Texture(width, height));
        texture->m_path = path;
        return texture;
    }
    // Another format, or a header we do not know: decode now.
    initImageDecoders();
    RefPtr<Texture> texture = createWithSurface(
        IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1));
    if (texture)
        texture->m_path = path;
    return texture;
}

bool Texture::decode()
{
    if (m_surface)
        return true;
    if (m_decodeFailed || m_path.empty())
        return false;
    initImageDecoders();
    m_surface = normalised(loadSurface(m_path));
    if (!m_surface) {
        m_decodeFailed = true;
        logf("missing picture %s (%s)", getName().c_str(), IMG_GetError());
        return false;
    }
    noteOpacity();
    if (m_surface->w != m_width || m_surface->h != m_height)
        logf("picture %s is %d x %d, its header said %d x %d", getName().c_str(), m_surface->w, m_surface->h, m_width,
             m_height);
    return true;
}

void Texture::addListener(TextureListener* listener) { listeners().push_back(listener); }

void Texture::removeListener(TextureListener* listener)
{
    auto& all = listeners();
    all.erase(std::remove(all.begin(), all.end(), listener), all.end());
}

RefPtr<Texture> Texture::createWithImage(Image image)
{
    if (image.empty())
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width(), image.height(), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return nullptr;
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* from = image.row(y);
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < image.width(); ++x, from += 4)
            to[x] = uint32_t(from[3]) << 24 | uint32_t(from[0]) << 16 | uint32_t(from[1]) << 8 | from[2];
    }
    return createWithSurface(surface);
}

const Image* Texture::getImage()
{
    if (!m_image.empty())
        return &m_image;
    if (!decode())
        return nullptr;
    Image image(m_surface->w, m_surface->h);
    if (SDL_LockSurface(m_surface) != 0)
        return nullptr;
    for (int y = 0; y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch);
        uint8_t* to = image.row(y);
        for (int x = 0; x < image.width(); ++x, to += 4) {
            const uint32_t argb = from[x];
            to[0] = uint8_t(argb >> 16);
            to[1] = uint8_t(argb >> 8);
            to[2] = uint8_t(argb);
            to[3] = uint8_t(argb >> 24);
        }
    }
    SDL_UnlockSurface(m_surface);
    m_image = std::move(image);
    return &m_image;
}

SDL_Surface* Texture::getSurface()
{
    decode();
    return m_surface;
}

SDL_Texture* Texture::textureFor(SDL_Renderer* renderer)
{
    for (auto& copy : m_copies)
        if (copy.renderer == renderer)
            return copy.texture;
    SDL_Texture* texture = decode() ? SDL_CreateTextureFromSurface(renderer, m_surface) : nullptr;
    if (!texture) {
        // Remembered as a null copy, so a picture the renderer refuses is reported once, not every frame.
        if (m_surface)
            logf("texture upload failed for %s (%d x %d): %s", getName().c_str(), m_width, m_height, SDL_GetError());
        m_copies.push_back({renderer, nullptr});
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    m_copies.push_back({renderer, texture});
    // A file's pixels can be read again; a drawn text's cannot, so those stay.
    if (g_releasePixelsAfterUpload && !m_path.empty()) {
        SDL_FreeSurface(m_surface);
        m_surface = nullptr;
    }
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
