#pragma once
// Decoded pixels the engine owns: RGBA, 8 bits a channel, straight alpha, top row first, rows tightly packed.
// Pictures and drawn text both end up as one; each backend turns it into its own kind of texture.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Image {
public:
    Image() = default;
    // Transparent black pixels; an empty image when either side is not positive.
    Image(int width, int height);
    Image(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(const Image& other);
    Image& operator=(Image&& other) noexcept;
    ~Image();

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_width <= 0 || m_height <= 0; }
    size_t stride() const { return size_t(m_width) * 4; }
    uint8_t* pixels() { return m_pixels.data(); }
    const uint8_t* pixels() const { return m_pixels.data(); }
    uint8_t* row(int y) { return m_pixels.data() + size_t(y) * stride(); }
    const uint8_t* row(int y) const { return m_pixels.data() + size_t(y) * stride(); }
    // Every alpha value 255.
    bool isOpaque() const;

    // A rectangle of pixels.
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
    };
    // A large opaque rectangle inside the picture (a card without its rounded corners, a panel without its
    // shadow), so a software renderer copies it and blends only the rest; empty when none covers half the
    // picture.
    Region opaqueInterior() const;

    // The picture at width x height, each new pixel the average of those it covers (weighted by alpha, so
    // transparent ones lend no colour): for shrinking a picture once to the size it is drawn at. A copy at its
    // own size; empty when either side is not positive.
    Image resampled(int width, int height) const;

    // Bytes of pixels held by images alive in the process now, and the most since resetPeakBytes().
    static size_t liveBytes();
    static size_t peakBytes();
    static void resetPeakBytes();

private:
    void counted();
    void uncounted();

    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_pixels;
};

} // namespace engine
