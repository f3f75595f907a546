// The heads-up display's share of a frame: the clock tick (with and without the ten-second autosave of a long
// game), a score change, and opening the pause popup.
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Scene.h"
#include "engine/sdl/FontconfigLookup.h"
#include "records/hGameControl.h"
#include "rules/CardMoveInfo.h"
#include "rules/RandomLayout.h"
#include "screens/GameUI.h"
#include "screens/PauseLayer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A GameUI without a card table behind it: no card is ever moving or selected and the game actions
// do nothing, so the figures hold the display's work alone.
class BenchTable : public GameUI {
public:
    // Returns null when init() fails; otherwise the RefPtr is the owner.
    static engine::RefPtr<BenchTable> create()
    {
        engine::RefPtr<BenchTable> table(new BenchTable());
        return table->init() ? table : nullptr;
    }
    void setGameOrder(_gameOrder value) override { order = value; }
    bool isAnyCardSpriteMoving() const override { return false; }
    bool hasTouchSelection() const override { return false; }
    void HintButtonCallback() override {}
    void UndoButtonCallback() override {}
    void resetGameInfo() override {}
    void loadGameInfo() override {}
    void retryGameInfo() override {}
    void removeGameInfo() override {}
    void clearHintList() override {}

    // These three are references into gameState(), not copies: what a benchmark writes through
    // them is what GameUI reads.
    _gameOrder& order = gameState().order;
    StackGameDataArray& undo = gameState().history;
    engine::RefPtr<PosInfo>& board = gameState().board;

private:
    BenchTable()
    {
        order = eGameOrder_Play;
        setGameLv(3);
        board = PosInfo::create();
    }
};

// Makes count consecutive cards from first, in one column, each a row further than the last. The
// index wraps at 104: first 103 with count 4 gives cards 103, 0, 1 and 2, with idx % 13 of 12, 0,
// 1 and 2.
CardMoveInfoArray records(int first, int count, _posData kind, int x, int y)
{
    CardMoveInfoArray out;
    for (int i = 0; i < count; ++i) {
        int idx = (first + i) % 104;
        auto card = CardInfo::createWithCardInfo(idx, CardInfo::suitFor(idx, 3), idx % 13, true);
        auto pos = PosData::createWithPosData(kind, x, y + i);
        out.push_back(CardMoveInfo::createWithCardMoveInfo(card.get(), pos.get(), true));
    }
    return out;
}

// Gives the benchmarks a running scene with the display on it, a long history and a dealt board.
// The folder, quiet log and recording audio are set before the table is made, so that it never
// works with the real ones.
struct Setup {
    Setup()
    {
        // mkdtemp() writes the folder's name into this array, so it must not be a string constant.
        char pattern[] = "/tmp/bench_hud_XXXXXX";
        dir = mkdtemp(pattern);
        engine::FontconfigLookup::install();
        engine::FileUtils::getInstance().setWritablePath(dir);
        engine::Log::setQuiet(true);
        engine::AudioPlayer::getInstance().setBackend(std::make_unique<engine::RecordingAudioBackend>());
        hGameControl::shareInstance()->m_tNowPlayGameKind = eGameKind_Classic;
        scene = engine::Scene::create();
        table = BenchTable::create();
        hGameControl::shareInstance()->setGameTable(table.get());
        scene->addChild(table);
        engine::Director::getInstance().runWithScene(scene);
        table->setGameUI();
        // A long game: 2,000 moves of one to four cards.
        for (int s = 0; s < 2000; ++s) {
            // Move 103 takes 4 cards from column 3 to column 6. Over 2,000 moves the counts 1 to 4
            // come to 5,000 cards on each side. The moves are not played on the board below; they
            // only give the history its length.
            int n = 1 + s % 4;
            CardMoveInfoArray a = records(s, n, ePosData_Field, s % 10, 4);
            CardMoveInfoArray b = records(s, n, ePosData_Field, (s + 3) % 10, 6);
            table->undo.push_back(StackGameData::createWithUndoData(&a, &b));
        }
        auto layout = RandomLayout::make(RandomLayout::classicDescription(3));
        for (size_t c = 0; c < 10; ++c)
            table->board->m_CFieldCell[c]->setCardRowInfo(layout.fieldColumns[c].get());
        table->board->m_aDeckCell = layout.deckPiles;
    }
    // The game control was given a bare pointer to the table, so it is cleared before the table is
    // released with the members.
    ~Setup()
    {
        hGameControl::shareInstance()->setGameTable(nullptr);
        engine::Director::getInstance().reset();
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }
    std::string dir;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<BenchTable> table;
};

// Built on the first call and shared, so the long history is made once and outside the timed
// loops. Changes left by one benchmark are seen by the next, so each must set the state it depends
// on.
Setup& setup()
{
    static Setup s;
    return s;
}

// The time is set back in each iteration; left to run on, it would reach the seconds that save and
// mix their cost in.
void BM_ClockTickPlain(benchmark::State& state)
{
    BenchTable& t = *setup().table;
    for (auto _ : state) {
        t.m_nPlayTime = 100; // the tick makes it 101: no save
        t.timerSchedule(1);
    }
}
BENCHMARK(BM_ClockTickPlain)->Unit(benchmark::kMicrosecond);

// The tick at a second ending in 5 in a 2,000-step game, the saves warm from the previous one.
void BM_ClockTickAutosaveLongGame(benchmark::State& state)
{
    BenchTable& t = *setup().table;
    for (auto _ : state) {
        // The tick makes it 3605, a second that saves. Without setting it back, only one tick in
        // ten would.
        t.m_nPlayTime = 3604;
        t.timerSchedule(1);
    }
}
BENCHMARK(BM_ClockTickAutosaveLongGame)->Unit(benchmark::kMillisecond);

void BM_ScoreChange(benchmark::State& state)
{
    BenchTable& t = *setup().table;
    int score = 1000;
    // Stays within 1000 to 9999, so always four digits, and differs from the score before: 1000
    // gives 2000, 1001 gives 2001, and 9000 comes round to 1000.
    for (auto _ : state)
        t.setScore_Classic(score++ % 9000 + 1000);
}
BENCHMARK(BM_ScoreChange)->Unit(benchmark::kMicrosecond);

void BM_PausePopupOpenAndClose(benchmark::State& state)
{
    BenchTable& t = *setup().table;
    for (auto _ : state) {
        // Each opening starts from a game in play, whatever the last one left in the order.
        t.order = eGameOrder_Play;
        t.openPausePopup();
        // Taken off by its tag, so popups do not pile up on the table from one iteration to the
        // next.
        t.removeChildByTag(GameUI::kTagPausePopup);
    }
}
BENCHMARK(BM_PausePopupOpenAndClose)->Unit(benchmark::kMicrosecond);

} // namespace
