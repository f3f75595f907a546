// The result screens over a live table: what opening one costs, and what one frame of the count costs.
#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/desktop/DesktopFrontEnd.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/sdl/FontconfigLookup.h"
#include "records/hGameControl.h"
#include "screens/ResultLayer.h"
#include "table/SpiderGameScene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

// The step is a fixed game time, not measured, so the count advances by the same amount per
// iteration on a slow or a fast machine.
constexpr float kFrame = 1.0f / 60.0f;

// A headless app with a level-2 table of the given kind on screen, in a scratch data directory.
class TableOnScreen {
public:
    // The benchmark library may call one benchmark function several times while it picks an
    // iteration count, and each call builds and tears down this whole object. Singletons are
    // therefore reset on both ends, so no run starts from the table or records of the one before.
    explicit TableOnScreen(_gameKind kind)
    {
        // The process id keeps two benches running at once out of each other's data; the removal
        // below clears what an earlier run left under the same id.
        m_dir = fs::temp_directory_path() / ("spider-bench-results-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        engine::Log::setQuiet(true);
        engine::FontconfigLookup::install();
        engine::Director::getInstance().reset();
        app::AppOptions options;
        options.headless = true;
        options.dataDirectory = m_dir.string() + "/";
        options.assetDirectories = {SPIDER_ASSETS_DIR};
        m_app = std::make_unique<app::Application>(options, &app::DesktopFrontEnd::shared());
        m_app->setUp();
        // Dropped so that the next shareInstance() makes a fresh one; the game kind has to be set
        // on that one before the scene is created.
        hGameControl::destroyInstance();
        hGameControl* control = hGameControl::shareInstance();
        control->m_tNowPlayGameKind = kind;
        engine::Director::getInstance().runWithScene(SpiderGameScene::scene());
        table = SpiderGameScene::existingInstance();
        table->setGameLv(2);
        table->m_nStageTime = 300;
        table->m_nStar3Time = 120;
        table->m_nStar2Time = 60;
        // The new scene's first frame is spent here, outside every timed loop.
        engine::Director::getInstance().stepFrame(kFrame);
        control->etcGameData_Save(eSaveKind_Review, 3); // steady: no counter write while measuring
    }
    ~TableOnScreen()
    {
        // Teardown goes from the table to the director, the app and the records, and the directory
        // they were given is deleted last.
        SpiderGameScene::releaseTable();
        engine::Director::getInstance().reset();
        m_app.reset();
        hGameControl::destroyInstance();
        fs::remove_all(m_dir);
    }

    // Not owned: valid until the destructor releases the table.
    SpiderGameScene* table = nullptr;

private:
    fs::path m_dir;
    std::unique_ptr<app::Application> m_app;
};

void BM_ClassicResultOpen(benchmark::State& state)
{
    TableOnScreen screen(eGameKind_Classic);
    for (auto _ : state) {
        // Creating, attaching and detaching are all timed, but no frame is stepped, so the count
        // never runs here. Detaching each time keeps popups from piling up on the table.
        auto result = ResultLayer::createWithClassicMode(480, 300, 120);
        screen.table->addChild(result, GameUI::kZResultPopup, GameUI::kTagResultPopup);
        result->removeFromParent();
    }
}
BENCHMARK(BM_ClassicResultOpen)->Unit(benchmark::kMicrosecond);

void BM_StageResultOpen(benchmark::State& state)
{
    TableOnScreen screen(eGameKind_Stage);
    hGameControl::shareInstance()->saveStageResult(0, 3, 10); // unbeaten: nothing is written while measuring
    for (auto _ : state) {
        auto result = ResultLayer::createWithStageMode(180);
        screen.table->addChild(result, GameUI::kZResultPopup, GameUI::kTagResultPopup);
        result->removeFromParent();
    }
}
BENCHMARK(BM_StageResultOpen)->Unit(benchmark::kMicrosecond);

// One frame of the table with a Classic result counting over it (no record is beaten: no file writes).
void BM_ClassicCountFrame(benchmark::State& state)
{
    TableOnScreen screen(eGameKind_Classic);
    hGameControl* control = hGameControl::shareInstance();
    // Out of reach of the result below: 987654 stays under 999999, and 3599 and 9999 are both
    // worse than 1.
    control->etcGameData_Save(eSaveKind_ClassicBestScore, 999999);
    control->etcGameData_Save(eSaveKind_ClassicBestTime, 1);
    control->etcGameData_Save(eSaveKind_ClassicBestMove, 1);
    ResultLayer* result = nullptr;
    for (auto _ : state) {
        // True on the first pass and whenever a count has finished; the swap is untimed, so the
        // figure covers frames that are still counting.
        if (!result || result->m_nAniStep == ResultLayer::kStepDone) {
            state.PauseTiming();
            if (result)
                result->removeFromParent();
            auto fresh = ResultLayer::createWithClassicMode(987654, 3599, 9999);
            // A plain pointer that outlives `fresh`: the table's child list keeps the popup alive,
            // so after removeFromParent() the old pointer must not be used again.
            result = fresh.get();
            screen.table->addChild(fresh, GameUI::kZResultPopup, GameUI::kTagResultPopup);
            state.ResumeTiming();
        }
        engine::Director::getInstance().stepFrame(kFrame);
    }
}
BENCHMARK(BM_ClassicCountFrame)->Unit(benchmark::kMicrosecond);

} // namespace
