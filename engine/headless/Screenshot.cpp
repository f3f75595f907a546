/*
 * Renders a node tree in software onto an SDL surface and turns pictures into PNG files with zlib
 * alone. draw() fills the surface; image(), pixel() and savePng() read it afterwards. For a file,
 * encodePng() lays the pixels out as RGBA rows, deflateInParallel() compresses them, putChunk()
 * frames the result and writePng() puts it on disk. An encoding failure travels as an empty byte
 * vector, which writePng() turns into false. saveNode() keeps one instance between calls and
 * rebuilds it when the surface size changes.
 */
#include "engine/headless/Screenshot.h"

#include "engine/Director.h"
#include "engine/ForkJoin.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace engine {

// Either SDL step can fail; m_renderer then stays null, which makes isValid() false and draw() do
// nothing.
Screenshot::Screenshot(int width, int height)
{
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m_surface) {
        logf("screenshot surface: %s", SDL_GetError());
        return;
    }
    m_sdlRenderer = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_sdlRenderer) {
        logf("screenshot renderer: %s", SDL_GetError());
        return;
    }
    m_renderer = std::make_unique<SdlRenderer>(m_sdlRenderer);
}

Screenshot::~Screenshot()
{
    m_renderer.reset(); // gives the textures' copies back before the renderer goes
    if (m_sdlRenderer)
        SDL_DestroyRenderer(m_sdlRenderer);
    if (m_surface)
        SDL_FreeSurface(m_surface);
}

void Screenshot::draw(Node& root, Color4B clearColor)
{
    if (!m_renderer)
        return;
    m_renderer->beginFrame(clearColor);
    const auto* scene = dynamic_cast<const Scene*>(&root);
    // Set on every draw, as the renderer is kept between calls: for a root that is no Scene the
    // cast gives null, so filling is off and the steady scale is 1.
    m_renderer->setFillsOutput(scene && scene->fillsSurface());
    // The running scene is shown as the window shows it, bars and all.
    if (scene && scene == Director::getInstance().getRunningScene())
        m_renderer->drawSceneBars();
    m_renderer->setSteadyScale(scene ? scene->steadyScale() : 1);
    root.visit(*m_renderer, AffineTransform::identity(), 255, Color3B::WHITE);
    m_renderer->present();
}

Color4B Screenshot::pixel(int x, int y) const
{
    if (!m_surface || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h)
        return Color4B(0, 0, 0, 0);
    // pitch is the row length in bytes and may exceed width * 4, so the row is found in bytes
    // before indexing whole 32-bit pixels.
    auto* row = static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch;
    uint32_t value = reinterpret_cast<const uint32_t*>(row)[x];
    uint8_t r, g, b, a;
    SDL_GetRGBA(value, m_surface->format, &r, &g, &b, &a);
    return Color4B(r, g, b, a);
}

namespace {
// Takes the top byte first, the order PNG and zlib use: 480 is 0x000001E0 and goes out as 00 00 01
// E0.
void putBigEndian(std::vector<unsigned char>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// The length field counts the data alone, while the CRC covers type and data; start therefore
// marks the spot just after the length.
void putChunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data, size_t length)
{
    putBigEndian(out, uint32_t(length));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + length);
    putBigEndian(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}
// One zlib stream deflated in slices on several threads: each slice is a raw deflate stream ending on a byte
// boundary (a sync flush), the last one closing the stream, so their concatenation is one valid stream.
// At the fastest level this machine's zlib still needs ~13 ns a byte, and a screenshot is 1.5 MB.
std::vector<unsigned char> deflateInParallel(const std::vector<unsigned char>& raw)
{
    constexpr size_t kSlices = 4;
    std::vector<std::vector<unsigned char>> slices(kSlices);
    // One byte a slice: a vector<bool> packs the threads' answers into one shared byte.
    std::vector<unsigned char> ok(kSlices, 0);
    // Rounded up so that four slices cover the whole input; the clamping in pack shortens the
    // tail. 10 bytes give a size of 3 and slices of 3, 3, 3 and 1; 5 bytes give 2, 2, 1 and an
    // empty last one, which still has to close the stream.
    size_t sliceSize = (raw.size() + kSlices - 1) / kSlices;
    auto pack = [&](size_t i) {
        size_t begin = std::min(raw.size(), i * sliceSize), end = std::min(raw.size(), begin + sliceSize);
        z_stream stream{};
        // Negative window bits ask for raw deflate without header or checksum, as both are added
        // once around the joined slices. A failed init returns with ok[i] still 0.
        if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return;
        std::vector<unsigned char>& out = slices[i];
        // The whole slice goes through one deflate() call, so the buffer must hold all its output;
        // the extra 16 bytes leave room for the empty block a sync flush adds.
        out.resize(deflateBound(&stream, uLong(end - begin)) + 16);
        stream.next_in = const_cast<unsigned char*>(raw.data() + begin);
        stream.avail_in = uInt(end - begin);
        stream.next_out = out.data();
        stream.avail_out = uInt(out.size());
        bool last = i + 1 == kSlices;
        int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        // Only the last slice may end the stream; the others count as good when all their input
        // was taken.
        ok[i] = last ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0;
        out.resize(stream.total_out);
        deflateEnd(&stream);
    };
    // Each call writes only slices[i] and ok[i], so no lock is needed; the results are joined
    // below in index order, whichever finished first.
    forkJoin(kSlices, pack);
    std::vector<unsigned char> stream = {0x78, 0x01}; // deflate, 32 KiB window, fastest level
    for (size_t i = 0; i < kSlices; ++i) {
        if (!ok[i])
            return {};
        stream.insert(stream.end(), slices[i].begin(), slices[i].end());
    }
    // The zlib trailer is the Adler-32 of the whole uncompressed input, not of the slices.
    putBigEndian(stream, uint32_t(adler32(adler32(0, nullptr, 0), raw.data(), uInt(raw.size()))));
    return stream;
}
} // namespace

