// Winnable deals and the knowing hint in the running game: --winnable (or the settings key) deals the first
// layout of the seed's sequence the solver proves winnable, the same one every time; the hint offers an undo,
// once, when the solver proves the position lost; with neither, nothing changes.
#include "SolverTestSupport.h"

#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/desktop/DesktopDemo.h"
#include "app/desktop/DesktopFrontEnd.h"
#include "app/desktop/DesktopVerdict.h"
#include "app/HeadlessRunner.h"
#include "app/StateDump.h"
#include "engine/Director.h"
#include "engine/PropertyList.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "records/SavedBoardCodec.h"
#include "records/hGameControl.h"
#include "rules/MoveRules.h"
#include "rules/RunRules.h"
#include "solver/ClassicDeal.h"
#include "solver/Solver.h"
#include "table/LostLineNotice.h"
#include "solver/WinnableDeal.h"
#include "table/SolverLink.h"
#include "table/SpiderGameScene.h"
#include "tests/support/SceneWorldTest.h"
#include "tests/tablerules/BoardText.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

using namespace solvertest;

namespace {

class RunningGame : public SceneWorldTest {
protected:
    void SetUp() override
    {
        SceneWorldTest::SetUp();
        engine::SettingsStore::getInstance().reload();
    }
    void TearDown() override
    {
        // The runner was built on *m_app, so it goes before the application; the settings are read
        // again only once the application is gone.
        m_runner.reset();
        m_app.reset();
        engine::SettingsStore::getInstance().reload();
        SceneWorldTest::TearDown();
    }

    void start(uint32_t seed, bool winnable, bool settingsKey = false, bool solverHint = false)
    {
        app::AppOptions options;
        options.headless = true;
        options.dataDirectory = m_dir;
        options.seed = seed;
        options.winnable = winnable;
        options.solverHint = solverHint;
        m_app = std::make_unique<app::Application>(options, &app::DesktopFrontEnd::shared());
        ASSERT_TRUE(m_app->setUp());
        if (settingsKey) {
            engine::SettingsStore::getInstance().setBoolForKey(SolverLink::kSettingsKey, true);
            engine::SettingsStore::getInstance().flush();
        }
        m_app->launch();
        m_runner = std::make_unique<app::HeadlessRunner>(*m_app);
    }
    void run(const std::vector<std::string>& lines) { ASSERT_EQ(m_runner->runLines(lines), 0) << m_runner->error(); }

