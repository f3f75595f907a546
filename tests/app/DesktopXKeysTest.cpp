// The desktop's own keys and clicks in a real X window (Xvfb): redo, the statistics card, Ctrl+G's deal card,
// the window's title naming the deal, as the window manager reads it, and the click that focuses the window.
#include "tests/app/XServer.h"
#include "tests/app/XWindowWatcher.h"
#include "tests/shell/DesktopWindowFixture.h"

#include "app/MenuItemFinder.h"
#include "app/desktop/DesktopDealLayer.h"
#include "app/desktop/DesktopRedo.h"
#include "app/desktop/DesktopStatisticsLayer.h"
#include "app/desktop/DesktopTitle.h"

#include <SDL_syswm.h>

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

class DesktopXKeysTest : public DesktopWindowFixture {
protected:
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        // The X11 driver's system libraries keep allocations for the life of the process; see the window test.
        GTEST_SKIP() << "a real X window is not checked under the sanitizers";
#endif
        if (!m_server.start())
            GTEST_SKIP() << "no Xvfb to run a real window under";
        m_server.pointSdlHere();
        m_started = true;
        DesktopWindowFixture::SetUp();
        // As the program does: the title follows the game, frame by frame.
        engine::SdlWindow* window = m_window.get();
        engine::Director::getInstance().addFrameService([window] { app::DesktopTitle::update(window->sdlWindow()); });
    }
    void TearDown() override
    {
        if (!m_started)
            return;
        DesktopWindowFixture::TearDown();
        m_server.restoreSdl();
    }
    unsigned long xWindow()
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(m_window->sdlWindow(), &info) || info.subsystem != SDL_SYSWM_X11)
            return 0;
        return static_cast<unsigned long>(info.info.x11.window);
    }
    // What a click-to-focus window manager does at a click on an unfocused window: focus it, then hand on the
    // click. Both reach the program together.
    void focusingClick(engine::Vec2 design)
    {
        const std::string window = std::to_string(xWindow());
        const std::string x = std::to_string(int(design.x)), y = std::to_string(800 - int(design.y));
        const char* argv[] = {"xdotool", "windowfocus", window.c_str(), "mousemove", "--window", window.c_str(),
                              x.c_str(), y.c_str(), "click", "1", nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char* const*>(argv), environ), 0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        for (int i = 0; i < 5; ++i)
            pump();
    }
    std::string xTitle()
    {
        m_window->runOnce(0); // the window's loop sends what SDL has queued for the server
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(m_window->sdlWindow(), &info) || info.subsystem != SDL_SYSWM_X11)
            return "(not an X window)";
        XWindowWatcher x(m_server.display());
        return x.titleOf(static_cast<unsigned long>(info.info.x11.window));
    }

    XServer m_server;
    bool m_started = false;
};

TEST_F(DesktopXKeysTest, TheKeysCardsAndTitleWorkInAnXWindow)
{
    startClassicGame();
    EXPECT_EQ(xTitle(), "Spider - Classic, 2 suits - deal 7");

    // The ace of deal 7 onto the two; undone, then redone by Ctrl+Y.
    run({"dragcard 39 2", "wait 1"});
    key(SDLK_z, KMOD_LCTRL);
    run({"wait 2"});
    ASSERT_EQ(app::DesktopRedo::shared().steps().size(), 1u);
    key(SDLK_y, KMOD_LCTRL);
    run({"wait 2"});
    EXPECT_EQ(app::DesktopRedo::shared().steps().size(), 0u);
    EXPECT_EQ(tableDump()["undo"].asInt(), 1);

    key(SDLK_s);
    EXPECT_TRUE(app::DesktopStatisticsLayer::isOpen());
    key(SDLK_ESCAPE);
    EXPECT_FALSE(app::DesktopStatisticsLayer::isOpen());

    key(SDLK_g, KMOD_LCTRL);
    ASSERT_TRUE(app::DesktopDealLayer::isOpen());
    for (SDL_Keycode digit : {SDLK_5, SDLK_0, SDLK_0})
        key(digit);
    key(SDLK_KP_ENTER);
    run({"wait 6"});
    EXPECT_EQ(xTitle(), "Spider - Classic, 2 suits - deal 500");
    key(SDLK_ESCAPE);
    run({"frames 30", "press game/gamepause_btn_menu.png", "frames 30", "press global/global_btn_smallyes.png",
         "wait 3"});
    ASSERT_EQ(sceneName(), "MainMenuScene");
    EXPECT_EQ(xTitle(), "Spider");
}

// The click that gives the window back its focus presses the button under it, as a second one would.
TEST_F(DesktopXKeysTest, TheClickThatFocusesTheWindowActs)
{
    launchToMainMenu();
    XWindowWatcher x(m_server.display());
    const auto classic = app::MenuItemFinder::centreOfItemShowing("menu/mainmenu_btn_classic.png", 1);
    ASSERT_TRUE(classic);
    x.focus(0);
    pump();
    focusingClick(*classic);
    EXPECT_NE(app::MenuItemFinder::pressableItemShowing("game/game_btn_lv1.png"), nullptr)
        << "the level choice opens at the first click";
}

} // namespace
