// The app shell's costs: building the main menu (the screen shown after every game), building and drawing it
// into a screenshot (the first screen), and an idle main-menu frame, where only the per-frame polls run.
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/headless/Screenshot.h"
#include "engine/sdl/FontconfigLookup.h"
#include "host/hNetworkMessage.h"
#include "records/hGameControl.h"
#include "shell/MainMenuScene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// Times the main menu at three depths: building the scene, building and drawing it, and stepping
// it once it is running. Each benchmark calls this set-up first, so any of them can run alone
// under a filter, and the flag makes later calls return at once.
void setUpFiles()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    engine::FontconfigLookup::install();
    auto& files = engine::FileUtils::getInstance();
    files.setSearchPaths({SPIDER_ASSETS_DIR});
    auto data = std::filesystem::temp_directory_path() / ("spider-bench-shell-" + std::to_string(::getpid()));
    files.setWritablePath(data.string());
    // Static, so the captureless exit handler can reach it. It is constructed before the handler
    // is registered, and therefore destroyed only after the handler has run.
    static const std::filesystem::path s_data = data;
    std::atexit([] { std::filesystem::remove_all(s_data); });
    hGameControl::shareInstance();
    hNetworkMessage::SharedInstance();
}

void BM_BuildMainMenu(benchmark::State& state)
{
    setUpFiles();
    for (auto _ : state) {
        engine::RefPtr<engine::Scene> scene = MainMenuScene::scene();
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(BM_BuildMainMenu)->Unit(benchmark::kMicrosecond);

void BM_MainMenuFirstScreenshot(benchmark::State& state)
{
    setUpFiles();
    for (auto _ : state) {
        engine::RefPtr<engine::Scene> scene = MainMenuScene::scene();
        engine::Screenshot shot;
        shot.draw(*scene);
        // Reading a pixel back gives the compiler a result that depends on the drawing.
        benchmark::DoNotOptimize(shot.pixel(240, 400));
    }
}
BENCHMARK(BM_MainMenuFirstScreenshot)->Unit(benchmark::kMillisecond);

void BM_IdleMainMenuFrame(benchmark::State& state)
{
    setUpFiles();
    auto& director = engine::Director::getInstance();
    director.reset();
    director.runWithScene(MainMenuScene::scene());
    // The scene's first frame runs before the loop, leaving only later frames in the timing.
    director.stepFrame(1.0f / 60);
    for (auto _ : state)
        director.stepFrame(1.0f / 60);
    director.reset();
}
BENCHMARK(BM_IdleMainMenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace
