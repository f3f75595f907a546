// What a catalogue whose thirteen icons a server made 4096 x 4096 costs: the check that decodes and shrinks
// every picture (on the network's worker, off the frame), the part of it the frame runs (making the kept
// pictures textures), and, for comparison, one such icon decoded whole as a first draw did before.
#include "engine/DesignSize.h"
#include "engine/ImageDecoder.h"
#include "engine/Texture.h"
#include "promo/PictureCheck.h"
#include "tests/support/HugePictures.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string& hugeIcon()
{
    static const std::string bytes = huge_pictures::solidPng(4096, 4096);
    return bytes;
}

// The catalogue's files as the check sees them: six sample pictures, then the thirteen icons.
const std::vector<std::string>& cataloguePaths()
{
    static const std::vector<std::string> paths = [] {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "spider-bench-catalogue";
        std::filesystem::create_directories(folder);
        std::vector<std::string> out;
        for (const char* name : {"bg_col", "gotit", "iconback", "more", "start", "x"}) {
            const std::filesystem::path to = folder / (std::string(name) + ".png");
            std::filesystem::copy_file(std::string(SPIDER_SOURCE_DIR) + "/tools/sample-catalogue/img/" + name + ".png",
                                       to, std::filesystem::copy_options::overwrite_existing);
            out.push_back(to.string());
        }
        for (int i = 1; i <= 13; ++i) {
            const std::filesystem::path to = folder / ("icon" + std::to_string(i) + ".png");
            std::ofstream(to, std::ios::binary) << hugeIcon();
            out.push_back(to.string());
        }
        return out;
    }();
    return paths;
}

void BM_CatalogueCheckOffTheFrame(benchmark::State& state)
{
    const auto& paths = cataloguePaths();
    for (auto _ : state) {
        auto results = PictureCheck::run(paths, engine::kDesignSize);
        benchmark::DoNotOptimize(results.data());
    }
}
BENCHMARK(BM_CatalogueCheckOffTheFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CatalogueKeptTexturesInTheFrame(benchmark::State& state)
{
    const auto results = PictureCheck::run(cataloguePaths(), engine::kDesignSize);
    for (auto _ : state) {
        std::vector<engine::RefPtr<engine::Texture>> textures;
        for (const auto& result : results)
            textures.push_back(engine::Texture::createWithImage(result.kept));
        benchmark::DoNotOptimize(textures.data());
    }
}
BENCHMARK(BM_CatalogueKeptTexturesInTheFrame)->Unit(benchmark::kMillisecond);

void BM_OneHugeIconDecodedWhole(benchmark::State& state)
{
    for (auto _ : state) {
        engine::Image image = engine::ImageDecoder::decode(hugeIcon(), "icon");
        benchmark::DoNotOptimize(image.pixels());
    }
}
BENCHMARK(BM_OneHugeIconDecodedWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
