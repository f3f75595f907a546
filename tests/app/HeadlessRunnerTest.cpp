/*
 * Runs the application without a window by script lines and checks what comes out: the run's
 * result, the error text, the state dump, screenshots and saved files. A run gives 0 when its
 * lines went through and 2 when one failed, and the runner's error then begins with that line's
 * number. The fixture builds a fresh application and runner on an empty folder; tests that need
 * other options build their own. The engine's director, the game control and the recording host
 * are shared by the whole process, so tests reset or clear the ones they depend on, and an
 * application is destroyed before the director is reset.
 */
#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/desktop/DesktopFrontEnd.h"
#include "app/HeadlessRunner.h"
#include "app/StateDump.h"
#include "app/TableCommands.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ImageDecoder.h"
#include "engine/Log.h"
#include "host/recording/RecordingHost.h"
#include "engine/PropertyList.h"
#include "records/SavedBoardCodec.h"
#include "records/hGameControl.h"
#include "rules/BoardEdit.h"
#include "rules/HintRules.h"
#include "table/SpiderGameScene.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The folder's name carries the process id and the test's name, so test programs running side by
// side do not share data. The runner holds on to the application it was built from, so the two are
// made and dropped as a pair.
class HeadlessRunnerTest : public ::testing::Test {
protected:
    // Some tests call TearDown and SetUp themselves to begin again in the middle, so this has to
    // work repeatedly within one test, on the same folder name.
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("spider-runner-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A saved game left in the folder would bring up the question whether to continue it, and
        // the scripts' presses would then meet another screen.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        engine::Director::getInstance().reset();
        app::AppOptions options;
        options.headless = true;
        options.dataDirectory = (m_dir / "data").string();
        // The first deal after a seed has the seed's number, so the table is deal 7 in each run.
        // Card numbers in the scripts and the kept pictures depend on it.
        options.seed = 7;
        m_app = std::make_unique<app::Application>(options, &app::DesktopFrontEnd::shared());
        ASSERT_TRUE(m_app->setUp());
        m_app->launch();
        m_runner = std::make_unique<app::HeadlessRunner>(*m_app);
    }
    void TearDown() override
    {
        // The runner refers to the application and goes first; the application goes before the
        // director it ran on is reset. The folder is removed last, when nothing is left that could
        // write to it.
        m_runner.reset();
        m_app.reset();
        engine::Director::getInstance().reset();
        fs::remove_all(m_dir);
    }

    fs::path m_dir;
    std::unique_ptr<app::Application> m_app;
    std::unique_ptr<app::HeadlessRunner> m_runner;
};

TEST_F(HeadlessRunnerTest, WaitAdvancesTheClockInSixtiethsOfASecond)
{
    // 60 frames for the first wait, 30 for the frames line and 30 for the last wait make 120,
    // which is 2 seconds at 60 a second. The comment line and the empty line take no time.
    ASSERT_EQ(m_runner->runLines({"wait 1", "frames 30", "# a comment", "", "wait 0.5 # trailing comment"}), 0)
        << m_runner->error();
    EXPECT_NEAR(app::StateDump::build()["time"].asDouble(), 2.0, 1e-4);
}

TEST_F(HeadlessRunnerTest, BadLinesStopTheRunNamingTheLine)
{
    struct Case {
        std::vector<std::string> lines;
        std::string message;
    };
    const Case cases[] = {
        {{"wait 1", "jump 3"}, "line 2: unknown command 'jump'"},
        {{"wait soon"}, "line 1: wait"},
        {{"tap 10"}, "line 1: tap"},
        {{"", "drag 0 0 10 10 0"}, "line 2: drag"},
        {{"key sideways"}, "line 1: key"},
        {{"press no/such_picture.png"}, "line 1: press"},
        {{"frames -3"}, "line 1: frames"},
        // Numbers past a sane range once wrapped: "wait 4e7" did nothing, "wait 3e8" ran for half an hour.
        {{"wait 4e7"}, "line 1: wait"},
        {{"wait 3e8"}, "line 1: wait"},
        {{"wait 3600.5"}, "line 1: wait"},
        {{"frames 2147483647"}, "line 1: frames"},
        {{"frames 216001"}, "line 1: frames"},
        {{"drag 0 0 10 10 1001"}, "line 1: drag"},
        {{"drag 0 0 10 10 99999999999"}, "line 1: drag"},
        {{"tap 1e30 5"}, "line 1: tap"},
        {{"down 5 -10001"}, "line 1: down"},
        {{"press some.png 1001"}, "line 1: press"},
        {{"key 70000"}, "line 1: key"},
    };
    // The cases share one runner, so a failed run must leave it usable, and each new run counts
    // its lines from 1 again.
    for (const auto& c : cases) {
        EXPECT_EQ(m_runner->runLines(c.lines), 2) << c.message;
        // rfind with position 0 can match only at the very start, which makes this a test of the
        // message's beginning.
        EXPECT_EQ(m_runner->error().rfind(c.message, 0), 0u) << m_runner->error();
    }
}

