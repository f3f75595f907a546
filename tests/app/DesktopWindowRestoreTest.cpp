// The window under a real X server (Xvfb, 1280 x 720): it opens whole on the screen, and its size, place and
// full-screen state come back after a restart.
#include "app/desktop/DesktopWindowState.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/sdl/SdlWindow.h"
#include "tests/app/XServer.h"
#include "tests/app/XWindowWatcher.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class DesktopWindowRestoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        // The X11 driver's system libraries (the session bus, the GL loader) keep allocations for the life of
        // the process, which the leak checker reports; the plain build runs this test.
        GTEST_SKIP() << "a real X window is not checked under the sanitizers";
#endif
        if (!m_server.start())
            GTEST_SKIP() << "no Xvfb to run a real window under";
        m_started = true;
        m_server.pointSdlHere();
        m_dir = std::filesystem::temp_directory_path() / ("spider-window-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        engine::FileUtils::getInstance().setWritablePath(m_dir.string());
        engine::Director::getInstance().reset();
    }
    void TearDown() override
    {
        if (!m_started)
            return;
        engine::Director::getInstance().reset();
        m_server.restoreSdl();
        std::filesystem::remove_all(m_dir);
    }

    // What the program does at start: place the window from the saved state and today's screens.
    std::unique_ptr<engine::SdlWindow> start(app::DesktopWindowState::State& placed)
    {
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        placed = app::DesktopWindowState::choose(app::DesktopWindowState::load(),
                                                 app::DesktopWindowState::currentScreens());
        auto window = std::make_unique<engine::SdlWindow>();
        EXPECT_TRUE(window->open("Spider", placed.window, placed.fullscreen)) << SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        settle(*window);
        return window;
    }
    static void settle(engine::SdlWindow& window)
    {
        for (int i = 0; i < 20; ++i)
            window.runOnce(0.01);
    }
    static void stop(std::unique_ptr<engine::SdlWindow>& window)
    {
        app::DesktopWindowState::save({window->windowedPlacement(), window->isFullscreen()});
        window.reset();
    }
    static engine::WindowRect clientArea(engine::SdlWindow& window)
    {
        engine::WindowRect r;
        SDL_GetWindowPosition(window.sdlWindow(), &r.x, &r.y);
        SDL_GetWindowSize(window.sdlWindow(), &r.width, &r.height);
        return r;
    }

    XServer m_server;
    bool m_started = false;
    std::filesystem::path m_dir;
};

TEST_F(DesktopWindowRestoreTest, TheWindowFitsTheScreenAndComesBackAsItWasLeft)
{
    app::DesktopWindowState::State placed;
    auto window = start(placed);
    // First run: the largest 3:5 window that fits the 720-pixel screen whole.
    engine::WindowRect first = clientArea(*window);
    EXPECT_EQ(first.width, placed.window.width);
    EXPECT_EQ(first.height, placed.window.height);
    EXPECT_GE(first.y, 0);
    EXPECT_LE(first.y + first.height, 720);
    EXPECT_GT(first.height, 560);
    EXPECT_NEAR(float(first.width) / float(first.height), 0.6f, 0.01f);

    SDL_SetWindowSize(window->sdlWindow(), 500, 600);
    SDL_SetWindowPosition(window->sdlWindow(), 200, 60);
    settle(*window);
    stop(window);

    window = start(placed);
    EXPECT_EQ(clientArea(*window), (engine::WindowRect{200, 60, 500, 600}));
    EXPECT_FALSE(window->isFullscreen());
    window->toggleFullscreen(); // F11
    settle(*window);
    EXPECT_TRUE(window->isFullscreen());
    stop(window);

    window = start(placed);
    EXPECT_TRUE(window->isFullscreen());
    window->toggleFullscreen();
    settle(*window);
    EXPECT_EQ(clientArea(*window), (engine::WindowRect{200, 60, 500, 600})) << "out of full screen, as it was";
    stop(window);

    // A remembered place that no screen shows any more gives the fitted window again.
    ASSERT_TRUE(app::DesktopWindowState::save({{3000, 2000, 500, 600}, false}));
    window = start(placed);
    EXPECT_EQ(clientArea(*window).height, first.height);
    stop(window);
}

// Each renderer gets a window made for it: the screen sees one window, mapped once.
TEST_F(DesktopWindowRestoreTest, EachRendererMapsOneWindowOnce)
{
    XWindowWatcher watcher(m_server.display());
    ASSERT_TRUE(watcher.connected());
    for (auto kind : {engine::RendererChoice::Kind::Gpu, engine::RendererChoice::Kind::Software,
                      engine::RendererChoice::Kind::Auto}) {
        watcher.restart();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        auto window = std::make_unique<engine::SdlWindow>();
        window->setRendererKind(kind);
        ASSERT_TRUE(window->open("Spider", 480, 800)) << SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        settle(*window);
        window.reset();
        const XWindowWatcher::Counts seen = watcher.counts();
        // The GL library may make a window of its own to probe the server, but never shows it.
        EXPECT_LE(seen.created, kind == engine::RendererChoice::Kind::Software ? 1 : 2) << "renderer kind " << int(kind);
        EXPECT_EQ(seen.mapped, 1) << "renderer kind " << int(kind);
    }
}

TEST(DesktopWindowState, TheFileHoldsOneLineAndRefusesGarbage)
{
    const app::DesktopWindowState::State state{{-20, 40, 379, 632}, true};
    EXPECT_EQ(app::DesktopWindowState::format(state), "-20 40 379 632 1\n");
    EXPECT_EQ(app::DesktopWindowState::parse(app::DesktopWindowState::format(state)), state);
    for (const char* bad : {"", "1 2 3", "1 2 0 600 0", "a b c d e", "1 2 300 500 7", "1 2 300 500 0 9",
                            "1 2 300 500 0 extra", "1 2 300 500 1.5", "1 2 300.0 500 0", "1 2 300 500 0\n3 4 300 500 0\n",
                            "1 2 300 500 0\n\n"})
        EXPECT_FALSE(app::DesktopWindowState::parse(bad)) << bad;
}

} // namespace
