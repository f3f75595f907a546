#include "engine/sdl/PictureScaler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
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

Image PictureScaler::scaled(const Image& from, int x, int y, int width, int height, int toWidth, int toHeight)
{
    Image result;
    auto keep = [&](int row, uint8_t* rgba) {
        if (result.empty())
            result = Image(toWidth, toHeight);
        std::copy(rgba, rgba + size_t(toWidth) * 4, result.row(row));
    };
    scaleRows(from, x, y, width, height, toWidth, toHeight, keep);
    return result;
}

bool PictureScaler::scaleRows(const Image& from, int x, int y, int width, int height, int toWidth, int toHeight,
                              const RowSink& sink)
{
    if (width <= 0 || height <= 0 || toWidth <= 0 || toHeight <= 0 || x < 0 || y < 0 || x + width > from.width() ||
        y + height > from.height())
        return false;
    const Taps across = tapsFor(width, toWidth), down = tapsFor(height, toHeight);
    // Each output row: its source rows summed down into one premultiplied row, then resampled across. One row
    // of floats at a time, not a whole picture's.
    std::vector<float> column(size_t(width) * 4);
    std::vector<uint8_t> line(size_t(toWidth) * 4);
    for (int j = 0; j < toHeight; ++j) {
        std::fill(column.begin(), column.end(), 0.0f);
        for (int k = down.first[size_t(j)]; k < down.first[size_t(j) + 1]; ++k) {
            const Tap& tap = down.taps[size_t(k)];
            const uint8_t* p = from.row(y + tap.index) + size_t(x) * 4;
            float* sum = column.data();
            for (int i = 0; i < width; ++i, p += 4, sum += 4) {
                const float a = float(p[3]) * tap.weight;
                sum[0] += float(p[0]) * a;
                sum[1] += float(p[1]) * a;
                sum[2] += float(p[2]) * a;
                sum[3] += a;
            }
        }
        std::fill(line.begin(), line.end(), uint8_t(0));
        uint8_t* out = line.data();
        for (int i = 0; i < toWidth; ++i, out += 4) {
            float sum[4] = {0, 0, 0, 0};
            for (int k = across.first[size_t(i)]; k < across.first[size_t(i) + 1]; ++k) {
                const Tap& tap = across.taps[size_t(k)];
                const float* p = column.data() + size_t(tap.index) * 4;
                for (int c = 0; c < 4; ++c)
                    sum[c] += p[c] * tap.weight;
            }
            const float alpha = std::clamp(sum[3], 0.0f, 255.0f);
            out[3] = uint8_t(alpha + 0.5f); // rounded: every sum is positive
            if (out[3] == 0)
                continue; // transparent black, as the image starts
            for (int c = 0; c < 3; ++c)
                out[c] = uint8_t(std::min(sum[c] / sum[3] + 0.5f, 255.0f));
        }
        sink(j, line.data());
    }
    return true;
}

} // namespace engine
