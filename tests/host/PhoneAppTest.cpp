// The phone front end without a JVM: its start-up on the loop's thread, its frame step and its surface seam.
#include "app/PhoneApp.h"
#include "engine/AssetSource.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GameLoopInbox.h"
#include "engine/TextureCache.h"
#include "engine/Node.h"
#include "host/HostEntryPoints.h"
#include "host/hNetworkMessage.h"
#include "host/recording/RecordingHost.h"
#include "records/SaveWriter.h"
#include "records/hGameControl.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

namespace {

struct CountingRenderer : app::PhoneApp::SurfaceRenderer {
    void contextCreated() override { ++contexts; }
    bool drawFrame(int width, int height) override
    {
        ++frames;
        size = {width, height};
        engine::Node::setRedrawNeeded(false); // as drawing the scene does
        return true;
    }
    int contexts = 0;
    int frames = 0;
    std::pair<int, int> size;
};

class PhoneAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() / ("spider-phone-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        engine::Director::getInstance().reset();
        // As the phone library's load does.
        engine::GameLoopInbox::getInstance().setHoldUntilBound(true);
    }

    void TearDown() override
    {
        m_phone.reset();
        engine::FileUtils::getInstance().setAssetSource(nullptr);
        SaveWriter::shared().setBackground(false);
        engine::GameLoopInbox::getInstance().setHoldUntilBound(false);
        engine::GameLoopInbox::getInstance().reset();
        std::filesystem::remove_all(m_dir);
    }

    // Started as a phone host starts it, with the package's assets served from the assets folder.
    void start(std::vector<std::string> extra = {})
    {
        app::PhoneApp::HostServices services;
        services.host = &host::RecordingHost::shared();
        services.assets = [this] {
            return std::make_unique<engine::CallbackAssetSource>([this](const std::string& name) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_served.insert(name);
                return engine::FileUtils::readDiskFile(std::string(SPIDER_ASSETS_DIR) + "/" + name);
            });
        };
        services.renderer = [this] {
            auto renderer = std::make_unique<CountingRenderer>();
            m_renderer = renderer.get();
            return renderer;
        };
        std::filesystem::create_directories(m_dir);
        const std::string script = (m_dir / "launch.txt").string();
        std::ofstream(script) << "frames 1\n";
        std::vector<std::string> args = {"--headless", "--script", script, "--data", m_dir.string(), "--seed", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        m_phone = app::PhoneApp::start(args, services);
        ASSERT_NE(m_phone, nullptr);
    }

    std::filesystem::path m_dir;
    std::unique_ptr<app::PhoneApp> m_phone;
    CountingRenderer* m_renderer = nullptr;
    std::mutex m_mutex;
    std::set<std::string> m_served;
};

TEST(PhoneFrameStep, IsClampedAndRefusesWhatIsNoTime)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::pair<float, float>> cases = {
        {1.0f / 60, 1.0f / 60}, {0, 0},          {-0.5f, 0},     {0.25f, 0.25f}, {3.0f, 0.25f},
        {std::nanf(""), 0},     {inf, 0},        {-inf, 0},      {1e30f, 0},     {-1e30f, 0},
    };
    for (auto [given, step] : cases)
        EXPECT_EQ(app::PhoneApp::clampedStep(given), step) << given;
    // After a frame that said nothing was due for a while, the host's wait is stepped whole, up to that while.
    EXPECT_EQ(app::PhoneApp::clampedStep(3.0f, 5.0), 3.0f);
    EXPECT_EQ(app::PhoneApp::clampedStep(10.0f, 1.0), 1.25f);
    EXPECT_EQ(app::PhoneApp::clampedStep(inf, 5.0), 0);
}

// The start binds the loop's thread first and builds the process-wide objects there: host calls from other
// threads before and during the start wait for a frame instead of racing the set-up.
TEST_F(PhoneAppTest, HostCallsDuringTheStartWaitForTheLoop)
{
    std::atomic<bool> starting {true};
    std::atomic<int> sent {0};
    std::thread hostThread([&] {
        while (starting.load() || sent.load() == 0) {
            host::HostEntryPoints::enemyName("Rival");
            host::HostEntryPoints::languageCode(3);
            sent.fetch_add(1);
        }
    });
    start();
    starting.store(false);
    hostThread.join();

    EXPECT_TRUE(engine::GameLoopInbox::getInstance().isGameLoopThread());
    ASSERT_NE(hGameControl::existingInstance(), nullptr);
    ASSERT_NE(hNetworkMessage::existingInstance(), nullptr);
    ASSERT_TRUE(m_phone->frame(1.0f / 60));
    EXPECT_EQ(hNetworkMessage::existingInstance()->m_CEnemyInfo->m_CName, "Rival");
    EXPECT_EQ(hNetworkMessage::existingInstance()->m_nLanguageIdx, 3);
    // The pictures came from the host's package, not the folders.
    std::lock_guard<std::mutex> lock(m_mutex);
    EXPECT_TRUE(m_served.count("intro/intro_img_ci.png"));
}