Image Screenshot::image() const
{
    if (!m_surface || SDL_LockSurface(m_surface) != 0)
        return Image();
    Image image(m_surface->w, m_surface->h);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch);
        uint8_t* out = image.row(y);
        for (int x = 0; x < image.width(); ++x, out += 4)
            SDL_GetRGBA(row[x], m_surface->format, out, out + 1, out + 2, out + 3);
    }
    SDL_UnlockSurface(m_surface);
    return image;
}

std::vector<unsigned char> Screenshot::encodePng(SDL_Surface* surface)
{
    if (!surface || SDL_LockSurface(surface) != 0)
        return {};
    Image image(surface->w, surface->h);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        uint8_t* out = image.row(y);
        // The format the constructor asks for is unpacked by shifts, sparing a call per pixel:
        // 0x80FF4020 becomes FF, 40, 20, 80 in RGBA order.
        if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
            for (int x = 0; x < image.width(); ++x, out += 4) {
                const uint32_t p = row[x];
                out[0] = uint8_t(p >> 16);
                out[1] = uint8_t(p >> 8);
                out[2] = uint8_t(p);
                out[3] = uint8_t(p >> 24);
            }
        } else {
            for (int x = 0; x < image.width(); ++x, out += 4)
                SDL_GetRGBA(row[x], surface->format, out, out + 1, out + 2, out + 3);
        }
    }
    SDL_UnlockSurface(surface);
    return encodePng(image);
}

std::vector<unsigned char> Screenshot::encodePng(const Image& image)
{
    std::vector<unsigned char> png;
    if (image.empty())
        return png;
    const int w = image.width(), h = image.height();
    // Rows of RGBA, each after its filter byte (none). Screenshots are read by tests and people, not shipped:
    // speed beats size here.
    std::vector<unsigned char> raw(size_t(h) * (1 + image.stride()));
    unsigned char* out = raw.data();
    for (int y = 0; y < h; ++y) {
        *out++ = 0;
        std::copy(image.row(y), image.row(y) + image.stride(), out);
        out += image.stride();
    }
    std::vector<unsigned char> packed = deflateInParallel(raw);
    if (packed.empty())
        return png;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    png.assign(kSignature, kSignature + 8);
    std::vector<unsigned char> header;
    putBigEndian(header, uint32_t(w));
    putBigEndian(header, uint32_t(h));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter set, no interlace
    putChunk(png, "IHDR", header.data(), header.size());
    putChunk(png, "IDAT", packed.data(), packed.size());
    putChunk(png, "IEND", nullptr, 0);
    return png;
}

namespace {
// An empty png never opens the file, so an older one at path survives; after a short write or a
// failed close the partial file is removed.
bool writePng(const std::vector<unsigned char>& png, const std::string& path)
{
    FILE* file = png.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose() flushes what is still buffered, so a full disk may show only here.
    if (file && std::fclose(file) != 0)
        written = false;
    if (!written) {
        logf("screenshot %s not written", path.c_str());
        if (file)
            std::remove(path.c_str());
    }
    return written;
}
} // namespace

bool Screenshot::savePng(const std::string& path) const { return m_surface && writePng(encodePng(m_surface), path); }

bool Screenshot::savePng(const Image& image, const std::string& path) { return writePng(encodePng(image), path); }

bool Screenshot::saveNode(Node& root, const std::string& path)
{
    // One renderer for every screenshot of a run: the pictures are copied into it once, not every time.
    // Never destroyed, like the director, so nothing at exit depends on destruction order.
    static Screenshot* shared = nullptr;
    int width = 0, height = 0;
    surfaceSize(width, height);
    // A surface that could not be made is tried again on the next call; a size change replaces the
    // whole instance, its copied pictures included.
    if (!shared || !shared->m_surface || shared->m_surface->w != width || shared->m_surface->h != height) {
        delete shared;
        shared = new Screenshot(width, height);
    }
    if (!shared->isValid())
        return false;
    shared->draw(root);
    return shared->savePng(path);
}

void Screenshot::surfaceSize(int& width, int& height)
{
    const Director& director = Director::getInstance();
    // Each side falls back on its own to the director's window size when the surface side is not
    // positive, with any fraction cut off.
    width = director.getSurfaceWidth() > 0 ? director.getSurfaceWidth() : int(director.getWinSize().width);
    height = director.getSurfaceHeight() > 0 ? director.getSurfaceHeight() : int(director.getWinSize().height);
}

bool Screenshot::save(const std::string& path)
{
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) {
        logf("screenshot %s: no running scene", path.c_str());
        return false;
    }
    return saveNode(*scene, path);
}

} // namespace engine
