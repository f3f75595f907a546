// A dealt Classic table drawn in software at the sizes a desktop window takes: the design size, the window
// that fits a 720-pixel screen, a letterboxed wide window, and a large one that draws the double picture set
// and rasterises its text at the window's size.
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Scene.h"
#include "engine/SharedRandom.h"
#include "engine/headless/Screenshot.h"
#include "records/hGameControl.h"
#include "table/SpiderGameScene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

void BM_DesktopTableFrame(benchmark::State& state)
{
    static const std::string dir = [] {
        char pattern[] = "/tmp/bench_desktop_XXXXXX";
        return std::string(mkdtemp(pattern)) + "/";
    }();
    engine::Log::setQuiet(true);
    auto& files = engine::FileUtils::getInstance();
    files.setSearchPaths({SPIDER_ASSETS_DIR});
    files.setWritablePath(dir);
    engine::AudioPlayer::getInstance().setBackend(std::make_unique<engine::RecordingAudioBackend>());
    auto& director = engine::Director::getInstance();
    director.reset();
    engine::SharedRandom::seed(7);
    hGameControl::shareInstance()->m_tNowPlayGameKind = eGameKind_Classic;
    director.runWithScene(SpiderGameScene::scene());
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    table->initGameInfo();
    table->m_tGameLv = 3;
    table->resetGameInfo();
    for (int i = 0; i < 300; ++i)
        director.stepFrame(1.0f / 60);

    engine::Screenshot shot(int(state.range(0)), int(state.range(1)));
    shot.draw(*director.getRunningScene()); // the first drawing makes the textures and the sharp text
    for (auto _ : state)
        shot.draw(*director.getRunningScene());
    SpiderGameScene::releaseTable();
    director.reset();
}
BENCHMARK(BM_DesktopTableFrame)
    ->Args({480, 800})
    ->Args({379, 632})
    ->Args({1000, 400})
    ->Args({960, 1600})
    ->Unit(benchmark::kMicrosecond);

} // namespace
