// The autosave runs on the main thread inside a clock tick: undo history plus board as one committed pair,
// for a long game.
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "records/GameTableState.h"
#include "records/SaveWriter.h"
#include "records/UndoDictionaryCache.h"
#include "records/hGameControl.h"
#include "records/SavedBoardCodec.h"
#include "rules/RandomLayout.h"
#include "tests/support/RandomPlay.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

struct StillTable : GameTableState {
    StillTable()
    {
        game.level = 3;
        game.restoreCounters(3605, 2000, 0);
    }
    const GameState& gameState() const override { return game; }
    bool isAnyCardSpriteMoving() const override { return false; }
    GameState game;
};

CardMoveInfoArray records(int first, int count, _posData kind, int x, int y, bool open)
{
    CardMoveInfoArray out;
    for (int i = 0; i < count; ++i) {
        int idx = (first + i) % 104;
        auto card = CardInfo::createWithCardInfo(idx, CardInfo::suitFor(idx, 3), idx % 13, open);
        auto pos = PosData::createWithPosData(kind, x, y + i);
        out.push_back(CardMoveInfo::createWithCardMoveInfo(card.get(), pos.get(), open));
    }
    return out;
}

// Mostly one- to four-card moves, a stock deal every 50 steps and a completed run every 100.
StackGameDataArray longGame(int steps)
{
    StackGameDataArray out;
    for (int s = 0; s < steps; ++s) {
        CardMoveInfoArray a;
        CardMoveInfoArray b;
        if (s % 100 == 99) {
            a = records(s, 13, ePosData_Field, s % 10, 5, true);
            a.push_back(CardMoveInfo::create());
            b = a;
        } else if (s % 50 == 49) {
            a = records(s, 10, ePosData_Deck, 2, 0, false);
            b = records(s, 10, ePosData_Field, 0, 7, true);
        } else {
            int n = 1 + s % 4;
            a = records(s, n, ePosData_Field, s % 10, 4, true);
            b = records(s, n, ePosData_Field, (s + 3) % 10, 6, true);
        }
        out.push_back(StackGameData::createWithUndoData(&a, &b));
    }
    return out;
}

struct Setup {
    Setup()
    {
        char pattern[] = "/tmp/bench_records_XXXXXX";
        dir = mkdtemp(pattern);
        engine::FileUtils::getInstance().setWritablePath(dir);
        engine::Log::setQuiet(true);
        control = hGameControl::shareInstance();
        control->setGameTable(&table);
        steps = longGame(2000);
        auto layout = RandomLayout::make(RandomLayout::classicDescription(3));
        board = PosInfo::create();
        for (size_t c = 0; c < 10; ++c)
            board->m_CFieldCell[c]->setCardRowInfo(layout.fieldColumns[c].get());
        board->m_aDeckCell = layout.deckPiles;
    }
    ~Setup()
    {
        control->setGameTable(nullptr);
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }
    std::string dir;
    StillTable table;
    hGameControl* control = nullptr;
    StackGameDataArray steps;
    engine::RefPtr<PosInfo> board;
};

// The shared setup with a game of the given length.
Setup& setup(int64_t steps = 2000)
{
    static Setup s;
    if (int64_t(s.steps.size()) != steps) {
        s.steps = longGame(int(steps));
        hGameControl::removeUndoInfo();
    }
    return s;
}

// The first autosave of a long game (just resumed, or nothing kept from an earlier save).
void BM_AutosaveLongGameCold(benchmark::State& state)
{
    Setup& s = setup(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        hGameControl::removeUndoInfo();
        state.ResumeTiming();
        s.control->saveNowClassicGame(&s.steps, s.board.get());
    }
}
BENCHMARK(BM_AutosaveLongGameCold)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The ten-second autosave in play: a few steps undone and a few made since the last one. In place, or as the
// game makes it: on the main thread only the change is found and handed over; the writer's thread encodes,
// writes, syncs and renames (waited for outside the timing).
void autosaveInPlay(benchmark::State& state, bool background)
{
    Setup& s = setup(state.range(0));
    StackGameDataArray fresh = longGame(8);
    SaveWriter::shared().setBackground(background);
    s.control->saveUndoInfo(&s.steps);
    for (auto _ : state) {
        state.PauseTiming();
        SaveWriter::shared().flush();
        s.steps.resize(s.steps.size() - 4);
        for (int i = 0; i < 4; ++i)
            s.steps.push_back(StackGameData::createWithUndoData(
                &fresh[static_cast<size_t>(i)]->m_aACardPostionInfo, &fresh[static_cast<size_t>(i)]->m_aBCardPostionInfo));
        state.ResumeTiming();
        s.control->saveNowClassicGame(&s.steps, s.board.get());
    }
    SaveWriter::shared().setBackground(false);
}

