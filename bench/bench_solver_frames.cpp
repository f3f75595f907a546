// The game thread while the solver works: new 4-suit Classic deals with winnable deals on, and the knowing
// hint, on the real table. Each frame is timed from its start (the new game, the hint press or a frame step)
// to its end; the search itself runs on its worker thread, so only the start and the per-frame look at it
// fall in a frame. Counters: the longest frame and the 99th percentile, and the median wait for the deal's search.
//   build/bench/bench_solver_frames
#include "app/AppOptions.h"
#include "app/SolverSetup.h"
#include "app/desktop/DesktopVerdict.h"
#include "bench/BenchTable.h"
#include "table/SolverLink.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Frames of 1/60 s at the display's pace until the table's search and its cards have come to rest, and a
// few more.
// `searched`: called once the search has ended.
void framesUntilSettled(SpiderGameScene* table, std::vector<double>& frames, const std::function<void()>& searched = {})
{
    bool searching = true;
    for (int i = 0; i < 3000 && (table->solverSearching() || table->isAnyCardSpriteMoving()); ++i) {
        if (searching && !table->solverSearching() && searched)
            searched();
        searching = table->solverSearching();
        const auto start = Clock::now();
        engine::Director::getInstance().stepFrame(1.0f / 60);
        frames.push_back(msSince(start));
        std::this_thread::sleep_for(std::chrono::microseconds(16000));
    }
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        engine::Director::getInstance().stepFrame(1.0f / 60);
        frames.push_back(msSince(start));
    }
}

// The longest frame, the 99th percentile, the frame count and the median of `waits` as `waitName`.
void countFrames(benchmark::State& state, std::vector<double>& frames, std::vector<double>& waits, const char* waitName)
{
    std::sort(frames.begin(), frames.end());
    std::sort(waits.begin(), waits.end());
    if (waits.empty())
        waits.push_back(0);
    state.counters["frame_ms_max"] = frames.back();
    state.counters["frame_ms_p99"] = frames[frames.size() * 99 / 100];
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters[waitName] = waits[waits.size() / 2];
}

// Arg: deals.
void BM_FramesWhileTheSolverSearches(benchmark::State& state)
{
    app::AppOptions options;
    options.winnable = true;
    app::SolverSetup::install(options);
    for (auto _ : state) {
        SpiderGameScene* table = openBenchTable(eGameKind_Classic);
        table->setGameLv(3);
        std::vector<double> frames;
        std::vector<double> waits;
        for (int deal = 0; deal < state.range(0); ++deal) {
            const auto start = Clock::now();
            table->resetGameInfo();
            frames.push_back(msSince(start));
            framesUntilSettled(table, frames, [&] { waits.push_back(msSince(start)); });
            const auto hint = Clock::now();
            table->HintButtonCallback();
            frames.push_back(msSince(hint));
            framesUntilSettled(table, frames);
        }
        closeBenchTable();
        countFrames(state, frames, waits, "deal_wait_ms_median");
    }
    SolverLink::link({});
    SolverLink::setForced(false);
}
BENCHMARK(BM_FramesWhileTheSolverSearches)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond);

// The solver's hint and the desktop's verdict at four suits: twenty moves a deal, each the hint's, with the
// known line forgotten before the hint and again after the move, so both search (on the worker thread).
// Arg: deals. Counters: the longest frame, the 99th percentile, the median time from a move to its verdict.
void BM_FramesWhileTheVerdictLooks(benchmark::State& state)
{
    app::AppOptions options;
    options.solverHint = true;
    app::SolverSetup::install(options);
    app::DesktopVerdict& verdict = app::DesktopVerdict::shared();
    const int service = engine::Director::getInstance().addFrameService([&verdict] { verdict.frame(); });
    for (auto _ : state) {
        SpiderGameScene* table = openBenchTable(eGameKind_Classic);
        table->setGameLv(3);
        std::vector<double> frames;
        std::vector<double> looks;
        const auto frame = [&] {
            const auto start = Clock::now();
            engine::Director::getInstance().stepFrame(1.0f / 60);
            frames.push_back(msSince(start));
            std::this_thread::sleep_for(std::chrono::microseconds(16000));
        };
        for (int deal = 0; deal < state.range(0); ++deal) {
            table->resetGameInfo();
            framesUntilSettled(table, frames);
            for (int move = 0; move < 20; ++move) {
                SolverLine::known() = {};
                const auto hint = Clock::now();
                table->HintButtonCallback();
                frames.push_back(msSince(hint));
                framesUntilSettled(table, frames);
                const std::optional<SolverLine::Step> step = table->solverHint().shown();
                if (!step)
                    break;
                const auto played = Clock::now();
                if (step->deal)
                    table->playStockDeal();
                else
                    table->playRun(step->from, table->m_CPosInfo->m_CFieldCell[size_t(step->from)]->count() - step->count,
                                   step->to);
                frames.push_back(msSince(played));
                // The line is forgotten again: the verdict has to look for itself.
                SolverLine::known() = {};
                frame();
                for (int i = 0; i < 600 && (verdict.searching() || table->isAnyCardSpriteMoving()); ++i)
                    frame();
                looks.push_back(msSince(played));
            }
        }
        closeBenchTable();
        countFrames(state, frames, looks, "verdict_ms_median");
    }
    engine::Director::getInstance().removeFrameService(service);
    SolverLink::link({});
    SolverLink::setHintForced(false);
}
BENCHMARK(BM_FramesWhileTheVerdictLooks)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
