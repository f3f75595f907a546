// The desktop's statistics and deal numbers: what they count, their files, and how they come back after a
// restart; redo through the headless runner.
#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/HeadlessRunner.h"
#include "app/StateDump.h"
#include "app/desktop/DesktopDealNumbers.h"
#include "app/desktop/DesktopFrontEnd.h"
#include "app/desktop/DesktopStatistics.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "solver/ClassicDeal.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Stats = app::DesktopStatistics;

// The cards of each column, by identity.
std::vector<std::vector<int>> cardsOf(const PosInfo& board)
{
    std::vector<std::vector<int>> out;
    for (const auto& column : board.m_CFieldCell) {
        out.emplace_back();
        for (int i = 0; i < column->count(); ++i)
            out.back().push_back(column->getCardInfo(i)->m_nIdxNumber);
    }
    return out;
}
std::vector<std::vector<int>> cardsOf(const Json::Value& field)
{
    std::vector<std::vector<int>> out;
    for (const auto& column : field) {
        out.emplace_back();
        for (const auto& card : column)
            out.back().push_back(card[0].asInt());
    }
    return out;
}

TEST(DesktopStatisticsCounting, AGameIsPlayedAtItsFirstMoveAndLostWhenReplacedUnfinished)
{
    Stats::Data data;
    data.startGame(Stats::ClassicSlot, Stats::TwoSuits);
    data.startGame(Stats::ClassicSlot, Stats::TwoSuits); // never played: not counted at all
    EXPECT_EQ(data.rows[Stats::TwoSuits].played, 0);
    data.firstMove(Stats::ClassicSlot);
    data.firstMove(Stats::ClassicSlot);
    EXPECT_EQ(data.rows[Stats::TwoSuits].played, 1);
    data.win(Stats::ClassicSlot, 620, 300, 120);
    data.startGame(Stats::ClassicSlot, Stats::TwoSuits);
    data.firstMove(Stats::ClassicSlot);
    data.win(Stats::ClassicSlot, 580, 250, 140);
    const Stats::Record& r = data.rows[Stats::TwoSuits];
    EXPECT_EQ(r.won, 2);
    EXPECT_EQ(r.streak, 2);
    EXPECT_EQ(r.bestScore, 620) << "the highest score";
    EXPECT_EQ(r.bestTime, 250) << "the shortest time";
    EXPECT_EQ(r.fewestMoves, 120);

    // A stage in between is another slot: the Classic game waits, and goes on when resumed.
    data.startGame(Stats::ClassicSlot, Stats::TwoSuits);
    data.firstMove(Stats::ClassicSlot);
    data.startGame(Stats::StageSlot, Stats::Stages);
    data.resumeGame(Stats::ClassicSlot, Stats::TwoSuits, true);
    EXPECT_EQ(data.rows[Stats::TwoSuits].streak, 2);
    EXPECT_EQ(data.rows[Stats::TwoSuits].played, 3);
    data.startGame(Stats::ClassicSlot, Stats::OneSuit);
    EXPECT_EQ(data.rows[Stats::TwoSuits].streak, 0) << "replaced unfinished: lost";
    EXPECT_EQ(data.rows[Stats::TwoSuits].longestStreak, 2);
    EXPECT_EQ(data.rows[Stats::TwoSuits].won, 2);
    // A saved game the file does not know (a lost file) is counted as played when it has moves.
    Stats::Data fresh;
    fresh.resumeGame(Stats::ClassicSlot, Stats::FourSuits, true);
    EXPECT_EQ(fresh.rows[Stats::FourSuits].played, 1);
}

TEST(DesktopStatisticsFile, ReadsBackWhatItWritesAndRefusesWhatDoesNotCheckOut)
{
    Stats::Data data;
    data.startGame(Stats::ClassicSlot, Stats::FourSuits);
    data.firstMove(Stats::ClassicSlot);
    data.win(Stats::ClassicSlot, -12, 5000, 900);
    data.startGame(Stats::StageSlot, Stats::Stages);
    data.firstMove(Stats::StageSlot);
    EXPECT_EQ(Stats::parse(Stats::format(data)), data);
    EXPECT_EQ(Stats::parse(Stats::format(Stats::Data())), Stats::Data());

    const std::string good = Stats::format(data);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string bad[] = {
        "",
        replaced("spider statistics 1", "spider statistics 2"),
        replaced("4suits 1 1 1 1", "4suits 1 2 1 1"),          // more won than played
        replaced("4suits 1 1 1 1", "4suits 1 1 2 1"),          // a streak longer than the longest
        replaced("4suits 1 1 1 1 -12", "4suits 1 1 1 1 x"),    // not a number
        replaced("5000", "-5"),                                // a time below zero
        replaced("1suit 0 0 0 0 - - -", "1suit 0 0 0 0 - 7 -"), // a best time without a win
        replaced("1suit 0 0 0 0", "1suit 0 0 0 99999999999"),
        replaced("stage 1 1 3", "stage 1 1 0"),                // an open stage in a level's row
        replaced("classic 0 0 0 0", "classic 0 0"),
        replaced("900 0", "900 2"),                            // more won with hints than won
        replaced("stage 1 1 3 0", "stage 1 1 3 2"),
        good + "more\n",
    };
    for (const std::string& text : bad)
        EXPECT_FALSE(Stats::parse(text)) << text;

    // A file from before hints were counted: its wins were won without.
    std::string old = replaced("900 0", "900");
    old.replace(old.find("stage 1 1 3 0"), 13, "stage 1 1 3");
    EXPECT_EQ(Stats::parse(old), data);
}

