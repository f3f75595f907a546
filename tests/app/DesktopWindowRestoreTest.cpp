// The window under a real X server (Xvfb, 1280 x 720), bare and framed by a window manager: it opens whole on
// the screen, and its size, place and full-screen state come back after a restart.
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
#include <ostream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
// Failures name the place, not the bytes.
void PrintTo(const WindowRect& r, std::ostream* out) { *out << r.x << ", " << r.y << " " << r.width << " x " << r.height; }
} // namespace engine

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
        app::DesktopWindowState::save({window->windowedFramePlacement(), window->isFullscreen()});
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
    // First run on the landscape screen: a landscape window over most of it, whole on it.
    engine::WindowRect first = clientArea(*window);
    EXPECT_EQ(first.width, placed.window.width);
    EXPECT_EQ(first.height, placed.window.height);
    EXPECT_GE(first.y, 0);
    EXPECT_LE(first.y + first.height, 720);
    EXPECT_GT(first.height, 560);
    EXPECT_GT(first.width, first.height);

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

// A window manager frames the window and puts the frame where the window asked to be: the window comes back
// where it was left, start after start, not a title bar lower each time.
TEST_F(DesktopWindowRestoreTest, UnderAWindowManagerTheWindowComesBackWhereItWasLeft)
{
    XWindowWatcher x(m_server.display());
    ASSERT_TRUE(x.connected());
    if (!m_server.startWindowManager())
        GTEST_SKIP() << "no window manager (openbox) to frame the window";
    for (int wait = 0; wait < 100 && !x.windowManagerRuns(); ++wait)
        ::usleep(50 * 1000);
    ASSERT_TRUE(x.windowManagerRuns());

    app::DesktopWindowState::State placed;
    auto window = start(placed);
    const engine::WindowRect first = clientArea(*window);
    int top = 0, left = 0, bottom = 0, right = 0;
    ASSERT_EQ(SDL_GetWindowBordersSize(window->sdlWindow(), &top, &left, &bottom, &right), 0) << SDL_GetError();
    EXPECT_GT(top, 0) << "a title bar";
    EXPECT_GE(first.y - top, 0) << "the frame is whole on the screen";
    EXPECT_LE(first.y + first.height + bottom, 720);
    for (int run = 0; run < 3; ++run) {
        stop(window);
        window = start(placed);
        EXPECT_EQ(clientArea(*window), first) << "start " << run + 2;
    }
    SDL_SetWindowPosition(window->sdlWindow(), 200, 100);
    settle(*window);
    const engine::WindowRect moved = clientArea(*window);
    ASSERT_EQ(moved.y, 100);
    stop(window);
    window = start(placed);
    EXPECT_EQ(clientArea(*window), moved);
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

// The first window: landscape on a landscape screen, the game's shape on a portrait one; whole on the screen
// with its title bar.
TEST(DesktopWindowState, TheFirstWindowTakesTheScreensShape)
{
    struct Case {
        engine::WindowRect screen;
        bool landscape;
    };
    const Case cases[] = {{{0, 0, 1280, 720}, true},
                          {{0, 27, 1920, 1053}, true},
                          {{1920, 0, 2560, 1440}, true},
                          {{0, 0, 800, 1280}, false},
                          {{0, 0, 1080, 1920}, false}};
    for (const Case& c : cases) {
        const engine::WindowRect w = app::DesktopWindowState::choose(std::nullopt, {c.screen}).window;
        const std::string name = std::to_string(c.screen.width) + " x " + std::to_string(c.screen.height);
        if (c.landscape) {
            EXPECT_GT(w.width, w.height) << name;
            EXPECT_GE(w.height * 10, c.screen.height * 8) << name << ": most of the screen's height";
            EXPECT_LE(w.width * 10, w.height * 16) << name;
        } else {
            EXPECT_NEAR(float(w.width) / float(w.height), 0.6f, 0.01f) << name;
        }
        EXPECT_GE(w.x, c.screen.x) << name;
        EXPECT_LE(w.x + w.width, c.screen.x + c.screen.width) << name;
        EXPECT_GE(w.y, c.screen.y) << name;
        EXPECT_LE(w.y + app::DesktopWindowState::kTitleBar + w.height, c.screen.y + c.screen.height) << name;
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
