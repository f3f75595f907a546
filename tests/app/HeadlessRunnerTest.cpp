#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/desktop/DesktopFrontEnd.h"
#include "app/HeadlessRunner.h"
#include "app/StateDump.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "records/hGameControl.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class HeadlessRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("spider-runner-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        engine::Director::getInstance().reset();
        app::AppOptions options;
        options.headless = true;
        options.dataDirectory = (m_dir / "data").string();
        options.seed = 7;
        m_app = std::make_unique<app::Application>(options, &app::DesktopFrontEnd::shared());
        ASSERT_TRUE(m_app->setUp());
        m_app->launch();
        m_runner = std::make_unique<app::HeadlessRunner>(*m_app);
    }
    void TearDown() override
    {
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
    for (const auto& c : cases) {
        EXPECT_EQ(m_runner->runLines(c.lines), 2) << c.message;
        EXPECT_EQ(m_runner->error().rfind(c.message, 0), 0u) << m_runner->error();
    }
}

TEST_F(HeadlessRunnerTest, AFrameBudgetStopsTheClockButNotTheScript)
{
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
    for (const char* key : {"time", "scene", "gameKind", "table", "control", "bridge", "host", "audio", "nodes"})
        EXPECT_TRUE(dump.isMember(key)) << key;
    EXPECT_TRUE(dump["audio"].isMember("music"));
    EXPECT_TRUE(dump["audio"]["effects"].isArray());
    EXPECT_TRUE(dump["host"].isArray());
    EXPECT_EQ(dump["nodes"]["type"].asString(), "Scene");
    for (const char* key : {"type", "tag", "z", "visible", "opacity", "color", "box", "children"})
        EXPECT_TRUE(dump["nodes"].isMember(key)) << key;
}

TEST_F(HeadlessRunnerTest, ScreenshotIsADesignSizedPng)
{
    auto path = (m_dir / "shot.png").string();
    ASSERT_EQ(m_runner->runLines({"wait 0.1", "screenshot " + path}), 0) << m_runner->error();
    SDL_Surface* picture = IMG_Load(path.c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 480);
    EXPECT_EQ(picture->h, 800);
    SDL_FreeSurface(picture);
}

// The phone library hands the application no front end: its scripts run, but a screenshot is refused, not faked.
TEST_F(HeadlessRunnerTest, WithoutAFrontEndAScreenshotIsRefused)
{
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
    EXPECT_EQ(m_runner->runLines({"wait 0.1", "screenshot " + path}), 2);
    EXPECT_NE(m_runner->error().find("draws no screenshots"), std::string::npos) << m_runner->error();
    EXPECT_FALSE(fs::exists(path));
}

TEST(AppOptionsTest, ParsesEveryFlagAndRefusesBadOnes)
{
    std::string error;
    auto options = app::AppOptions::parse({"--headless", "--script", "s.txt", "--data", "d", "--assets", "a1",
                                           "--assets", "a2", "--seed", "42", "--host-language", "ko",
                                           "--host-country", "kr", "--host-package", "p", "--content-server",
                                           "http://127.0.0.1:1", "--policy-server", "https://p.test", "--gdpr-server",
                                           "https://g.test", "--log", "l.txt", "--deal", "4294967295"},
                                          error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->assetDirectories, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(*options->seed, 42u);
    EXPECT_EQ(*options->deal, 4294967295u);
    EXPECT_EQ(options->hostCountry, "kr");
    EXPECT_EQ(options->policyServer, "https://p.test");
    EXPECT_EQ(options->gdprServer, "https://g.test");
    for (auto bad : std::vector<std::vector<std::string>>{
             {"--seed", "x"}, {"--seed", "-1"}, {"--deal", ""}, {"--deal", "4294967296"}, {"--data"}, {"--frobnicate"}, {"--headless"}}) {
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
    const Case cases[] = {
        {"loss", {"host p 3", "frames 2", "host p 8", "frames 2"}, 2, 0, 0, "result/result_btn_menu.png"},
        {"opponent left", {"host p 2", "frames 2", "host z", "frames 2"}, 1, 1, 2, "global/global_btn_smallok.png"},
        {"draw at the bell", {"wait 300"}, 3, 1, 3, "result/result_btn_menu.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
        EXPECT_EQ(app::StateDump::build()["scene"].asString(), "MainMenuScene");
    }
}

// "--assets DIR" given relative to the current folder: the stage table found there is read from there.
TEST(AppAssetsTest, ARelativeAssetsFolderGivesItsStageTable)
{
    const fs::path dir = fs::temp_directory_path() / ("spider-assets-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "mine" / "stageinfotxt");
    std::ofstream(dir / "mine" / "stageinfotxt" / "stagedata.txt") << "1,0,5,6,6,6,6,5,5,5,5,5,5,300,200,100\n"
                                                                      "2,0,5,6,6,6,6,5,5,5,5,5,5,300,200,100\n";
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    engine::Director::getInstance().reset();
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
    hGameControl::destroyInstance();
    engine::FileUtils::getInstance().setSearchPaths({SPIDER_ASSETS_DIR});
    fs::current_path(before);
    fs::remove_all(dir);
}
