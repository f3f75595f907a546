// The solver on the game's own Classic deals (the first deal of `spider --seed S`, S = 1, 2, …), one second
// per deal: share decided and won, median and 99th-percentile time and nodes. The sweeps take minutes:
//   build/bench/bench_solver --benchmark_filter=Sweep
#include "solver/ClassicDeal.h"
#include "solver/MoveGenerator.h"
#include "solver/SearchBoard.h"
#include "solver/Solver.h"
#include "solver/Tally.h"
#include "solver/WinnableDeal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

solver::Position classicPosition(int suits, uint32_t seed)
{
    return *solver::Position::fromBoard(*solver::ClassicDeal::board(solver::ClassicDeal::levelForSuits(suits), seed), true);
}

// Args: suits, deals. One iteration decides every deal; the figures are counters.
void BM_SolveSweep(benchmark::State& state)
{
    const int suits = static_cast<int>(state.range(0));
    const uint32_t deals = static_cast<uint32_t>(state.range(1));
    solver::Budget budget;
    budget.milliseconds = 1000;
    for (auto _ : state) {
        solver::Tally tally;
        for (uint32_t seed = 1; seed <= deals; ++seed)
            tally.add(solver::Solver::solve(classicPosition(suits, seed), budget));
        state.counters["decided_pct"] = 100 * tally.decidedShare();
        state.counters["won_pct"] = 100 * tally.wonShare();
        state.counters["lost"] = static_cast<double>(tally.lost());
        state.counters["ms_median"] = tally.millisecondsAt(0.5);
        state.counters["ms_p99"] = tally.millisecondsAt(0.99);
        state.counters["nodes_median"] = tally.nodesAt(0.5);
        state.counters["nodes_p99"] = tally.nodesAt(0.99);
        state.counters["moves_median"] = tally.medianSolutionLength();
        std::fprintf(stderr, "%d suits: %s\n", suits, tally.summary().c_str());
    }
}
BENCHMARK(BM_SolveSweep)->Args({1, 1000})->Args({2, 1000})->Args({4, 1000})->Iterations(1)->Unit(benchmark::kSecond);

// What --winnable adds to a new Classic deal, over seeds 1..200 at one level (arg: suits): the time to the
// dealt layout (median and worst), the share proved winnable (and proved at the first layout), the layouts
// drawn on average.
void BM_WinnableDeal(benchmark::State& state)
{
    const int suits = static_cast<int>(state.range(0));
    const std::vector<int> description = RandomLayout::classicDescription(solver::ClassicDeal::levelForSuits(suits));
    for (auto _ : state) {
        std::vector<double> ms;
        int proved = 0;
        int firstProved = 0;
        int layouts = 0;
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            std::mt19937 generator(seed);
            const auto started = std::chrono::steady_clock::now();
            const solver::WinnableDeal::Drawn drawn =
                solver::WinnableDeal::draw(description, true, [&] { return static_cast<uint32_t>(generator()); });
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
            proved += drawn.proved;
            firstProved += drawn.proved && drawn.layouts == 1;
            layouts += drawn.layouts;
        }
        std::sort(ms.begin(), ms.end());
        state.counters["ms_median"] = ms[ms.size() / 2];
        state.counters["ms_max"] = ms.back();
        state.counters["proved_pct"] = 100.0 * proved / static_cast<double>(ms.size());
        state.counters["first_layout_pct"] = 100.0 * firstProved / static_cast<double>(ms.size());
        state.counters["layouts_mean"] = layouts / static_cast<double>(ms.size());
    }
}
BENCHMARK(BM_WinnableDeal)->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);

// Search speed: boards entered per second on a 4-suit deal that no budget here decides.
void BM_SearchNodes(benchmark::State& state)
{
    const solver::Position position = classicPosition(4, 1);
    solver::Budget budget;
    budget.nodes = 200000;
    uint64_t nodes = 0;
    for (auto _ : state)
        nodes += solver::Solver::solve(position, budget).nodes;
    state.counters["nodes_per_s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SearchNodes)->Unit(benchmark::kMillisecond);

// One move made and taken back, with the board key, as the search does at every node.
void BM_MoveAndUndo(benchmark::State& state)
{
    solver::SearchBoard board(classicPosition(2, 1));
    std::vector<solver::Candidate> moves;
    solver::MoveGenerator::generate(board, moves);
    size_t i = 0;
    for (auto _ : state) {
        const solver::Candidate& m = moves[i++ % moves.size()];
        if (m.count == 0)
            board.deal();
        else
            board.moveRun(m.from, m.count, m.to);
        benchmark::DoNotOptimize(board.key());
        board.undo();
    }
}
BENCHMARK(BM_MoveAndUndo);

} // namespace
