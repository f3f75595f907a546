// A dealt Classic table drawn in software at the sizes a desktop window takes: the design size, the window
// that fits a 720-pixel screen, the one a 1280 x 1024 screen opens, a letterboxed wide window, and a large one
// that draws the double picture set and rasterises its text at the window's size. scaled_KiB: the pixel memory
// of the pictures kept resampled to the window's size.
#include "bench/BenchTable.h"
#include "engine/headless/Screenshot.h"
#include "engine/Label.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// A dealt Classic table, settled.
void openDealtTable()
{
    SpiderGameScene* table = openBenchTable(eGameKind_Classic);
    table->m_tGameLv = 3;
    table->resetGameInfo();
    for (int i = 0; i < 300; ++i)
        engine::Director::getInstance().stepFrame(1.0f / 60);
}

void BM_DesktopTableFrame(benchmark::State& state)
{
    auto& director = engine::Director::getInstance();
    openDealtTable();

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

// The same table in a software-rendered window (SDL's dummy video driver) where one small label changes each
// frame, as the clock does once a second: partial=1 when only the rectangle around it was drawn (the third
// argument 0 draws every frame whole, as a GPU renderer does).
void BM_DesktopWindowLabelTick(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    auto& director = engine::Director::getInstance();
    openDealtTable();
    {
        engine::SdlWindow window;
        window.setRendererKind(engine::RendererChoice::Kind::Software);
        if (!window.open("bench", int(state.range(0)), int(state.range(1)))) {
            state.SkipWithError("no window");
            closeBenchTable();
            return;
        }
        window.renderer()->setPartialAllowed(state.range(2) != 0);
        auto tick = engine::Label::createWithSystemFont("00:00", "Helvetica", 16);
        tick->setPosition(400, 780);
        director.getRunningScene()->addChild(tick);
        window.runOnce(0);
        int second = 0;
        for (auto _ : state) {
            tick->setString(std::to_string(10 + second++ % 50));
            window.runOnce(0);
        }
        state.counters["partial"] = window.renderer()->drewPartially() ? 1 : 0;
        tick->removeFromParent();
    }
    closeBenchTable();
}
BENCHMARK(BM_DesktopWindowLabelTick)
    ->Args({547, 912, 0})
    ->Args({480, 800, 1})
    ->Args({547, 912, 1})
    ->Args({960, 1600, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
