// Stage selection and the stage clock: building one row of four cards (done whenever a row scrolls into view),
// one frame of dragging the list (rows made and dropped as they cross the edges), and one clock second of the
// stage gauge (its 0.2 s move with the star check every frame).
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Scene.h"
#include "engine/sdl/FontconfigLookup.h"
#include "records/StageClearInfo.h"
#include "records/hGameControl.h"
#include "screens/StageSelectScene.h"
#include "screens/StageTimePannelLayer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr float kFrame = 1.0f / 60;

struct Setup {
    Setup()
    {
        char pattern[] = "/tmp/bench_stage_XXXXXX";
        if (mkdtemp(pattern))
            dir = std::string(pattern) + "/";
        engine::FontconfigLookup::install();
        engine::FileUtils::getInstance().setWritablePath(dir);
        engine::Log::setQuiet(true);
        engine::AudioPlayer::getInstance().setBackend(std::make_unique<engine::RecordingAudioBackend>());
        engine::Director::getInstance().reset();
        hGameControl::destroyInstance();
        hGameControl* control = hGameControl::shareInstance();
        for (int i = 0; i < 60; ++i)
            control->m_aStageClearResult.push_back(StageClearInfo::createStageClearInfo(i % 3 + 1, 100));
    }
    ~Setup()
    {
        engine::Director::getInstance().reset();
        hGameControl::destroyInstance();
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }
    std::string dir;
};

StageSelectScene* openSelection()
{
    auto& director = engine::Director::getInstance();
    director.runWithScene(StageSelectScene::scene());
    director.stepFrame(kFrame);
    return dynamic_cast<StageSelectScene*>(director.getRunningScene()->getChildren().front().get());
}

void BM_StageRowBuild(benchmark::State& state)
{
    Setup setup;
    StageSelectScene* screen = openSelection();
    int row = 0;
    for (auto _ : state) {
        auto cell = screen->tableCellAtIndex(screen->tableView(), row);
        benchmark::DoNotOptimize(cell.get());
        row = (row + 1) % 30;
    }
}
BENCHMARK(BM_StageRowBuild);

void BM_StageListDragFrame(benchmark::State& state)
{
    Setup setup;
    openSelection();
    auto& director = engine::Director::getInstance();
    // The finger runs up and down the screen, 25 units a frame: a new row every six frames.
    float y = 100;
    float step = 25;
    director.queueTouch(engine::TouchPhase::Began, engine::Vec2(240, y));
    director.stepFrame(kFrame);
    for (auto _ : state) {
        y += step;
        if (y > 600 || y < 100)
            step = -step;
        director.queueTouch(engine::TouchPhase::Moved, engine::Vec2(240, y));
        director.stepFrame(kFrame);
    }
    director.queueTouch(engine::TouchPhase::Ended, engine::Vec2(240, y));
    director.stepFrame(kFrame);
}
BENCHMARK(BM_StageListDragFrame);

void BM_StageClockSecond(benchmark::State& state)
{
    Setup setup;
    auto scene = engine::Scene::create();
    auto panel = StageTimePannelLayer::createWithTimeSource([] { return StageTimePannelLayer::Times{300, 120, 60}; });
    scene->addChild(panel);
    auto& director = engine::Director::getInstance();
    director.runWithScene(scene);
    for (int i = 0; i < 90; ++i)
        director.stepFrame(kFrame);
    int t = 0;
    for (auto _ : state) {
        t = t % 300 + 1;
        panel->setTime(t);
        for (int i = 0; i < 60; ++i)
            director.stepFrame(kFrame);
    }
}
BENCHMARK(BM_StageClockSecond);

} // namespace
