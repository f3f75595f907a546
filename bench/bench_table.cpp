// The game table: one frame while a Classic deal sends all 104 cards out, and the settle step's layout pass
// over ten long columns.
#include "app/StateDump.h"
#include "bench/BenchTable.h"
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
#include <filesystem>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60;

SpiderGameScene* openTable()
{
    SpiderGameScene* table = openBenchTable(eGameKind_Classic);
    table->m_tGameLv = 3;
    return table;
}

void closeTable() { closeBenchTable(); }

// The second frame of a deal: every card runs its deal action.
void BM_TableDealFrame(benchmark::State& state)
{
    SpiderGameScene* table = openTable();
    auto& director = engine::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        table->resetGameInfo();
        director.stepFrame(kFrame);
        state.ResumeTiming();
        director.stepFrame(kFrame);
    }
    closeTable();
}
BENCHMARK(BM_TableDealFrame)->Unit(benchmark::kMicrosecond);

// Every frame of a deal to the clock start (81 frames), per frame, including the software drawing.
void BM_TableDealFrameDrawn(benchmark::State& state)
{
    SpiderGameScene* table = openTable();
    auto& director = engine::Director::getInstance();
    engine::Screenshot shot;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        table->resetGameInfo();
        state.ResumeTiming();
        for (int i = 0; i < 81; ++i) {
            director.stepFrame(kFrame);
            shot.draw(*director.getRunningScene());
        }
        frames += 81;
    }
    state.SetItemsProcessed(frames); // items are frames
    closeTable();
}
BENCHMARK(BM_TableDealFrameDrawn)->Unit(benchmark::kMillisecond);

// The table in the middle of its deal, every card out of the stock.
engine::Director& openTableMidDeal()
{
    openTable();
    auto& director = engine::Director::getInstance();
    for (int i = 0; i < 40; ++i)
        director.stepFrame(kFrame);
    return director;
}

// The runner's `screenshot`: the table drawn and written as a PNG.
void BM_TableScreenshot(benchmark::State& state)
{
    openTableMidDeal();
    std::string path = std::filesystem::temp_directory_path() / "bench_table_shot.png";
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Screenshot::save(path));
    std::filesystem::remove(path);
    closeTable();
}
BENCHMARK(BM_TableScreenshot)->Unit(benchmark::kMillisecond)->UseRealTime();

// Its parts: drawing, and turning the picture into PNG bytes.
void BM_TableScreenshotDrawOnly(benchmark::State& state)
{
    auto& director = openTableMidDeal();
    engine::Screenshot shot;
    for (auto _ : state)
        shot.draw(*director.getRunningScene());
    closeTable();
}
BENCHMARK(BM_TableScreenshotDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TableScreenshotEncodeOnly(benchmark::State& state)
{
    auto& director = openTableMidDeal();
    engine::Screenshot shot;
    shot.draw(*director.getRunningScene());
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Screenshot::encodePng(shot.surface()).size());
    closeTable();
}
BENCHMARK(BM_TableScreenshotEncodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The runner's `dump` after a long game: ten thousand effects asked for so far.
void BM_DumpAfterLongGame(benchmark::State& state)
{
    openTable();
    for (int i = 0; i < 10000; ++i)
        engine::AudioPlayer::getInstance().playEffect(i % 2 ? "sound/03.ogg" : "sound/05.ogg");
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = app::StateDump::toText(app::StateDump::build());
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = double(bytes);
    closeTable();
}
BENCHMARK(BM_DumpAfterLongGame)->Unit(benchmark::kMillisecond);

// posCheck laying out ten columns of ten cards (five face down under a mixed face-up stretch).
void BM_PosCheckLayoutTenLongColumns(benchmark::State& state)
{
    SpiderGameScene* table = openTable();
    std::vector<engine::RefPtr<CardRowInfo>> none;
    std::array<engine::RefPtr<CardRowInfo>, 10> columns;
    for (int c = 0; c < 10; ++c) {
        columns[static_cast<size_t>(c)] = CardRowInfo::create();
        for (int j = 0; j < 10; ++j) {
            const int idx = c * 10 + j;
            columns[static_cast<size_t>(c)]->addCardInfo(
                CardInfo::createWithCardInfo(idx, CardInfo::suitFor(idx, 3), idx % 13, j >= 5).get());
        }
    }
    table->removeGameInfo();
    table->createCardSprites();
    table->cardDeal(none, none, columns);
    for (int i = 0; i < 120; ++i)
        engine::Director::getInstance().stepFrame(kFrame);
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& column : table->m_CPosInfo->m_CFieldCell)
            column->m_nLayoutCount = 0;
        state.ResumeTiming();
        table->posCheck(0);
    }
    closeTable();
}
BENCHMARK(BM_PosCheckLayoutTenLongColumns)->Unit(benchmark::kMicrosecond);

} // namespace