// Each new GL context is told to the one renderer, which draws every frame at the surface's size.
TEST_F(PhoneAppTest, ANewContextIsToldToTheRendererThatDrawsEachFrame)
{
    start();
    EXPECT_EQ(m_renderer, nullptr);
    ASSERT_TRUE(m_phone->frame(1.0f / 60)); // no surface yet: only the step
    m_phone->surfaceCreated();
    m_phone->surfaceChanged(720, 1200);
    ASSERT_NE(m_renderer, nullptr);
    CountingRenderer* first = m_renderer;
    ASSERT_TRUE(m_phone->frame(1.0f / 60));
    m_phone->surfaceCreated();
    m_phone->surfaceChanged(0, 1200); // ignored
    ASSERT_TRUE(m_phone->frame(std::nanf("")));
    EXPECT_EQ(m_renderer, first);
    EXPECT_EQ(first->contexts, 2);
    EXPECT_EQ(first->frames, 2);
    EXPECT_EQ(first->size, (std::pair<int, int>{720, 1200}));
}

// The surface's size reaches the director: a phone held upright shows the design, a tablet held landscape the
// wider rectangle the table lays out in.
TEST_F(PhoneAppTest, TheSurfaceSizeTellsTheTableHowWideItIs)
{
    start();
    m_phone->surfaceCreated();
    const engine::Director& director = engine::Director::getInstance();
    m_phone->surfaceChanged(1080, 2340);
    EXPECT_EQ(director.getSurfaceRect().size.width, 480);
    EXPECT_EQ(director.getSurfaceRect().origin.x, 0);
    m_phone->surfaceChanged(2000, 1200);
    EXPECT_EQ(director.getSurfaceWidth(), 2000);
    EXPECT_NEAR(director.getSurfaceRect().size.width, 2000 * 800 / 1200.0, 0.5);
    EXPECT_NEAR(director.getSurfaceRect().midX(), 240, 0.5);
}

// A host that renders only when asked: a new surface is drawn, a still screen asks for nothing and draws nothing,
// and a call handed over from another thread asks for a frame at once.
TEST_F(PhoneAppTest, AStillScreenAsksForNoFrameUntilSomethingArrives)
{
    start();
    m_phone->surfaceCreated();
    m_phone->surfaceChanged(720, 1200);
    std::atomic<int> asked {0};
    m_phone->setFrameWanted([&](double seconds) {
        if (seconds == 0)
            asked.fetch_add(1);
    });
    EXPECT_TRUE(m_phone->frameWhenChanged(0).drawn) << "a new surface";
    // The intro's second, then the menu settles: frames only as the game asks, in a clock of its own.
    double next = 0;
    for (int i = 0; i < 2000 && next >= 0; ++i) {
        m_phone->frameWhenChanged(float(std::max(next, 1.0 / 60)));
        next = m_phone->nextFrameIn();
    }
    ASSERT_LT(next, 0) << "the main menu never settles";
    const int drawn = m_renderer->frames;
    EXPECT_FALSE(m_phone->frameWhenChanged(5).drawn);
    EXPECT_EQ(m_renderer->frames, drawn);
    asked = 0;
    std::thread hostThread([] { engine::GameLoopInbox::getInstance().post([] {}); });
    hostThread.join();
    EXPECT_EQ(asked.load(), 1);
    m_phone->setFrameWanted(nullptr);
}

// The autosave writes on its own thread on the phone too; the background waits for it.
TEST_F(PhoneAppTest, TheBackgroundWaitsForPendingSaves)
{
    start();
    EXPECT_TRUE(SaveWriter::shared().isBackground());
    hGameControl::existingInstance()->etcGameData_Save(eSaveKind_SoundOption, 0);
    m_phone->pause();
    EXPECT_EQ(SaveWriter::shared().pending(), 0u);
    m_phone->resume();
}

// Given --assets, the phone reads that folder and never asks the host.
TEST_F(PhoneAppTest, AssetsFolderOptionReadsTheFolderInstead)
{
    start({"--assets", SPIDER_ASSETS_DIR});
    ASSERT_TRUE(m_phone->frame(1.0f / 60));
    EXPECT_FALSE(engine::FileUtils::getInstance().readsAssetsFromHost());
    std::lock_guard<std::mutex> lock(m_mutex);
    EXPECT_TRUE(m_served.empty());
}

// Given a folder that has nothing, a picture is missing: the phone falls back neither to the host's package nor
// to any folder of its own. (Every test program fails on a missing picture: here those failures are the proof.)
TEST_F(PhoneAppTest, AnEmptyAssetsFolderLeavesEveryPictureMissing)
{
    const std::string empty = (m_dir / "empty").string();
    std::filesystem::create_directories(empty);
    engine::TextureCache::getInstance().removeAllTextures(); // earlier tests' pictures would hide what is read
    ::testing::TestPartResultArray reported;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &reported);
        start({"--assets", empty});
        ASSERT_TRUE(m_phone->frame(1.0f / 60));
    }
    ASSERT_GT(reported.size(), 0);
    for (int i = 0; i < reported.size(); ++i)
        EXPECT_NE(std::string(reported.GetTestPartResult(i).message()).find("missing picture"), std::string::npos)
            << reported.GetTestPartResult(i).message();
    auto& files = engine::FileUtils::getInstance();
    EXPECT_EQ(files.getSearchPaths(), std::vector<std::string>{empty});
    EXPECT_EQ(files.fullPathForFilename("global/global_img_mainbg.png"), "");
    std::lock_guard<std::mutex> lock(m_mutex);
    EXPECT_TRUE(m_served.empty());
}

} // namespace
