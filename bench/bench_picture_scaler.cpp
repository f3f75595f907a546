// What a window scaled off the design's size spends on resampled copies of its pictures: the menu's
// background and the cloth's tile at a 1200 x 912 window's scale (the design's 800 rows at 912), the
// background's at 1.5 and 0.6 of it.
#include "engine/Texture.h"
#include "engine/sdl/PictureScaler.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const engine::Image& picture(const char* name)
{
    static std::string path;
    path = std::string(SPIDER_ASSETS_DIR) + name;
    auto texture = engine::Texture::createFromFile(path);
    static engine::Image image;
    image = *texture->getImage();
    return image;
}

void BM_ScaleRows(benchmark::State& state, const char* name, double scale)
{
    const engine::Image image = picture(name);
    const int width = int(image.width() * scale), height = int(image.height() * scale);
    for (auto _ : state) {
        uint32_t sum = 0;
        engine::PictureScaler::scaleRows(image, 0, 0, image.width(), image.height(), width, height,
                                         [&](int, uint8_t* rgba) { sum += rgba[0]; });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(width) * height);
}
BENCHMARK_CAPTURE(BM_ScaleRows, background_1_14, "/global/global_img_mainbg.png", 1.14)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleRows, background_1_71, "/global/global_img_mainbg.png", 1.71)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleRows, background_0_68, "/global/global_img_mainbg.png", 0.68)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScaleRows, cloth_1_14, "/global/global_img_tablecloth.png", 1.14)->Unit(benchmark::kMillisecond);

} // namespace
