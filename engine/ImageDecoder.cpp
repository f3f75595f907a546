/*
 * Turns PNG or WebP bytes into an Image with libpng or libwebp. decode() reads the size from the
 * header, refuses one over the limits, counts the attempt and hands the bytes to the decoder their
 * signature selects. Both decoders check the size their own library reports before allocating, so
 * the pixel buffer is sized from an accepted width and height. A failure on this path ends in a
 * log line and an empty Image; the only shared state is an atomic counter.
 */
#include "engine/ImageDecoder.h"

#include "engine/Log.h"

#include <png.h>
#include <webp/decode.h>

#include <atomic>
#include <cstring>

namespace engine {

namespace {
std::atomic<uint64_t> g_decodesStarted{0};

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool isPng(std::string_view b) { return b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0; }
bool isWebp(std::string_view b)
{
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WEBP", 4) == 0;
}

// Most significant byte first, whatever the machine's own order: 0, 0, 2, 128 gives 2 * 256 + 128
// = 640.
uint32_t bigEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

Image decodePng(std::string_view bytes, const char* name)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        logf("picture %s: %s", name, png.message);
        return Image();
    }
    if (!ImageDecoder::sizeAllowed(int(png.width), int(png.height))) {
        logf("picture %s claims %u x %u pixels: refused", name, png.width, png.height);
        // The successful begin call allocated libpng's read state, which must be released here
        // because the read is never finished.
        png_image_free(&png);
        return Image();
    }
    // libpng converts whatever the file stores to this format, four bytes a pixel, which matches
    // the layout and stride of Image.
    png.format = PNG_FORMAT_RGBA;
    Image image(int(png.width), int(png.height));
    if (!png_image_finish_read(&png, nullptr, image.pixels(), png_int_32(image.stride()), nullptr)) {
        logf("picture %s: %s", name, png.message);
        png_image_free(&png);
        return Image();
    }
    return image;
}

Image decodeWebp(std::string_view bytes, const char* name)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data, bytes.size(), &features) != VP8_STATUS_OK) {
        logf("picture %s: not a WebP picture", name);
        return Image();
    }
    if (!ImageDecoder::sizeAllowed(features.width, features.height)) {
        logf("picture %s claims %d x %d pixels: refused", name, features.width, features.height);
        return Image();
    }
    Image image(features.width, features.height);
    if (!WebPDecodeRGBAInto(data, bytes.size(), image.pixels(), image.stride() * size_t(image.height()),
                            int(image.stride()))) {
        logf("picture %s: the WebP picture does not decode", name);
        return Image();
    }
    return image;
}
} // namespace

// The sides are checked first, so the 64-bit product cannot overflow. 4096 x 4096 x 4 is
// 67,108,864 bytes, exactly the limit, and passes.
bool ImageDecoder::sizeAllowed(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           uint64_t(width) * uint64_t(height) * 4 <= kMaxPixelBytes;
}

bool ImageDecoder::readSize(std::string_view bytes, int& width, int& height)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    if (isPng(bytes)) {
        // 24 bytes cover the signature (8), the first chunk's length and type (4 each), and the
        // width and height (4 each).
        if (bytes.size() < 24 || std::memcmp(b + 12, "IHDR", 4) != 0)
            return false;
        const uint32_t w = bigEndian32(b + 16), h = bigEndian32(b + 20);
        // PNG allows up to 2^31 - 1 a side; the picture is refused later, but the numbers must fit an int.
        if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
            return false;
        width = int(w);
        height = int(h);
        return true;
    }
    if (!isWebp(bytes))
        return false;
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(b, bytes.size(), &features) != VP8_STATUS_OK)
        return false;
    width = features.width;
    height = features.height;
    return width > 0 && height > 0;
}

Image ImageDecoder::decode(std::string_view bytes, const char* name)
{
    int width = 0, height = 0;
    if (!readSize(bytes, width, height)) {
        logf("picture %s: not a PNG or WebP picture", name);
        return Image();
    }
    if (!sizeAllowed(width, height)) {
        logf("picture %s claims %d x %d pixels: refused", name, width, height);
        return Image();
    }
    // Relaxed order is enough, as no other data depends on the counter.
    g_decodesStarted.fetch_add(1, std::memory_order_relaxed);
    return isPng(bytes) ? decodePng(bytes, name) : decodeWebp(bytes, name);
}

uint64_t ImageDecoder::decodesStarted() { return g_decodesStarted.load(std::memory_order_relaxed); }

} // namespace engine
