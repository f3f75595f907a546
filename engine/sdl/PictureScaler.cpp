#include "engine/sdl/PictureScaler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
// Premultiplied red, green, blue and alpha, summed four lanes at a time (SSE here, NEON on a phone).
using Pixel = float __attribute__((vector_size(16)));
using Lanes = int __attribute__((vector_size(16)));

struct Tap {
    int index;
    float weight;
};

// For every output pixel along one axis, the source pixels it takes and their weights (summing to 1).
struct Taps {
    std::vector<int> first; // into taps, one per output pixel and one past the end
    std::vector<Tap> taps;
};

Taps tapsFor(int from, int to)
{
    Taps out;
    const float scale = float(to) / float(from);
    const float support = scale < 1 ? 1 / scale : 1; // half width of the tent, in source pixels
    out.first.reserve(size_t(to) + 1);
    for (int i = 0; i < to; ++i) {
        out.first.push_back(int(out.taps.size()));
        const float centre = (float(i) + 0.5f) / scale - 0.5f;
        const int lo = int(std::ceil(centre - support)), hi = int(std::floor(centre + support));
        float total = 0;
        const size_t start = out.taps.size();
        for (int j = lo; j <= hi; ++j) {
            const float w = 1 - std::fabs(float(j) - centre) / support;
            if (w <= 0)
                continue;
            const int index = std::clamp(j, 0, from - 1);
            if (out.taps.size() > start && out.taps.back().index == index)
                out.taps.back().weight += w;
            else
                out.taps.push_back({index, w});
            total += w;
        }
        if (out.taps.size() == start) { // a tent narrower than the pixel spacing missed every centre
            out.taps.push_back({std::clamp(int(std::lround(centre)), 0, from - 1), 1});
            total = 1;
        }
        for (size_t k = start; k < out.taps.size(); ++k)
            out.taps[k].weight /= total;
    }
    out.first.push_back(int(out.taps.size()));
    return out;
}
} // namespace

bool PictureScaler::scaleRows(const Image& from, int x, int y, int width, int height, int toWidth, int toHeight,
                              const RowSink& sink)
{
    if (width <= 0 || height <= 0 || toWidth <= 0 || toHeight <= 0 || x < 0 || y < 0 || x + width > from.width() ||
        y + height > from.height())
        return false;
    const Taps across = tapsFor(width, toWidth), down = tapsFor(height, toHeight);
    // Each output row: its source rows summed down into one premultiplied row, then resampled across. A source
    // row is premultiplied once and kept while the output rows that take it are made (they come in order, so
    // a few rows at a time). A pixel is four floats worked on at once.
    size_t mostTaps = 1;
    for (size_t j = 0; j + 1 < down.first.size(); ++j)
        mostTaps = std::max(mostTaps, size_t(down.first[j + 1] - down.first[j]));
    const size_t rowPixels = size_t(width);
    std::vector<Pixel> kept((mostTaps + 1) * rowPixels);
    std::vector<int> keptRow(mostTaps + 1, -1);
    auto premultiplied = [&](int index) -> const Pixel* {
        const size_t slot = size_t(index) % keptRow.size();
        Pixel* row = kept.data() + slot * rowPixels;
        if (keptRow[slot] != index) {
            keptRow[slot] = index;
            const uint8_t* p = from.row(y + index) + size_t(x) * 4;
            for (size_t i = 0; i < rowPixels; ++i, p += 4) {
                const float a = float(p[3]);
                row[i] = Pixel{float(p[0]) * a, float(p[1]) * a, float(p[2]) * a, a};
            }
        }
        return row;
    };
    std::vector<Pixel> column(rowPixels);
    std::vector<uint8_t> line(size_t(toWidth) * 4);
    for (int j = 0; j < toHeight; ++j) {
        std::fill(column.begin(), column.end(), Pixel{0, 0, 0, 0});
        for (int k = down.first[size_t(j)]; k < down.first[size_t(j) + 1]; ++k) {
            const Tap& tap = down.taps[size_t(k)];
            const Pixel* row = premultiplied(tap.index);
            const float weight = tap.weight;
            for (size_t i = 0; i < rowPixels; ++i)
                column[i] += row[i] * weight;
        }
        uint8_t* out = line.data();
        for (int i = 0; i < toWidth; ++i, out += 4) {
            Pixel sum{0, 0, 0, 0};
            for (int k = across.first[size_t(i)]; k < across.first[size_t(i) + 1]; ++k) {
                const Tap& tap = across.taps[size_t(k)];
                sum += column[size_t(tap.index)] * tap.weight;
            }
            const float alpha = std::clamp(sum[3], 0.0f, 255.0f);
            out[3] = uint8_t(alpha + 0.5f); // rounded: every sum is positive
            if (out[3] == 0) {
                out[0] = out[1] = out[2] = 0; // transparent black
                continue;
            }
            Pixel colour = sum / sum[3] + 0.5f;
            colour = colour < 255.0f ? colour : 255.0f;
            const Lanes whole = __builtin_convertvector(colour, Lanes);
            out[0] = uint8_t(whole[0]);
            out[1] = uint8_t(whole[1]);
            out[2] = uint8_t(whole[2]);
        }
        sink(j, line.data());
    }
    return true;
}

} // namespace engine