    // The table's columns after a new Classic game at this many suits.
    std::string newClassicGame(int suits)
    {
        const int level = solver::ClassicDeal::levelForSuits(suits);
        // The buttons count from 0 and the levels from 1: four suits are level 3, whose button is
        // game_btn_lv2.png.
        run({"wait 4", "press menu/mainmenu_btn_classic.png", "frames 2",
             "press game/game_btn_lv" + std::to_string(level - 1) + ".png", "frames 1"});
        // With winnable deals on, the columns stay empty until the search has found a layout, so
        // the wait for the cards starts only after it.
        awaitSolver();
        run({"wait 3"});
        return table() ? columnsOf(*table()->m_CPosInfo) : "";
    }
    // Frames go by until the table's solver search (on its worker thread) has ended: ten seconds at most.
    void awaitSolver()
    {
        // 2000 rounds of 5 ms make the ten seconds. The sleep gives the worker thread real time,
        // and the frame lets the table take up its result.
        for (int i = 0; i < 2000 && table() && table()->solverSearching(); ++i) {
            run({"frames 1"});
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(table() && table()->solverSearching());
    }
    void pressHint()
    {
        run({"press game/game_btn_hint.png", "frames 1"});
        awaitSolver();
        run({"frames 2"});
    }
    static SpiderGameScene* table() { return SpiderGameScene::existingInstance(); }
    bool logged(const std::string& text) const
    {
        return std::any_of(m_log.begin(), m_log.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::unique_ptr<app::Application> m_app;
    std::unique_ptr<app::HeadlessRunner> m_runner;
};

// The parameter is the number of suits, which the test turns into a level.
class WinnableDealTest : public RunningGame, public ::testing::WithParamInterface<int> {};

TEST_P(WinnableDealTest, TheDealIsTheFirstLayoutProvedWinnableFromTheSeed)
{
    const int suits = GetParam();
    const int level = solver::ClassicDeal::levelForSuits(suits);
    const uint32_t seed = 2;
    start(seed, true);
    const std::string dealt = newClassicGame(suits);
    ASSERT_FALSE(HasFatalFailure());
    // Worked out apart from the running game from the same level and seed, so both ways must
    // settle on the same layout.
    auto expected = solver::ClassicDeal::winnableBoard(level, seed, true);
    EXPECT_EQ(dealt, columnsOf(*expected));
    EXPECT_TRUE(logged("winnable deal: proved"));
    // The cards on the table are solved once more, within the node limit that one layout gets at
    // this level.
    solver::Budget budget;
    budget.nodes = solver::WinnableDeal::limitsFor(level).nodesPerLayout;
    EXPECT_EQ(solver::Solver::solve(positionOf(*table()->m_CPosInfo), budget).outcome, solver::Outcome::Won);
}

INSTANTIATE_TEST_SUITE_P(Suits, WinnableDealTest, ::testing::Values(1, 2, 4));

TEST_F(RunningGame, TheSettingsKeyDealsWinnableGamesToo)
{
    // The start option is off here, so the settings key alone has to turn winnable deals on.
    start(6, false, true);
    EXPECT_EQ(newClassicGame(4), columnsOf(*solver::ClassicDeal::winnableBoard(3, 6, true)));
    EXPECT_TRUE(logged("winnable deal: proved"));
}

TEST_F(RunningGame, OffByDefaultTheDealIsTheGamesOwn)
{
    start(6, false);
    EXPECT_EQ(newClassicGame(4), columnsOf(*solver::ClassicDeal::board(3, 6)));
    EXPECT_FALSE(logged("winnable deal"));
}

class KnowingHintTest : public RunningGame {
protected:
    // An unfinished Classic game, saved as the game saves it: two suits left and every column locked, so no
    // line wins; its one undo step moved the Ace of spades onto the two.
    void saveLostGame()
    {
        tablerules::BoardText t(2);
        for (int j = 0; j < 6; ++j)
            t.home(j, j % 2);
        t.column(0, "-90 80").column(1, "-91 81").column(2, "-T0 31 20").column(3, "-T1 30 21")
            .column(4, "-J0 70 61").column(5, "-Q0 71 60").column(6, "-K0 51 40").column(7, "-Q1 50 41")
            .column(8, "-J1 A1 A0").column(9, "K1");
        StackGameDataArray undo;
        ASSERT_FALSE(MoveRules::moveRun(t.board(), 8, 2, 2, undo).empty());
        engine::Dictionary board;
        SavedBoardCodec::writeBoard(t.board(), false, board);
        board["score"] = "499";
        board["time"] = "30";
        board["move"] = "1";
        board["lv"] = "2";
        engine::Dictionary history;
        SavedBoardCodec::writeUndo(undo, history);
        // The board is no deal's: the history says its earlier steps were left out, as a long one's are.
        history[SavedBoardCodec::kStepsLeftOutKey] = "40";
        ASSERT_TRUE(engine::PropertyList::writeDictionary(board, m_dir + hGameControl::kNowClassicFile));
        ASSERT_TRUE(engine::PropertyList::writeDictionary(history, m_dir + hGameControl::kUndoFile));
    }
    void continueSavedGame()
    {
        // "Saved data exists. New game?" No: continue it.
        run({"wait 4", "press menu/mainmenu_btn_classic.png", "frames 2", "press global/global_btn_smallno.png", "wait 2"});
        ASSERT_NE(table(), nullptr);
        ASSERT_EQ(table()->m_aUndoData.size(), 1u);
    }
    static bool noticeShown() { return table()->getChildByTag(SpiderGameScene::kTagLostLineNotice) != nullptr; }
};

TEST_F(KnowingHintTest, AProvedLossIsSaidOnceAndYesTakesTheLastStepBack)
{
    saveLostGame();
    start(1, true);
    continueSavedGame();
    ASSERT_FALSE(HasFatalFailure());

    pressHint();
    ASSERT_TRUE(noticeShown());
    // The notice must show in the state dump as well, listed by its tag among the table's popups.
    const Json::Value popups = app::StateDump::build()["table"]["popups"];
    EXPECT_NE(std::find(popups.begin(), popups.end(), Json::Value(SpiderGameScene::kTagLostLineNotice)), popups.end());
    run({"press global/global_btn_smallno.png", "frames 2"});
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(table()->m_aUndoData.size(), 1u) << "No keeps the position";

    // Once: the same lost position is not announced again.
    run({"wait 2"});
    pressHint();
    EXPECT_FALSE(noticeShown());

    // After an undo the position is new (and lost still): the next hint says so again, and Yes undoes.
    run({"wait 2", "press game/game_btn_undo.png", "wait 1"});
    EXPECT_TRUE(table()->m_aUndoData.empty());
    // The saved game's only step is gone by now, so Yes has nothing to undo and the count must
    // stay as it is here.
    const int moves = table()->moveCount();
    pressHint();
    ASSERT_TRUE(noticeShown());
    run({"press global/global_btn_smallyes.png", "frames 2"});
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(table()->moveCount(), moves) << "nothing left to take back: the undo charges nothing";
}

TEST_F(KnowingHintTest, YesUndoesTheStepThatLedHere)
{
    saveLostGame();
    start(1, true);
    continueSavedGame();
    ASSERT_FALSE(HasFatalFailure());
    const int moves = table()->moveCount();
    pressHint();
    run({"press global/global_btn_smallyes.png", "wait 1"});
    EXPECT_TRUE(table()->m_aUndoData.empty());
    // An undo that takes a step back counts as a move itself, so the count goes up by one, not
    // down.
    EXPECT_EQ(table()->moveCount(), moves + 1);
    EXPECT_EQ(tablerules::columnText(*table()->m_CPosInfo, 8), "-J1 A1 A0");
}

TEST_F(KnowingHintTest, AnUndoDropsTheSearchThatNoLongerCounts)
{
    saveLostGame();
    start(1, true);
    EndlessHooks::cancelled = 0;
    // Linked after start(), so that these hooks are the ones in force when the hint is pressed.
    EndlessHooks::link();
    continueSavedGame();
    ASSERT_FALSE(HasFatalFailure());
    // pressHint() would not do here: it waits for the search to end, and this one runs on until it
    // is cancelled or its ten seconds are up.
    run({"press game/game_btn_hint.png", "frames 2"});
    EXPECT_TRUE(table()->solverSearching()) << "the proof runs while frames go on";
    run({"press game/game_btn_undo.png", "frames 2"});
    EXPECT_FALSE(table()->solverSearching());
    EXPECT_EQ(EndlessHooks::cancelled.load(), 1);
    run({"wait 1"});
    EXPECT_FALSE(noticeShown());
}

TEST_F(RunningGame, ANewGameDropsTheDealSearchBeforeIt)
{
    start(3, true);
    EndlessHooks::cancelled = 0;
    EndlessHooks::link();
    run({"wait 4", "press menu/mainmenu_btn_classic.png", "frames 2", "press game/game_btn_lv2.png", "frames 2"});
    ASSERT_NE(table(), nullptr);
    EXPECT_TRUE(table()->solverSearching()) << "the table waits for the deal, a frame at a time";
    // columnsOf() writes one bar for each column, so ten bars and nothing else mean that no card
    // has been dealt.
    EXPECT_EQ(columnsOf(*table()->m_CPosInfo), "||||||||||");
    table()->resetGameInfo();
    EXPECT_EQ(EndlessHooks::cancelled.load(), 1);
    EXPECT_TRUE(table()->solverSearching()) << "the new game's own search";
    // Closed here and not left to TearDown(), so that the count can be read afterwards; resetting
    // the empty pointers again there does nothing.
    m_runner.reset();
    m_app.reset();
    EXPECT_EQ(EndlessHooks::cancelled.load(), 2) << "closing the table drops it too";
}

TEST_F(KnowingHintTest, WithoutTheOptionTheHintIsAsAlways)
{
    saveLostGame();
    start(1, false);
    continueSavedGame();
    ASSERT_FALSE(HasFatalFailure());
    // The same lost position as in the tests above, so only the missing option keeps the notice
    // away.
    pressHint();
    EXPECT_FALSE(noticeShown());
}

// The solver's hint: each press shows the next move of a winning line from the table as it stands, and
// playing what it shows, and nothing else, wins the deal.
class SolverHintTest : public RunningGame, public ::testing::WithParamInterface<int> {};

TEST_P(SolverHintTest, FollowingTheSolversHintsAloneWinsAWinnableDeal)
{
    {
        const int suits = GetParam();
        start(5, true, false, true);
        newClassicGame(suits);
        ASSERT_NE(table(), nullptr);
        int steps = 0;
        for (; steps < 400 && !RunRules::allCellsFilled(*table()->m_CPosInfo); ++steps) {
            pressHint();
            const std::optional<SolverLine::Step> step = table()->solverHint().shown();
            ASSERT_TRUE(step) << "step " << steps;
            const int before = table()->moveCount();

            if (step->deal) {
                ASSERT_TRUE(table()->playStockDeal()) << "step " << steps;
            } else {
                const int index = table()->m_CPosInfo->m_CFieldCell[size_t(step->from)]->count() - step->count;
                ASSERT_TRUE(table()->playRun(step->from, index, step->to)) << "step " << steps;
            }
            EXPECT_EQ(table()->moveCount(), before + 1);
            // Until the cards lie still (a completed run flies home, the card under it turns).
            for (int i = 0; i < 20 && table()->isAnyCardSpriteMoving(); ++i)
                run({"wait 0.5"});
        }
        EXPECT_TRUE(RunRules::allCellsFilled(*table()->m_CPosInfo)) << "after " << steps << " hints";
        EXPECT_GT(steps, 50);
        SolverLine::known() = {};
    }
}

INSTANTIATE_TEST_SUITE_P(Suits, SolverHintTest, ::testing::Values(1, 4));

// The demo plays the winning line with the table's animations, each move counted; a key stops it and does
// nothing else, and so does a click, which picks up no card.
TEST_F(RunningGame, TheDemoPlaysTheLineUntilAKeyOrAClickStopsIt)
{
    start(5, true, false, true);
    newClassicGame(2);
    ASSERT_NE(table(), nullptr);
    app::DesktopDemo& demo = app::DesktopDemo::shared();
    const auto playUntil = [&](int moves) {
        for (int i = 0; i < 2000 && demo.running() && demo.movesPlayed() < moves; ++i) {
            run({"frames 1"});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    const int before = table()->moveCount();
    run({"demo"});
    EXPECT_TRUE(demo.running());
    playUntil(4);
    ASSERT_TRUE(demo.running());
    run({"key 65"});
    EXPECT_FALSE(demo.running());
    const int played = demo.movesPlayed();
    EXPECT_GE(played, 4);
    run({"wait 3"});
    EXPECT_EQ(demo.movesPlayed(), played);
    EXPECT_EQ(table()->moveCount(), before + played);
    EXPECT_EQ(table()->getChildByTag(GameUI::kTagPausePopup), nullptr) << "the key did only stop the demo";

    run({"demo"});
    playUntil(played + 2);
    run({"down 240 300", "frames 1"});
    EXPECT_FALSE(demo.running());
    run({"up 240 300", "wait 2"});
    EXPECT_FALSE(table()->hasTouchSelection());
    EXPECT_EQ(table()->moveCount(), before + demo.movesPlayed() + played);

    // The headless command refuses where the demo cannot play.
    EXPECT_NE(m_runner->runLines({"press game/game_btn_pause.png", "frames 2", "demo"}), 0);
}

// The verdict above the table: not known until the solver's look ends, then won; a step along the known line
// keeps it won at once; a proved loss says lost.
TEST_F(KnowingHintTest, TheVerdictFollowsThePositionAfterEachMove)
{
    app::DesktopVerdict& verdict = app::DesktopVerdict::shared();
    const auto settled = [&] {
        for (int i = 0; i < 2000 && (verdict.searching() || verdict.current() == "unknown"); ++i) {
            run({"frames 1"});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return verdict.current();
    };
    start(5, true, false, true);
    newClassicGame(2);
    ASSERT_NE(table(), nullptr);
    EXPECT_EQ(settled(), "won");
    // A wide table has its bar at the top edge: the verdict moves to the free middle of the bottom edge.
    run({"surface 1280x720", "frames 2"});
    engine::Node* label = engine::Director::getInstance().getRunningScene()->getChildByTag(app::DesktopVerdict::kTag);
    ASSERT_NE(label, nullptr);
    const engine::Rect surface = engine::Director::getInstance().getSurfaceRect();
    const engine::Rect box = label->getWorldBoundingBox();
    EXPECT_GE(box.minY(), surface.minY());
    EXPECT_LE(box.maxY(), surface.minY() + 40);
    EXPECT_NEAR(box.midX(), surface.midX(), 1);
    run({"surface 480x800", "frames 2"});
    const std::optional<SolverLine::Step> step = SolverLine::known().stepFrom(*table()->m_CPosInfo);
    ASSERT_TRUE(step && !step->deal);
    const int index = table()->m_CPosInfo->m_CFieldCell[size_t(step->from)]->count() - step->count;
    ASSERT_TRUE(table()->playRun(step->from, index, step->to));
    run({"wait 1"});
    EXPECT_EQ(verdict.current(), "won");
    EXPECT_FALSE(verdict.searching()) << "the known line passes through the new position";
    m_runner.reset();
    m_app.reset();

    saveLostGame();
    start(1, false, false, true);
    continueSavedGame();
    EXPECT_EQ(settled(), "lost");
}

TEST_F(KnowingHintTest, TheSolversHintSaysNoWinningLineAndElseFallsBackToTheTablesHint)
{
    saveLostGame();
    start(1, false, false, true);
    continueSavedGame();
    ASSERT_FALSE(HasFatalFailure());
    pressHint();
    EXPECT_TRUE(noticeShown()) << "proved lost";
    EXPECT_FALSE(table()->solverHint().shown());
}

TEST(LostLineNoticeTest, TheTextIsThePlayersLanguageAndEnglishOutside)
{
    EXPECT_STREQ(LostLineNotice::text(0), "No winning line from here — undo?");
    // An index outside the languages, such as 99, falls back to the text of index 0; index 1 must
    // have a text of its own.
    EXPECT_STREQ(LostLineNotice::text(99), LostLineNotice::text(0));
    EXPECT_STRNE(LostLineNotice::text(1), LostLineNotice::text(0));
}

} // namespace
