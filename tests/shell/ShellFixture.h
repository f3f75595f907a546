/*
 * Gives each derived test its own application, runner and delegate, built in SetUp and dropped in
 * TearDown. SetUp stops short of launching, so a test first calls launch or launchToMainMenu and
 * then drives the game with run. Results are read back through the state dump, the running scene,
 * the recorded host calls and the files under the data directory. The director, recording host and
 * audio player are shared by the whole process, so they are reset or cleared between tests.
 */
#pragma once
// Boots the game in-process the way a phone does (the application object's launch), with a recording host,
// a fresh writable directory and the headless runner for touches, keys and the clock.
#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/desktop/DesktopFrontEnd.h"
#include "app/HeadlessRunner.h"
#include "app/StateDump.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "host/recording/RecordingHost.h"
#include "records/hGameControl.h"
#include "shell/AppDelegate.h"
#include "table/SpiderGameScene.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

class ShellFixture : public ::testing::Test {
protected:
    // The shared generator's seed for the test's deals.
    virtual uint32_t seed() const { return 7; }

    void SetUp() override
    {
        // The process id keeps test programs running side by side apart. A parameterised test's
        // name holds a slash, as in Name/0, which makes a nested directory; create_directories
        // makes the parents too.
        m_dir = std::filesystem::temp_directory_path() /
                ("spider-shell-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "data");
        engine::Director::getInstance().reset();
        app::AppOptions options;
        options.headless = true;
        options.dataDirectory = (m_dir / "data").string();
        // SetUp runs on the fully built fixture, so this virtual call reaches an override, such as
        // the seed of 1 in InFlightSaveTest.
        options.seed = seed();
        m_app = std::make_unique<app::Application>(options, &app::DesktopFrontEnd::shared());
        // A failed assertion here makes gtest skip the test body but still run TearDown, where
        // resetting the empty pointers does nothing.
        ASSERT_TRUE(m_app->setUp());
        // Cleared after setUp, so that a test does not see calls recorded while the application
        // was being set up.
        host::RecordingHost::shared().clearCalls();
        engine::AudioPlayer::getInstance().clearHistory();
        m_runner = std::make_unique<app::HeadlessRunner>(*m_app);
        m_delegate = std::make_unique<AppDelegate>();
        m_delegate->setFrameSize(480, 800);
    }

    void TearDown() override
    {
        SpiderGameScene::releaseTable();
        engine::Director::getInstance().reset();
        m_delegate.reset(); // the process-end releases: the next test starts from fresh objects
        // The runner was built on *m_app, so it has to go before the application.
        m_runner.reset();
        m_app.reset();
        host::Host::setCurrent(nullptr);
        std::filesystem::remove_all(m_dir);
    }

    void launch() { ASSERT_TRUE(m_delegate->applicationDidFinishLaunching()); }

    // Launch, then past the intro into the main menu.
    void launchToMainMenu()
    {
        launch();
        run({"wait 1.1"});
        ASSERT_EQ(sceneName(), "MainMenuScene");
    }

    void run(const std::vector<std::string>& lines)
    {
        // A fatal failure returns from this helper only; the calling test carries on with its next
        // statement.
        ASSERT_EQ(m_runner->runLines(lines), 0) << m_runner->error();
    }

    static std::string sceneName() { return app::StateDump::build()["scene"].asString(); }

    static engine::Node* mainLayer()
    {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        // Null when no scene runs or the scene has no children. The scene keeps ownership, so the
        // pointer must not outlive it.
        return scene && scene->getChildrenCount() ? scene->getChildren().front().get() : nullptr;
    }

    // The numbered host messages since the last clear, as [code, value].
    static std::vector<std::pair<int, int>> hostMessages()
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& call : host::RecordingHost::shared().calls()) {
            // std::get throws if an argument holds another type, so both have to be recorded as
            // int.
            if (call.method == "doJniMessage")
                out.emplace_back(std::get<int>(call.arguments[0]), std::get<int>(call.arguments[1]));
        }
        return out;
    }
    static std::vector<int> hostCodes()
    {
        std::vector<int> out;
        for (const auto& [code, value] : hostMessages())
            out.push_back(code);
        return out;
    }
    static std::vector<std::string> analytics()
    {
        std::vector<std::string> out;
        for (const auto& call : host::RecordingHost::shared().calls()) {
            // Joins the first and third arguments and leaves out the second: "a", "b", "c" gives
            // "a/c".
            if (call.method == "doAnalytics_Event")
                out.push_back(std::get<std::string>(call.arguments[0]) + "/" + std::get<std::string>(call.arguments[2]));
            else if (call.method == "doAnalytics_ScreenName")
                out.push_back("screen/" + std::get<std::string>(call.arguments[0]));
        }
        return out;
    }
    static void clearHost() { host::RecordingHost::shared().clearCalls(); }

    // Only builds the path, in the directory the application was given for its data; the file need
    // not exist.
    std::string dataFile(const char* name) const { return (m_dir / "data" / name).string(); }

    std::filesystem::path m_dir;
    std::unique_ptr<app::Application> m_app;
    std::unique_ptr<app::HeadlessRunner> m_runner;
    std::unique_ptr<AppDelegate> m_delegate;
};