TEST(DesktopStatisticsCounting, AWinAfterAHintCountsAsWonWithHints)
{
    Stats::Data data;
    for (bool hinted : {true, false, true}) {
        data.startGame(Stats::ClassicSlot, Stats::TwoSuits);
        data.firstMove(Stats::ClassicSlot);
        if (hinted)
            data.hintShown(Stats::ClassicSlot);
        data.win(Stats::ClassicSlot, 700, 100, 120);
    }
    EXPECT_EQ(data.rows[Stats::TwoSuits].won, 3);
    EXPECT_EQ(data.rows[Stats::TwoSuits].wonWithHints, 2);
    EXPECT_EQ(Stats::parse(Stats::format(data)), data);
}

TEST(DesktopDealFile, RefusesWhatDoesNotCheckOut)
{
    const app::DesktopDealNumbers::Stored stored{4294967295u, "0123456789abcdef"};
    auto back = app::DesktopDealNumbers::parse(app::DesktopDealNumbers::format(stored));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->number, stored.number);
    EXPECT_EQ(back->fingerprint, stored.fingerprint);
    for (const char* text : {"", "spider deal 1\n", "spider deal 1\n7\n", "spider deal 1\n-7 0123456789abcdef\n",
                             "spider deal 1\n4294967296 0123456789abcdef\n", "spider deal 1\n7 0123456789ABCDEF\n",
                             "spider deal 1\n7 0123456789abcde\n", "spider deal 1\n7 0123456789abcdef x\n",
                             "spider deal 2\n7 0123456789abcdef\n"})
        EXPECT_FALSE(app::DesktopDealNumbers::parse(text)) << text;
}

// Runs of the program on one data folder, each a fresh application, as a restart makes.
class DesktopRunsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("spider-records-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The dump the runner's `dump` command writes, after the lines have run.
    Json::Value runProgram(std::vector<std::string> lines, std::optional<uint32_t> seed,
                           std::optional<uint32_t> deal = std::nullopt, const std::string& folder = "data")
    {
        engine::Director::getInstance().reset();
        app::AppOptions options;
        options.headless = true;
        options.dataDirectory = (m_dir / folder).string();
        options.seed = seed;
        options.deal = deal;
        Json::Value dump;
        {
            app::Application application(options, &app::DesktopFrontEnd::shared());
            EXPECT_TRUE(application.setUp());
            application.launch();
            app::HeadlessRunner runner(application);
            const std::string path = (m_dir / "dump.json").string();
            lines.push_back("dump " + path);
            EXPECT_EQ(runner.runLines(lines), 0) << runner.error();
            std::ifstream in(path);
            std::string errors;
            EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &dump, &errors)) << errors;
        }
        engine::Director::getInstance().reset();
        return dump;
    }
    static std::vector<std::string> newGameAtTwoSuits()
    {
        return {"wait 1.1", "press menu/mainmenu_btn_classic.png", "frames 2", "press game/game_btn_lv1.png",
                "wait 6"};
    }
    static std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    std::string dataFile(const char* name) const { return (m_dir / "data" / name).string(); }

    fs::path m_dir;
};

TEST_F(DesktopRunsTest, RedoThroughTheScriptAndTheDump)
{
    // Deal 7 at two suits: the ace on column 0 goes onto the two on column 2; then a row from the stock.
    const std::vector<std::string> game = plus(newGameAtTwoSuits(), {"dragcard 39 2", "wait 1", "tapcard 84", "wait 2"});
    const Json::Value played = runProgram(game, 7, std::nullopt, "r1");
    ASSERT_EQ(played["table"]["undo"].asInt(), 2);
    const std::vector<std::string> undoTwice = {"press game/game_btn_undo.png", "wait 2", "press game/game_btn_undo.png",
                                                "wait 2"};
    Json::Value undone = runProgram(plus(game, undoTwice), 7, std::nullopt, "r2");
    EXPECT_EQ(undone["redo"].asInt(), 2);
    EXPECT_EQ(undone["table"]["undo"].asInt(), 0);

    Json::Value redone = runProgram(plus(plus(game, undoTwice), {"redo", "wait 2", "redo", "wait 2"}), 7, std::nullopt, "r3");
    EXPECT_EQ(redone["redo"].asInt(), 0);
    EXPECT_EQ(redone["table"]["field"], played["table"]["field"]);
    EXPECT_EQ(redone["table"]["deck"], played["table"]["deck"]);
    EXPECT_EQ(redone["table"]["moves"].asInt(), played["table"]["moves"].asInt() + 4) << "two undos, two redos";

    // Nothing to redo is a failing line, as a button that cannot be pressed is.
    engine::Director::getInstance().reset();
    app::AppOptions options;
    options.headless = true;
    options.dataDirectory = (m_dir / "data2").string();
    app::Application application(options, &app::DesktopFrontEnd::shared());
    ASSERT_TRUE(application.setUp());
    application.launch();
    app::HeadlessRunner runner(application);
    EXPECT_EQ(runner.runLines({"wait 1.1", "redo"}), 2);
    EXPECT_NE(runner.error().find("line 2: redo"), std::string::npos) << runner.error();
}