void BM_AutosaveLongGameInPlay(benchmark::State& state) { autosaveInPlay(state, false); }
BENCHMARK(BM_AutosaveLongGameInPlay)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_AutosaveLongGameInPlayBackground(benchmark::State& state) { autosaveInPlay(state, true); }
BENCHMARK(BM_AutosaveLongGameInPlayBackground)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The first save of a resumed long game, main thread only: every step is copied for the writer.
void BM_AutosaveLongGameColdBackground(benchmark::State& state)
{
    Setup& s = setup(state.range(0));
    SaveWriter::shared().setBackground(true);
    for (auto _ : state) {
        state.PauseTiming();
        SaveWriter::shared().flush();
        hGameControl::removeUndoInfo();
        state.ResumeTiming();
        s.control->saveNowClassicGame(&s.steps, s.board.get());
    }
    SaveWriter::shared().setBackground(false);
}
BENCHMARK(BM_AutosaveLongGameColdBackground)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The writer thread's share of an in-play autosave: the change applied and the history file's text made from
// the kept steps' text; with toDisk, the file written too (temporary file, fsync, rename).
void writerShare(benchmark::State& state, bool toDisk)
{
    Setup& s = setup(state.range(0));
    StackGameDataArray fresh = longGame(8);
    UndoDictionaryCache game;   // the table thread's half
    UndoDictionaryCache writer; // the writer thread's half
    writer.apply(game.diff(s.steps));
    const std::string path = s.dir + "/writer_share.plist";
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.steps.resize(s.steps.size() - 4);
        for (int i = 0; i < 4; ++i)
            s.steps.push_back(StackGameData::createWithUndoData(
                &fresh[static_cast<size_t>(i)]->m_aACardPostionInfo, &fresh[static_cast<size_t>(i)]->m_aBCardPostionInfo));
        UndoDictionaryCache::Change change = game.diff(s.steps);
        state.ResumeTiming();
        writer.apply(change);
        const std::string& text = writer.text();
        bytes = text.size();
        if (toDisk)
            SaveWriter::writeText(text, path);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_AutosaveWriterShare(benchmark::State& state) { writerShare(state, false); }
BENCHMARK(BM_AutosaveWriterShare)->Arg(2000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);

void BM_AutosaveWriterShareToDisk(benchmark::State& state) { writerShare(state, true); }
BENCHMARK(BM_AutosaveWriterShareToDisk)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_LoadUndoLongGame(benchmark::State& state)
{
    Setup& s = setup();
    s.control->saveUndoInfo(&s.steps);
    for (auto _ : state) {
        auto steps = hGameControl::loadUndoInfo();
        benchmark::DoNotOptimize(steps);
    }
}
BENCHMARK(BM_LoadUndoLongGame)->Unit(benchmark::kMillisecond);

void BM_ClassicLayout(benchmark::State& state)
{
    for (auto _ : state) {
        auto layout = RandomLayout::make(RandomLayout::classicDescription(3));
        benchmark::DoNotOptimize(layout);
    }
}
BENCHMARK(BM_ClassicLayout)->Unit(benchmark::kMicrosecond);

// The check a saved history passes before the game offers it: every step taken back and redone by the rules,
// and the start a deal. The longest game of random play among the first 300 seeds (62 steps); the check grows
// with the steps.
void BM_HistoryReplayCheck(benchmark::State& state)
{
    engine::Log::setQuiet(true);
    GameState game = playedClassicGame(292, 100000);
    const std::vector<int> deal = RandomLayout::classicDescription(1);
    for (auto _ : state) {
        bool replays = SavedBoardCodec::historyReplays(game.history, *game.board, deal);
        benchmark::DoNotOptimize(replays);
    }
    state.counters["steps"] = static_cast<double>(game.history.size());
    state.counters["per_step"] = benchmark::Counter(static_cast<double>(game.history.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HistoryReplayCheck)->Unit(benchmark::kMicrosecond);

} // namespace
