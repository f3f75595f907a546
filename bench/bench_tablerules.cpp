// The table's rule functions on a full Classic deal: what one touch, hint press or settle costs.
#include "rules/BoardLook.h"
#include "rules/HintRules.h"
#include "rules/MoveRules.h"
#include "rules/RandomLayout.h"
#include "rules/SettleRules.h"
#include "rules/StockRules.h"
#include "rules/TableLayout.h"
#include "rules/UndoRules.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Builds the board the benchmarks in this file start from. The generator's seed is fixed, so a
// given level gives the same cards on every run and timings stay comparable.
engine::RefPtr<PosInfo> dealtBoard(int level)
{
    std::mt19937 rng(42);
    DealLayout deal = RandomLayout::make(RandomLayout::classicDescription(level), [&] { return rng(); });
    auto board = PosInfo::create();
    for (size_t i = 0; i < 10; ++i)
        board->m_CFieldCell[i]->setCardRowInfo(deal.fieldColumns[i].get());
    for (size_t p = 0; p < deal.deckPiles.size(); ++p)
        board->m_aDeckCell[p]->setCardRowInfo(deal.deckPiles[p].get());
    StackGameDataArray undo;
    BoardLook look;
    // Settling goes one step per call: the loop runs on while a call reports a turned card and
    // ends at the first other result. The records gathered in this local undo array are dropped,
    // so the benchmarks start with an empty history.
    while (SettleRules::settle(*board, look, undo).action == SettleAction::CardTurned) {
    }
    return board;
}

void BM_LayoutPassAllColumns(benchmark::State& state)
{
    auto board = dealtBoard(3);
    StackGameDataArray undo;
    for (int k = 0; k < 5; ++k)
        StockRules::deal(*board, true, undo); // 104 - 50 + 50: long columns
    BoardLook look;
    for (auto _ : state) {
        // The count is put back before each pass so that every iteration starts from the same
        // state; -1 is a value no real card count can have. The reset is part of the measured
        // time.
        for (auto& column : board->m_CFieldCell)
            column->m_nLayoutCount = -1;
        auto layout = TableLayout::layoutPass(*board, look);
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_LayoutPassAllColumns);

void BM_HintBuild(benchmark::State& state)
{
    // The benchmark's argument serves twice, as the level of the deal and as the level handed to
    // the hint rules.
    auto board = dealtBoard(static_cast<int>(state.range(0)));
    StackGameDataArray undo;
    StockRules::deal(*board, true, undo);
    BoardLook look = BoardLook::fromBoard(*board);
    for (auto _ : state) {
        HintOutcome outcome = HintRules::build(*board, look, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(outcome);
    }
}
BENCHMARK(BM_HintBuild)->Arg(1)->Arg(3);

// One move of a top card, its settle step, and its undo: the rules' share of a drag and an undo press.
void BM_MoveSettleUndo(benchmark::State& state)
{
    auto board = dealtBoard(1);
    StackGameDataArray undo;
    BoardLook look = BoardLook::fromBoard(*board);
    int from = 0;
    // Looks for the first column whose last card has somewhere to go; a negative target means it
    // has none. With 6 cards in a column the index tried is 5.
    for (; from < 10; ++from)
        if (MoveRules::tapTarget(*board, from, board->m_CFieldCell[static_cast<size_t>(from)]->count() - 1) >= 0)
            break;
    if (from == 10) {
        state.SkipWithError("no move on the deal");
        return;
    }
    for (auto _ : state) {
        // The index and target are worked out again in every iteration, so the search for a target
        // counts in the result too.
        int index = board->m_CFieldCell[static_cast<size_t>(from)]->count() - 1;
        int target = MoveRules::tapTarget(*board, from, index);
        MoveRules::moveRun(*board, from, index, target, undo);
        while (SettleRules::settle(*board, look, undo).action == SettleAction::CardTurned) {
        }
        // Move, settle and undo share one array: the undo works from what the steps before it
        // recorded.
        UndoResult r = UndoRules::undo(*board, undo);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_MoveSettleUndo);

void BM_DealAndUndo(benchmark::State& state)
{
    auto board = dealtBoard(3);
    StackGameDataArray undo;
    for (auto _ : state) {
        // Each deal is taken back at once. The stock holds only five deals, so without the undo
        // the loop would soon be timing an empty stock.
        DealResult deal = StockRules::deal(*board, true, undo);
        UndoResult r = UndoRules::undo(*board, undo);
        benchmark::DoNotOptimize(deal);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_DealAndUndo);

} // namespace