TEST_F(HeadlessRunnerTest, AFrameBudgetStopsTheClockButNotTheScript)
{
    // The budget is in frames: the first wait asks for 60 and gets 30, the next line gets none,
    // and the clock stands at 30 / 60 = 0.5 seconds. Lines that need no frames, such as the dump,
    // still run.
    m_runner->setFrameBudget(30);
    ASSERT_EQ(m_runner->runLines({"wait 1", "frames 100", "dump " + (m_dir / "d.json").string()}), 0)
        << m_runner->error();
    EXPECT_NEAR(app::StateDump::build()["time"].asDouble(), 0.5, 1e-4);
    EXPECT_TRUE(fs::exists(m_dir / "d.json"));
}

TEST_F(HeadlessRunnerTest, DumpHasEveryContractKey)
{
    auto path = (m_dir / "dump.json").string();
    ASSERT_EQ(m_runner->runLines({"wait 1", "dump " + path}), 0) << m_runner->error();
    std::ifstream in(path);
    Json::Value dump;
    std::string errors;
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &dump, &errors)) << errors;
    // isMember is also true for a key whose value is null, so "table" has to be present here
    // although the script has started no game.
    for (const char* key : {"time", "scene", "gameKind", "table", "control", "bridge", "host", "audio", "nodes"})
        EXPECT_TRUE(dump.isMember(key)) << key;
    EXPECT_TRUE(dump["audio"].isMember("music"));
    EXPECT_TRUE(dump["audio"]["effects"].isArray());
    EXPECT_TRUE(dump["host"].isArray());
    EXPECT_EQ(dump["nodes"]["type"].asString(), "Scene");
    for (const char* key : {"type", "tag", "z", "visible", "opacity", "color", "box", "children"})
        EXPECT_TRUE(dump["nodes"].isMember(key)) << key;
}

// Without a surface line the picture has the design's size. The file is decoded again, so it must
// be a readable picture and not merely exist.
TEST_F(HeadlessRunnerTest, ScreenshotIsADesignSizedPng)
{
    auto path = (m_dir / "shot.png").string();
    ASSERT_EQ(m_runner->runLines({"wait 0.1", "screenshot " + path}), 0) << m_runner->error();
    auto bytes = engine::FileUtils::getInstance().getStringFromFile(path);
    ASSERT_TRUE(bytes);
    const engine::Image picture = engine::ImageDecoder::decode(*bytes, "shot.png");
    EXPECT_EQ(picture.width(), 480);
    EXPECT_EQ(picture.height(), 800);
}

