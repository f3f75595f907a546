/*
 * Turns picture files into pixels of the size the screen needs, in two passes. The first reads
 * only sizes and adds up what the kept pixels would take; the second decodes each file and
 * resamples it, shrinking all by one factor if the sum is over budget. Results keep the order of
 * the paths, and a picture that fails leaves its entry with loads false.
 */
#include "promo/PictureCheck.h"

#include "engine/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

// Local files of the writable directory, read here rather than through the engine's file layer: this runs on
// a worker.
std::optional<std::string> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return std::nullopt;
    return bytes;
}

// Rounds up, but 200.0000001 stays 200 instead of becoming 201 through float noise; never below 1.
int side(double value) { return std::max(1, int(std::ceil(value - 1e-6))); }

} // namespace

void PictureCheck::keptSize(int width, int height, engine::Size drawn, engine::Size screen, int& keptWidth,
                            int& keptHeight)
{
    double w = drawn.width, h = drawn.height;
    // A picture drawn beyond the screen shows no more than the screen holds.
    const double fit = std::min({1.0, screen.width / std::max(w, 1e-6), screen.height / std::max(h, 1e-6)});
    w *= fit;
    h *= fit;
    // Never enlarges: drawn 100 units wide, a 512-pixel picture keeps 200; drawn 400 wide, it
    // keeps its 512.
    keptWidth = std::min(width, side(w * kDensity));
    keptHeight = std::min(height, side(h * kDensity));
}

std::vector<PictureCheck::Result> PictureCheck::run(const std::vector<std::string>& paths, engine::Size screen,
                                                    const std::atomic<bool>* stop)
{
    std::vector<Result> results(paths.size());
    auto stopped = [stop] { return stop && stop->load(); };

    // Sizes first, from the headers: the background's scales the rest, and the total is known before any
    // picture is decoded.
    std::vector<int> keptW(paths.size()), keptH(paths.size());
    // Stays 1 when the background's size cannot be read.
    double scale = 1.0;
    uint64_t total = 0;
    for (size_t i = 0; i < paths.size() && !stopped(); ++i) {
        std::optional<std::string> bytes = readFile(paths[i]);
        int w = 0, h = 0;
        // A skipped picture keeps width 0, which the second pass takes as its sign to pass over
        // it.
        if (!bytes || !engine::ImageDecoder::readSize(*bytes, w, h) || !engine::ImageDecoder::sizeAllowed(w, h))
            continue;
        results[i].width = w;
        results[i].height = h;
        engine::Size drawn = screen;
        if (i == 0)
            scale = std::min(screen.width / double(w), screen.height / double(h));
        else
            drawn = engine::Size(float(scale * w), float(scale * h));
        keptSize(w, h, drawn, screen, keptW[i], keptH[i]);
        total += uint64_t(keptW[i]) * uint64_t(keptH[i]) * 4;
    }
    // The factor applies to both sides, hence the root: four times the budget gives 0.5, a quarter
    // of the pixels.
    const double shrink = total > kBudgetBytes ? std::sqrt(double(kBudgetBytes) / double(total)) : 1.0;

    for (size_t i = 0; i < paths.size() && !stopped(); ++i) {
        if (results[i].width == 0)
            continue;
        std::optional<std::string> bytes = readFile(paths[i]);
        if (!bytes)
            continue;
        engine::Image whole = engine::ImageDecoder::decode(*bytes, paths[i].c_str());
        bytes.reset();
        // The file was read again, so its decoded size must still match the one the kept size was
        // worked out from.
        if (whole.empty() || whole.width() != results[i].width || whole.height() != results[i].height)
            continue;
        const int w = std::min(whole.width(), std::max(1, int(std::floor(keptW[i] * shrink))));
        const int h = std::min(whole.height(), std::max(1, int(std::floor(keptH[i] * shrink))));
        // An unchanged size moves the decoded image instead of resampling it.
        results[i].kept = w == whole.width() && h == whole.height() ? std::move(whole) : whole.resampled(w, h);
        results[i].loads = true;
    }
    return results;
}
