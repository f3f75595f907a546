// A dealt Classic table drawn in software at the sizes a desktop window takes: the design size, the window
// that fits a 720-pixel screen, the one a 1280 x 1024 screen opens, a letterboxed wide window, and a large one
// that draws the double picture set and rasterises its text at the window's size. scaled_KiB: the pixel memory
// of the pictures kept resampled to the window's size.
#include "bench/BenchTable.h"
#include "engine/headless/Screenshot.h"
#include "engine/sdl/SdlRenderer.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DesktopTableFrame(benchmark::State& state)
{
    auto& director = engine::Director::getInstance();
    SpiderGameScene* table = openBenchTable(eGameKind_Classic);
    table->m_tGameLv = 3;
    table->resetGameInfo();
    for (int i = 0; i < 300; ++i)
        director.stepFrame(1.0f / 60);

    engine::Screenshot shot(int(state.range(0)), int(state.range(1)));
    shot.draw(*director.getRunningScene()); // the first drawing makes the textures and the sharp text
    for (auto _ : state)
        shot.draw(*director.getRunningScene());
    state.counters["scaled_KiB"] = double(shot.renderer()->scaledPictures().bytes()) / 1024;
    closeBenchTable();
}
BENCHMARK(BM_DesktopTableFrame)
    ->Args({480, 800})
    ->Args({379, 632})
    ->Args({547, 912})
    ->Args({1000, 400})
    ->Args({960, 1600})
    ->Unit(benchmark::kMicrosecond);

} // namespace