// At a surface size the table lays out for it: screenshots are that size and the cloth reaches every edge; the
// portrait surface's screenshot is the one a run without a size takes, byte for byte.
TEST_F(HeadlessRunnerTest, ASurfaceSizeGivesTheWideTableItsScreenshotsAndDump)
{
    const std::vector<std::string> table = {"wait 3", "press menu/mainmenu_btn_classic.png", "frames 2",
                                            "press game/game_btn_lv1.png", "wait 6"};
    // The surface line goes in front of the others, so the size holds from the first frame. The
    // lambda reads m_runner at each call, so it goes on working after SetUp has replaced the
    // runner. A picture that cannot be read comes back as an empty string.
    auto shoot = [&](const std::string& surface, const std::string& name) {
        std::vector<std::string> lines = table;
        if (!surface.empty())
            lines.insert(lines.begin(), "surface " + surface);
        lines.push_back("screenshot " + (m_dir / name).string());
        lines.push_back("dump " + (m_dir / (name + ".json")).string());
        EXPECT_EQ(m_runner->runLines(lines), 0) << m_runner->error();
        auto bytes = engine::FileUtils::getInstance().getStringFromFile((m_dir / name).string());
        return bytes ? *bytes : std::string();
    };
    const std::string portrait = shoot("", "portrait.png");
    struct Case {
        const char* surface;
        int width, height;
    };
    for (Case c : {Case{"1280x720", 1280, 720}, Case{"1920x1080", 1920, 1080}, Case{"1000x400", 1000, 400}}) {
        SCOPED_TRACE(c.surface);
        // A new application for each size: the script starts from the main menu, and the same seed
        // gives each size the same deal.
        TearDown();
        SetUp();
        const engine::Image picture = engine::ImageDecoder::decode(shoot(c.surface, "wide.png"), "wide.png");
        ASSERT_EQ(picture.width(), c.width);
        ASSERT_EQ(picture.height(), c.height);
        // One point each near the left, the right and the bottom edge. At 1280 x 720 they are (2,
        // 360), (1277, 360) and (640, 717).
        for (auto [x, y] : {std::pair{2, c.height / 2}, std::pair{c.width - 3, c.height / 2},
                            std::pair{c.width / 2, c.height - 3}}) {
            // A pixel takes four bytes, red first and green second, so x = 2 begins at byte 8 of
            // its row.
            const uint8_t* p = picture.row(y) + size_t(x) * 4;
            EXPECT_GT(p[1], p[0] + 40) << "cloth at " << x << "," << y; // green, not the bars' black
        }
        std::ifstream in(m_dir / "wide.png.json");
        Json::Value dump;
        in >> dump;
        EXPECT_EQ(dump["surface"]["pixels"][0].asInt(), c.width);
        EXPECT_TRUE(dump["surface"]["fills"].asBool());
        // The design is 480 wide; a surface that is filled has to show more than that.
        EXPECT_GT(dump["surface"]["shown"][2].asFloat(), 480);
    }
    // The comparison is byte for byte, so the second portrait run also needs a fresh application
    // with the same deal.
    TearDown();
    SetUp();
    EXPECT_EQ(shoot("480x800", "again.png"), portrait);
    // Two sizes that are refused: one with a side of 99, and one that gives no height.
    EXPECT_EQ(m_runner->runLines({"surface 99x400"}), 2);
    EXPECT_EQ(m_runner->runLines({"surface 1280"}), 2);
}

