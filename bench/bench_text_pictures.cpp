// What the engine core spends turning files and strings into pixels: a label laid out and drawn into its
// picture (Latin, Korean, Thai, Devanagari; one line, and wrapped in a box), a card, full-screen pictures and
// the cloth's tile decoded.
#include "engine/Label.h"
#include "engine/Texture.h"
#include "engine/sdl/FontconfigLookup.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const char* const kTexts[] = {"Score 1,234  Moves 56", "게임을 종료하시겠습니까?", "ออกจากเกมหรือไม่", "खेल से बाहर निकलें?"};

void BM_LabelCreate(benchmark::State& state)
{
    engine::FontconfigLookup::install();
    const char* text = kTexts[state.range(0)];
    // A changing number keeps the label from reusing the last picture.
    int n = 0;
    for (auto _ : state) {
        auto label = engine::Label::createWithSystemFont(std::string(text) + std::to_string(n++ % 10), "Helvetica", 20);
        benchmark::DoNotOptimize(label.get());
    }
}
BENCHMARK(BM_LabelCreate)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_LabelWrapped(benchmark::State& state)
{
    engine::FontconfigLookup::install();
    const std::string text = "A long line of words that has to be wrapped in a narrow box, the way a popup's notice is.";
    for (auto _ : state) {
        auto label = engine::Label::createWithSystemFont(text, "Helvetica", 18, engine::Size(300, 0),
                                                         engine::TextHAlignment::Center);
        benchmark::DoNotOptimize(label.get());
    }
}
BENCHMARK(BM_LabelWrapped)->Unit(benchmark::kMicrosecond);

void BM_DecodePicture(benchmark::State& state)
{
    // A card, a full-screen WebP, and the two largest pictures the first screens decode.
    const char* const kPictures[] = {"/card/card_0_1.png", "/more/more_480x800.webp", "/global/global_img_mainbg.png",
                                     "/global/global_img_tablecloth.png"};
    const std::string path = std::string(SPIDER_ASSETS_DIR) + kPictures[state.range(0)];
    for (auto _ : state) {
        auto texture = engine::Texture::createFromFile(path);
        benchmark::DoNotOptimize(texture ? texture->getImage() : nullptr);
    }
}
BENCHMARK(BM_DecodePicture)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
