#include "engine/Image.h"

#include <algorithm>

namespace engine {

Image::Image(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    m_width = width;
    m_height = height;
    m_pixels.assign(size_t(width) * size_t(height) * 4, 0);
}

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
    const int w = m_width, h = m_height;
    // Each row's one run of opaque pixels (first, end), or none where it has none or several.
    std::vector<int> first(size_t(h), -1), end(size_t(h), -1);
    std::vector<int> opaqueInColumn(size_t(w), 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* p = row(y);
        int a = -1, b = -1;
        bool broken = false;
        for (int x = 0; x < w; ++x) {
            if (p[size_t(x) * 4 + 3] != 255)
                continue;
            ++opaqueInColumn[size_t(x)];
            if (a < 0)
                a = x;
            else if (b != x)
                broken = true;
            b = x + 1;
        }
        if (a >= 0 && !broken) {
            first[size_t(y)] = a;
            end[size_t(y)] = b;
        }
    }
    auto longestRun = [](int count, auto&& holds, int& start) {
        int best = 0, run = 0;
        for (int i = 0; i < count; ++i) {
            run = holds(i) ? run + 1 : 0;
            if (run > best) {
                best = run;
                start = i - run + 1;
            }
        }
        return best;
    };
    Region best;
    auto consider = [&](Region r) {
        if (!r.empty() && int64_t(r.width) * r.height > int64_t(best.width) * best.height)
            best = r;
    };
    // Whole rows (rounded corners at the top and bottom), whole columns (at the sides).
    int start = 0;
    if (int rows = longestRun(h, [&](int y) { return first[size_t(y)] == 0 && end[size_t(y)] == w; }, start))
        consider({0, start, w, rows});
    if (int columns = longestRun(w, [&](int x) { return opaqueInColumn[size_t(x)] == h; }, start))
        consider({start, 0, columns, h});
    // Rows that each hold one run, narrowed to what all of them share (a shadow on every side).
    if (int rows = longestRun(h, [&](int y) { return first[size_t(y)] >= 0; }, start)) {
        int a = 0, b = w;
        for (int y = start; y < start + rows; ++y) {
            a = std::max(a, first[size_t(y)]);
            b = std::min(b, end[size_t(y)]);
        }
        consider({a, start, b - a, rows});
    }
    if (int64_t(best.width) * best.height * 2 < int64_t(w) * h)
        return {};
    return best;
}

} // namespace engine
