/*
 * Works out a large fully opaque rectangle without storing any pixels. Each row handed in leaves
 * one run of opaque pixels and adds to a count per column; the result is then the largest of three
 * candidates built from those figures alone. Every row has to be in before the result is asked
 * for.
 */
#include "engine/OpaqueInteriorFinder.h"

#include <algorithm>

namespace engine {

OpaqueInteriorFinder::OpaqueInteriorFinder(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_first(size_t(m_height), -1),
      m_end(size_t(m_height), -1), m_opaqueInColumn(size_t(m_width), 0)
{
}

// Hand each row in once: a repeat overwrites its run but adds to the column counts again.
void OpaqueInteriorFinder::addRow(int y, const uint8_t* rgba)
{
    if (y < 0 || y >= m_height)
        return;
    int a = -1, b = -1;
    bool broken = false;
    for (int x = 0; x < m_width; ++x) {
        if (rgba[size_t(x) * 4 + 3] != 255)
            continue;
        ++m_opaqueInColumn[size_t(x)];
        if (a < 0)
            a = x;
        else if (b != x)
            broken = true;
        // b is one past the last opaque pixel. With pixels 2, 3 and 5 opaque, b is 4 when x
        // reaches 5, so the row is broken.
        b = x + 1;
    }
    m_first[size_t(y)] = a >= 0 && !broken ? a : -1;
    m_end[size_t(y)] = a >= 0 && !broken ? b : -1;
}

Image::Region OpaqueInteriorFinder::result() const
{
    const int w = m_width, h = m_height;
    if (w == 0 || h == 0)
        return {};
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
    Image::Region best;
    auto consider = [&](Image::Region r) {
        if (!r.empty() && int64_t(r.width) * r.height > int64_t(best.width) * best.height)
            best = r;
    };
    // Whole rows (rounded corners at the top and bottom), whole columns (at the sides).
    int start = 0;
    if (int rows = longestRun(h, [&](int y) { return m_first[size_t(y)] == 0 && m_end[size_t(y)] == w; }, start))
        consider({0, start, w, rows});
    if (int columns = longestRun(w, [&](int x) { return m_opaqueInColumn[size_t(x)] == h; }, start))
        consider({start, 0, columns, h});
    // Rows that each hold one run, narrowed to what all of them share (a shadow on every side).
    if (int rows = longestRun(h, [&](int y) { return m_first[size_t(y)] >= 0; }, start)) {
        // Runs 2..8 and 4..10 share 4..8, a width of 4.
        int a = 0, b = w;
        for (int y = start; y < start + rows; ++y) {
            a = std::max(a, m_first[size_t(y)]);
            b = std::min(b, m_end[size_t(y)]);
        }
        consider({a, start, b - a, rows});
    }
    // Doubling the area avoids rounding a half: of 10 by 10 pixels, 50 are enough and 49 are not.
    if (int64_t(best.width) * best.height * 2 < int64_t(w) * h)
        return {};
    return best;
}

} // namespace engine