// Beside a screen that keeps to the design lies the wide table's cloth, laid as the table lays it (from the menu
// to the table the sides stay as they are), and a popup's veil darkens it too.
TEST_F(HeadlessRunnerTest, BesideTheMenusLiesTheTablesClothUnderThePopupsVeilToo)
{
    // One run takes all three pictures at one surface size, so what differs between them comes
    // from the screens. The option popup is closed by the back key before the menu's next button
    // is pressed.
    const std::vector<std::string> lines = {"surface 1280x720", "wait 3",
                                            "screenshot " + (m_dir / "menu.png").string(),
                                            "press menu/mainmenu_btn_option.png", "wait 1",
                                            "screenshot " + (m_dir / "option.png").string(), "key back", "wait 1",
                                            "press menu/mainmenu_btn_classic.png", "frames 2",
                                            "press game/game_btn_lv1.png", "wait 6",
                                            "screenshot " + (m_dir / "table.png").string()};
    ASSERT_EQ(m_runner->runLines(lines), 0) << m_runner->error();
    auto load = [&](const char* name) {
        auto bytes = engine::FileUtils::getInstance().getStringFromFile((m_dir / name).string());
        return engine::ImageDecoder::decode(bytes ? *bytes : std::string(), name);
    };
    const engine::Image menu = load("menu.png"), option = load("option.png"), table = load("table.png");
    ASSERT_EQ(menu.width(), 1280);
    ASSERT_EQ(table.width(), 1280);
    // Points where the table shows only its cloth: the lanes' edges away from the piles, the bar and the buttons.
    for (auto [x, y] : {std::pair{2, 300}, std::pair{2, 450}, std::pair{200, 250}, std::pair{1277, 200},
                        std::pair{1277, 400}, std::pair{1100, 300}}) {
        const uint8_t *m = menu.row(y) + size_t(x) * 4, *t = table.row(y) + size_t(x) * 4,
                      *o = option.row(y) + size_t(x) * 4;
        // Only the three colours are compared, not alpha. A veil of alpha 120 leaves 135 / 255 of
        // what lies below: a menu value of 100 becomes 52 under the first and 27 under the second.
        // The tolerance of 2 leaves room for rounding in the drawing.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m[k], t[k], 3) << "channel " << k << " at " << x << "," << y;
            // Two veils at alpha 120.
            EXPECT_NEAR(o[k], m[k] * 135 / 255 * 135 / 255, 2) << "channel " << k << " at " << x << "," << y;
        }
        // Black pictures would pass both comparisons above, so the point must also be clearly
        // green.
        EXPECT_GT(m[1], m[0] + 40) << x << "," << y;
    }
}

// The phone library hands the application no front end: its scripts run, but a screenshot is refused, not faked.
TEST_F(HeadlessRunnerTest, WithoutAFrontEndAScreenshotIsRefused)
{
    // The fixture's application was given a front end, so it is taken down in TearDown's order and
    // replaced by one without.
    m_runner.reset();
    m_app.reset();
    engine::Director::getInstance().reset();
    app::AppOptions options;
    options.headless = true;
    options.dataDirectory = (m_dir / "data").string();
    m_app = std::make_unique<app::Application>(options);
    ASSERT_TRUE(m_app->setUp());
    m_app->launch();
    m_runner = std::make_unique<app::HeadlessRunner>(*m_app);
    const auto path = (m_dir / "shot.png").string();
    // The wait runs and the second line fails, which makes the whole run give 2.
    EXPECT_EQ(m_runner->runLines({"wait 0.1", "screenshot " + path}), 2);
    EXPECT_NE(m_runner->error().find("draws no screenshots"), std::string::npos) << m_runner->error();
    EXPECT_FALSE(fs::exists(path));
}

