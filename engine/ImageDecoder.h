#pragma once
// PNG and WebP bytes into the engine's own image. The size a file's header claims is checked before anything
// is decoded: a small file can claim a picture that would take gigabytes.
#include "engine/Image.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

class ImageDecoder {
public:
    // Anything larger on a side, or with more pixels, is refused unread (4,096 x 4,096 is 64 MiB decoded).
    static constexpr int kMaxSide = 4096;
    static constexpr uint64_t kMaxPixelBytes = uint64_t(64) << 20;

    // A PNG's or WebP's size from its header; false when the bytes are not one of those or the header is bad.
    static bool readSize(std::string_view bytes, int& width, int& height);
    // Whether a picture of this size may be decoded.
    static bool sizeAllowed(int width, int height);
    // The pixels; an empty image (and a log line naming `name`) when the bytes do not decode or claim too
    // large a picture.
    static Image decode(std::string_view bytes, const char* name);
    // How many pictures reached a decoder since the process started (refused ones never do).
    static uint64_t decodesStarted();
};

} // namespace engine
