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

private:
    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_pixels;
};

} // namespace engine