TEST(AppOptionsTest, ParsesEveryFlagAndRefusesBadOnes)
{
    std::string error;
    // A repeated --assets adds to the list in the order given. 4294967295 is the largest 32-bit
    // number and so the last deal there is; one more is among the refused values below.
    auto options = app::AppOptions::parse({"--headless", "--script", "s.txt", "--data", "d", "--assets", "a1",
                                           "--assets", "a2", "--seed", "42", "--host-language", "ko",
                                           "--host-country", "kr", "--host-package", "p", "--content-server",
                                           "http://127.0.0.1:1", "--policy-server", "https://p.test", "--gdpr-server",
                                           "https://g.test", "--log", "l.txt", "--deal", "4294967295", "--surface",
                                           "1920x1080"},
                                          error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->assetDirectories, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(*options->seed, 42u);
    EXPECT_EQ(*options->deal, 4294967295u);
    EXPECT_EQ(options->hostCountry, "kr");
    EXPECT_EQ(options->policyServer, "https://p.test");
    EXPECT_EQ(options->gdprServer, "https://g.test");
    EXPECT_EQ(options->surfaceWidth, 1920);
    EXPECT_EQ(options->surfaceHeight, 1080);
    // Some of these are well formed by themselves but lack a companion: --headless without a
    // script, and a surface size without --headless.
    for (auto bad : std::vector<std::vector<std::string>>{
             {"--seed", "x"}, {"--seed", "-1"}, {"--deal", ""}, {"--deal", "4294967296"}, {"--data"}, {"--frobnicate"}, {"--headless"},
             {"--headless", "--script", "s", "--surface", "1920"}, {"--headless", "--script", "s", "--surface", "8193x10"},
             {"--surface", "1280x720"}}) {
        EXPECT_FALSE(app::AppOptions::parse(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

} // namespace

// A match driven by host letters from a script: waiting, the opponent, the start, scores, and the outcomes a
// script can reach without playing (the won game is played through touches in the table tests).
TEST_F(HeadlessRunnerTest, AScriptedMatchReachesEachOutcomeWithItsRecords)
{
    struct Case {
        const char* name;
        std::vector<std::string> end;
        int result, wins, points;
        const char* leave; // the button that goes back to the main menu
    };
    // The cases run one after another in the same application, so wins and points are running
    // totals. The loss leaves 0 and 0, the opponent's leaving adds a win and 2 points, and the
    // draw adds 1 point and no win: 1 and 3.
    const Case cases[] = {
        {"loss", {"host p 3", "frames 2", "host p 8", "frames 2"}, 2, 0, 0, "result/result_btn_menu.png"},
        {"opponent left", {"host p 2", "frames 2", "host z", "frames 2"}, 1, 1, 2, "global/global_btn_smallok.png"},
        {"draw at the bell", {"wait 300"}, 3, 1, 3, "result/result_btn_menu.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case takes the same way into the match: the letter w begins the waiting, the
        // opponent's name and both nations follow, and s starts the play. The case's own lines
        // then bring about its end.
        std::vector<std::string> lines{"wait 4", "host w", "frames 2", "enemyname Rival", "menation fr",
                                       "enemynation de", "frames 2", "host s", "wait 2"};
        lines.insert(lines.end(), c.end.begin(), c.end.end());
        ASSERT_EQ(m_runner->runLines(lines), 0) << m_runner->error();
        const Json::Value dump = app::StateDump::build();
        EXPECT_EQ(dump["table"]["multiResult"].asInt(), c.result);
        EXPECT_EQ(dump["table"]["gameOrder"].asInt(), 7);
        EXPECT_EQ(dump["control"]["multiWin"].asInt(), c.wins);
        EXPECT_EQ(dump["control"]["multiPoint"].asInt(), c.points);
        EXPECT_EQ(dump["bridge"]["enemy"]["name"].asString(), "Rival");
        // Back to the main menu for the next match.
        ASSERT_EQ(m_runner->runLines({"wait 4", std::string("press ") + c.leave, "wait 2"}), 0)
            << m_runner->error();
        // The next case presumes it starts from here, since it sends its first host letter without
        // any button press.
        EXPECT_EQ(app::StateDump::build()["scene"].asString(), "MainMenuScene");
    }
}

namespace {

// The lines that bring a match to its waiting panel with the opponent known.
std::vector<std::string> waitingForAMatch(std::vector<std::string> then)
{
    std::vector<std::string> lines{"wait 4", "host w", "frames 2", "enemyname Rival", "menation fr", "enemynation de",
                                   "frames 2"};
    lines.insert(lines.end(), then.begin(), then.end());
    return lines;
}

// The host calls a test sees start with it.
void forgetHostCalls() { host::RecordingHost::shared().clearCalls(); }

// A recorded call is an array with the method's name first and its arguments after it. Json
// equality compares types as well as values, so the number 56 does not match the text "56".
int hostCalls(const Json::Value& dump, const std::string& method, const Json::Value& first)
{
    int n = 0;
    for (const auto& call : dump["host"])
        n += call[0].asString() == method && call[1] == first;
    return n;
}

} // namespace

// A score the opponent sent after the result belongs to that match: the rematch neither loses by it nor needs
// a second press before the next start.
TEST_F(HeadlessRunnerTest, ARematchDropsTheFinishedMatchsLeftoverScore)
{
    // The recording host is shared by the process and would still hold the calls of earlier tests.
    forgetHostCalls();
    // The first "host p 8" ends the match as a loss. The second arrives when the result already
    // stands, and is the leftover that the rematch must not take for its own.
    ASSERT_EQ(m_runner->runLines(waitingForAMatch({"host s", "wait 5", "host p 8", "frames 2", "host p 8", "wait 4",
                                                   "press result/result_btn_retry.png", "frames 3"})),
              0)
        << m_runner->error();
    Json::Value dump = app::StateDump::build();
    EXPECT_EQ(dump["table"]["gameOrder"].asInt(), 3);
    // Null means no result yet; had the leftover score counted, the rematch would already be lost.
    EXPECT_TRUE(dump["table"]["multiResult"].isNull());
    EXPECT_EQ(dump["control"]["multiWin"].asInt(), 0);
    ASSERT_EQ(m_runner->runLines({"host s", "wait 3"}), 0) << m_runner->error();
    dump = app::StateDump::build();
    EXPECT_EQ(dump["table"]["gameOrder"].asInt(), 5);
    // The record was cleared before the first match, so this one call is the total for the match
    // and its rematch together.
    EXPECT_EQ(hostCalls(dump, "doJniMessage", 56), 1);
}

// A race's wins and points are in the etc file: that is the one pushed when its result is built.
TEST_F(HeadlessRunnerTest, ARaceResultPushesTheEtcFile)
{
    forgetHostCalls();
    ASSERT_EQ(m_runner->runLines(waitingForAMatch({"host g 1", "host c 4", "host s", "wait 5", "host p 8", "wait 1"})),
              0)
        << m_runner->error();
    const Json::Value dump = app::StateDump::build();
    ASSERT_EQ(dump["table"]["multiResult"].asInt(), 2);
    // Every push is collected whatever its arguments, so that pushing a second file besides the
    // expected one fails the count too.
    Json::Value pushes(Json::arrayValue);
    for (const auto& call : dump["host"])
        if (call[0].asString() == "doSaveGame_SaveInfo")
            pushes.append(call);
    ASSERT_EQ(pushes.size(), 1u) << pushes.toStyledString();
    EXPECT_EQ(pushes[0][1].asInt(), 1);
    EXPECT_EQ(pushes[0][2].asString(), "Tarnwell_Etc");
    EXPECT_EQ(pushes[0][3].asString(), (m_dir / "data" / "etcGameData.txt").string());
}

// The waiting timeout tells the host about a wait that goes on; a match broken off is not waiting any more.
TEST_F(HeadlessRunnerTest, TheWaitingTimeoutIsSentOnlyWhileTheMatchStillWaits)
{
    struct Case {
        const char* name;
        std::vector<std::string> during;
        int timeouts;
    };
    // The first case is the control: with nothing happening the message does go out, and only once
    // in the whole wait. Without it the zeros of the others would prove nothing.
    const Case cases[] = {
        {"no start", {}, 1},
        {"opponent left", {"host z"}, 0},
        {"match broke off", {"host e"}, 0},
        {"host gave up", {"host u"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture has already set up the first case. The later ones start afresh, because each
        // earlier case leaves its match in a different state.
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        forgetHostCalls();
        std::vector<std::string> lines = waitingForAMatch({"wait 2"});
        lines.insert(lines.end(), c.during.begin(), c.during.end());
        // Two frames let the host's letter take effect; the 20 seconds then run past the moment at
        // which the waiting times out.
        lines.insert(lines.end(), {"frames 2", "wait 20"});
        ASSERT_EQ(m_runner->runLines(lines), 0) << m_runner->error();
        EXPECT_EQ(hostCalls(app::StateDump::build(), "doJniMessage", 66), c.timeouts);
    }
}

// "--assets DIR" given relative to the current folder: the stage table found there is read from there.
TEST(AppAssetsTest, ARelativeAssetsFolderGivesItsStageTable)
{
    const fs::path dir = fs::temp_directory_path() / ("spider-assets-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "mine" / "stageinfotxt");
    // Two lines make two stages, the count checked below.
    std::ofstream(dir / "mine" / "stageinfotxt" / "stagedata.txt") << "1,0,5,6,6,6,6,5,5,5,5,5,5,300,200,100\n"
                                                                      "2,0,5,6,6,6,6,5,5,5,5,5,5,300,200,100\n";
    // The current folder belongs to the whole process, so it is kept here and put back at the end.
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    engine::Director::getInstance().reset();
    // An instance left by an earlier test could already hold the stage table of the usual assets,
    // so a new one has to be made.
    hGameControl::destroyInstance();
    {
        app::AppOptions options;
        options.headless = true;
        options.dataDirectory = "data";
        options.assetDirectories = {"mine"};
        app::Application application(options, &app::DesktopFrontEnd::shared());
        ASSERT_TRUE(application.setUp());
        application.launch();
        EXPECT_EQ(hGameControl::shareInstance()->m_nStageCount, 2);
    }
    engine::Director::getInstance().reset();
    // The control still knows the two-stage table, and the search paths may still name a relative
    // folder that is about to disappear. Both are set right for later tests, and the current
    // folder is left before it is deleted.
    hGameControl::destroyInstance();
    engine::FileUtils::getInstance().setSearchPaths({SPIDER_ASSETS_DIR});
    fs::current_path(before);
    fs::remove_all(dir);
}

// A program end stops the script where it came, after the save the program makes at its end, and the run
// counts as complete.
TEST(HeadlessProgramEnd, AProgramEndEndsTheRunNamingItsLine)
{
    struct Case {
        const char* name;
        const char* language;
        std::vector<std::string> lines;
        size_t endLine;
    };
    // "jump" is no known command, so a run that went on past the program's end would fail with 2.
    // The end is expected on the line just before it, counted from 1.
    const Case cases[] = {
        {"the exit dialog's Yes", "en", {"wait 4", "key back", "press more/ani/gameexit_btn_yes.png", "jump"}, 3},
        {"the agreement's back key", "ko", {"wait 1", "key back", "jump"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::temp_directory_path() / ("spider-end-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        engine::Director::getInstance().reset();
        hGameControl::destroyInstance();
        int saves = 0;
        // The observer counts log lines that are exactly this text; they stand for the program's
        // end and the save that goes with it.
        const int watch = engine::Log::addObserver([&saves](const std::string& line) {
            saves += line == "application ends";
        });
        {
            app::AppOptions options;
            options.headless = true;
            options.dataDirectory = (dir / "data").string();
            options.hostLanguage = c.language;
            options.hostCountry = "kr";
            app::Application application(options, &app::DesktopFrontEnd::shared());
            ASSERT_TRUE(application.setUp());
            application.launch();
            app::HeadlessRunner runner(application);
            // This has to be set before the lines run; it makes the program's end a complete run.
            runner.endWithTheProgram();
            EXPECT_EQ(runner.runLines(c.lines), 0) << runner.error();
            EXPECT_EQ(runner.endNote(),
                      "line " + std::to_string(c.endLine) + ": application end requested, the run ends here");
            // Checked while the application still exists, so the one end counted came from the
            // script and not from the application's destruction.
            EXPECT_EQ(saves, 1);
        }
        // The observer refers to the local counter and must be gone before the counter is.
        engine::Log::removeObserver(watch);
        engine::Director::getInstance().reset();
        hGameControl::destroyInstance();
        fs::remove_all(dir);
    }
}

namespace {

// A drop whose release arrives in the frame the program ends (the window's close, SIGTERM) is part of the game
// the end saves.
TEST_F(HeadlessRunnerTest, ADropReleasedAsTheProgramEndsIsSaved)
{
    ASSERT_EQ(m_runner->runLines({"wait 1.4", "press menu/mainmenu_btn_classic.png", "wait 0.4",
                                  "press game/game_btn_lv0.png", "wait 3"}),
              0)
        << m_runner->error();
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    ASSERT_TRUE(table);
    const PosInfo& board = *table->gameState().board;
    // The move is taken from the game's own hint rules, so it is a legal one without the test
    // naming a card or a column.
    HintOutcome hints = HintRules::build(board, BoardLook::fromBoard(board), table->gameState().level);
    ASSERT_FALSE(hints.hints.empty());
    const StackGameData& hint = *hints.hints.front();
    const int card = hint.m_aACardPostionInfo.back()->m_CCardInfo->m_nIdxNumber;
    const int target = hint.m_aBCardPostionInfo.front()->m_CPosData->m_nPosX;
    auto from = app::tableCardTouchPoint(card);
    auto centre = app::tableCardCentre(card);
    auto drop = app::tableColumnDropPoint(target);
    ASSERT_TRUE(from && centre && drop);
    // The drop point is meant for the card's centre, but the finger holds the card elsewhere, so
    // the distance from centre to finger is added. With the centre at (100, 300), the finger at
    // (100, 320) and the drop point at (200, 400), the release is at (201, 420).
    const engine::Vec2 to = *drop + engine::Vec2(1, 0) + (*from - *centre);
    app::tableTouch(static_cast<int>(engine::TouchPhase::Began), *from);
    // Ten equal steps; the last has the factor 1 and ends exactly at the release point.
    for (int i = 1; i <= 10; ++i)
        app::tableTouch(static_cast<int>(engine::TouchPhase::Moved), *from + (to - *from) * (static_cast<float>(i) / 10));
    // Received, no frame yet: the program ends.
    engine::Director::getInstance().queueTouch(engine::TouchPhase::Ended, to);
    // No frame runs between the queued release and this call, so ending the program has to deal
    // with the waiting touch before it saves.
    m_app->terminate();
    m_runner.reset();
    m_app.reset();
    // Read from the file after the application is gone, so the answer cannot come from the board
    // in memory.
    auto saved = engine::PropertyList::readDictionary((m_dir / "data" / hGameControl::kNowClassicFile).string());
    ASSERT_TRUE(saved);
    auto placed = SavedBoardCodec::readBoard(*saved, 1);
    ASSERT_TRUE(placed);
    EXPECT_EQ(BoardEdit::locate(*placed, card)->m_nPosX, target);
}

} // namespace

// A phone held upright (the 480 x 800 design) draws what it always drew: the main menu, a move on the dealt table
// and the pause popup against pictures kept from before the table learned to fill wider surfaces. SDL's blending
// may round a level differently on another machine, nothing more.
TEST_F(HeadlessRunnerTest, ThePortraitScreensLookAsTheyAlwaysDid)
{
    const fs::path kept = fs::path(SPIDER_SOURCE_DIR) / "tests/app/portrait";
    auto shot = [&](const char* name) { return "screenshot " + (m_dir / name).string(); };
    // The order matters: the pause popup is pictured over the untouched deal and closed by the
    // back key, and only then is card 82 tapped for the picture of the move.
    ASSERT_EQ(m_runner->runLines({"wait 3", shot("menu.png"), "press menu/mainmenu_btn_classic.png", "frames 2",
                                  "press game/game_btn_lv1.png", "wait 6", "press game/game_btn_pause.png", "wait 1",
                                  shot("pause.png"), "key back", "wait 1", "tapcard 82", "wait 2", shot("move.png")}),
              0)
        << m_runner->error();
    auto load = [](const fs::path& path) {
        auto bytes = engine::FileUtils::getInstance().getStringFromFile(path.string());
        return engine::ImageDecoder::decode(bytes ? *bytes : std::string(), path.string().c_str());
    };
    for (const char* name : {"menu.png", "pause.png", "move.png"}) {
        SCOPED_TRACE(name);
        const engine::Image now = load(m_dir / name), before = load(kept / name);
        ASSERT_EQ(now.width(), 480);
        ASSERT_EQ(now.height(), 800);
        ASSERT_EQ(before.width(), 480);
        ASSERT_EQ(before.height(), 800);
        // This counts single colour values, not pixels, so one pixel can add up to four.
        size_t off = 0;
        int worst = 0;
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 480 * 4; ++x) {
                const int d = std::abs(int(now.row(y)[x]) - int(before.row(y)[x]));
                worst = std::max(worst, d);
                off += d > 2;
            }
        // Two limits together: no value may be more than 16 levels off, and at most 1536 of the
        // 1536000 values, one in a thousand, may differ by more than 2. A small patch drawn
        // differently breaks the first, a slight shift over a wide area the second.
        EXPECT_LE(worst, 16);
        EXPECT_LE(off, size_t(480 * 800 * 4 / 1000)) << "values more than 2 levels apart";
    }
}
