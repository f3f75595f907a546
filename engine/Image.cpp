/*
 * Holds RGBA pixel buffers, shrinks them, and tallies their bytes across the process.
 * Construction, assignment and destruction call counted() and uncounted() around changes to
 * m_pixels, so two shared atomics follow the live total and its peak. resampled() averages into a
 * new image, while opaqueInterior() feeds the rows to an OpaqueInteriorFinder.
 */
#include "engine/Image.h"

#include "engine/OpaqueInteriorFinder.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::atomic<size_t> g_liveBytes{0};
std::atomic<size_t> g_peakBytes{0};
} // namespace

// Call once m_pixels has its new size. fetch_add returns the total before the addition, hence the
// size added again.
void Image::counted()
{
    const size_t now = g_liveBytes.fetch_add(m_pixels.size()) + m_pixels.size();
    size_t peak = g_peakBytes.load();
    // A failed exchange reloads peak, so the loop ends as soon as another thread has stored a
    // total at least as high.
    while (now > peak && !g_peakBytes.compare_exchange_weak(peak, now)) {
    }
}

// Reads the current size, so it must run before m_pixels is replaced.
void Image::uncounted() { g_liveBytes.fetch_sub(m_pixels.size()); }

size_t Image::liveBytes() { return g_liveBytes.load(); }
size_t Image::peakBytes() { return g_peakBytes.load(); }
void Image::resetPeakBytes() { g_peakBytes.store(g_liveBytes.load()); }

Image::Image(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    m_width = width;
    m_height = height;
    m_pixels.assign(size_t(width) * size_t(height) * 4, 0);
    counted();
}

Image::Image(const Image& other) : m_width(other.m_width), m_height(other.m_height), m_pixels(other.m_pixels)
{
    counted();
}

Image::Image(Image&& other) noexcept
    : m_width(other.m_width), m_height(other.m_height), m_pixels(std::move(other.m_pixels))
{
    // The bytes were counted for other and move with the buffer; emptied, other subtracts nothing
    // when destroyed.
    other.m_pixels.clear();
    other.m_width = other.m_height = 0;
}

Image& Image::operator=(const Image& other)
{
    if (this != &other) {
        uncounted();
        m_width = other.m_width;
        m_height = other.m_height;
        m_pixels = other.m_pixels;
        counted();
    }
    return *this;
}

Image& Image::operator=(Image&& other) noexcept
{
    if (this != &other) {
        uncounted();
        m_width = other.m_width;
        m_height = other.m_height;
        m_pixels = std::move(other.m_pixels);
        other.m_pixels.clear();
        other.m_width = other.m_height = 0;
    }
    return *this;
}

Image::~Image() { uncounted(); }

Image Image::resampled(int width, int height) const
{
    if (width <= 0 || height <= 0 || empty())
        return Image();
    if (width == m_width && height == m_height)
        return *this;
    Image out(width, height);
    // Each new pixel covers source columns [x0, x1) and rows [y0, y1): at least one of each.
    auto span = [](int index, int from, int to, int& first, int& end) {
        // Shrinking 10 columns to 4 gives [0,2), [2,5), [5,7) and [7,10): no gap, no overlap. When
        // enlarging, max() keeps a span from being empty.
        first = int(int64_t(index) * from / to);
        end = std::max(first + 1, int(int64_t(index + 1) * from / to));
    };
    std::vector<int> firstColumn(static_cast<size_t>(width)), endColumn(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        span(x, m_width, width, firstColumn[size_t(x)], endColumn[size_t(x)]);
    for (int y = 0; y < height; ++y) {
        int y0 = 0, y1 = 0;
        span(y, m_height, height, y0, y1);
        uint8_t* target = out.row(y);
        for (int x = 0; x < width; ++x, target += 4) {
            uint64_t r = 0, g = 0, b = 0, a = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* p = row(sy) + size_t(firstColumn[size_t(x)]) * 4;
                for (int sx = firstColumn[size_t(x)]; sx < endColumn[size_t(x)]; ++sx, p += 4) {
                    r += uint64_t(p[0]) * p[3];
                    g += uint64_t(p[1]) * p[3];
                    b += uint64_t(p[2]) * p[3];
                    a += p[3];
                }
            }
            const uint64_t count = uint64_t(y1 - y0) * uint64_t(endColumn[size_t(x)] - firstColumn[size_t(x)]);
            // With no alpha at all the colour stays at the constructor's zeros, and the division
            // by zero is avoided.
            if (a > 0) {
                // Adding half the divisor rounds to nearest. An opaque red of 200 beside a
                // transparent pixel: (51000 + 127) / 255 keeps 200, while alpha becomes (255 + 1)
                // / 2 = 128.
                target[0] = uint8_t((r + a / 2) / a);
                target[1] = uint8_t((g + a / 2) / a);
                target[2] = uint8_t((b + a / 2) / a);
            }
            target[3] = uint8_t((a + count / 2) / count);
        }
    }
    return out;
}

// An empty image has no alpha to fail the test and so counts as opaque.
bool Image::isOpaque() const
{
    for (size_t i = 3; i < m_pixels.size(); i += 4)
        if (m_pixels[i] != 255)
            return false;
    return true;
}

Image::Region Image::opaqueInterior() const
{
    if (empty())
        return {};
    OpaqueInteriorFinder finder(m_width, m_height);
    for (int y = 0; y < m_height; ++y)
        finder.addRow(y, row(y));
    return finder.result();
}

} // namespace engine