TEST_F(DesktopRunsTest, TheSavedGameKeepsItsDealNumberAndItsStatisticsAcrossARestart)
{
    Json::Value first = runProgram(plus(newGameAtTwoSuits(), {"dragcard 39 2", "wait 1", "background"}), 7);
    EXPECT_EQ(first["deal"].asUInt(), 7u);
    EXPECT_EQ(first["statistics"]["2 suits"]["played"].asInt(), 1);
    // Each restart below starts from this data folder (the third start of one would ask for a review).
    fs::copy(m_dir / "data", m_dir / "saved", fs::copy_options::recursive);
    auto restore = [this] {
        fs::remove_all(m_dir / "data");
        fs::copy(m_dir / "saved", m_dir / "data", fs::copy_options::recursive);
    };

    // Another seed; the saved game continued ("New game?" No).
    Json::Value again = runProgram({"wait 1.1", "press menu/mainmenu_btn_classic.png", "frames 2",
                                    "press global/global_btn_smallno.png", "wait 6"},
                                   99);
    EXPECT_EQ(again["deal"].asUInt(), 7u);
    EXPECT_EQ(again["title"].asString(), "Spider - Classic, 2 suits - deal 7");
    EXPECT_EQ(again["statistics"]["2 suits"]["played"].asInt(), 1) << "the same game, not a new one";

    // A deal file that speaks of another deal gives no number rather than a wrong one; a damaged one is kept
    // aside.
    for (const std::string& text : {std::string("spider deal 1\n8 0123456789abcdef\n"), std::string("damaged")}) {
        restore();
        { std::ofstream(dataFile(app::DesktopDealNumbers::kFileName)) << text; }
        Json::Value unsure = runProgram({"wait 1.1", "press menu/mainmenu_btn_classic.png", "frames 2",
                                         "press global/global_btn_smallno.png", "wait 6"},
                                        99);
        EXPECT_TRUE(unsure["deal"].isNull()) << text;
        EXPECT_EQ(unsure["title"].asString(), "Spider - Classic, 2 suits") << text;
    }
    EXPECT_TRUE(fs::exists(dataFile("desktop_deal.txt.corrupt")));

    // A damaged statistics file is kept aside too, and counting starts again.
    { std::ofstream(dataFile(Stats::kFileName)) << "spider statistics 1\n1suit 1 2 3\n"; }
    Json::Value recounted = runProgram({"wait 1.1"}, 99);
    EXPECT_EQ(recounted["statistics"]["2 suits"]["played"].asInt(), 0);
    EXPECT_TRUE(fs::exists(dataFile("desktop_statistics.txt.corrupt")));
}

TEST_F(DesktopRunsTest, ANumberAlwaysDealsTheSameCardsTheSolverTakes)
{
    // The first deal after --seed S is deal S; --deal N deals N whatever the seed.
    // Each run on a data folder of its own: none has a saved game to offer.
    const Json::Value seeded = runProgram(newGameAtTwoSuits(), 123, std::nullopt, "a");
    const Json::Value asked = runProgram(newGameAtTwoSuits(), 5, 123, "b");
    EXPECT_EQ(seeded["deal"].asUInt(), 123u);
    EXPECT_EQ(asked["deal"].asUInt(), 123u);
    EXPECT_EQ(seeded["table"]["field"], asked["table"]["field"]);
    EXPECT_EQ(seeded["table"]["deck"], asked["table"]["deck"]);

    // A later deal draws its number, and that number deals it again.
    const std::vector<std::string> twoDeals =
        plus(newGameAtTwoSuits(), {"dragcard 39 2", "wait 1", "press game/game_btn_pause.png", "frames 30",
                                   "press game/gamepause_btn_newgame.png", "frames 30",
                                   "press global/global_btn_smallyes.png", "wait 1", "press game/game_btn_lv1.png",
                                   "wait 6"});
    const Json::Value second = runProgram(twoDeals, 7, std::nullopt, "c");
    ASSERT_TRUE(second["deal"].isUInt());
    EXPECT_NE(second["deal"].asUInt(), 7u);
    const Json::Value replayed = runProgram(newGameAtTwoSuits(), 1, second["deal"].asUInt(), "d");
    EXPECT_EQ(replayed["table"]["field"], second["table"]["field"]);
    EXPECT_EQ(cardsOf(*solver::ClassicDeal::board(2, second["deal"].asUInt())), cardsOf(second["table"]["field"]))
        << "spider-solve --seed N takes the same deal";
}

} // namespace
