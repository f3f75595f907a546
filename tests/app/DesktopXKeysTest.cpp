// The desktop's own keys in a real X window (Xvfb): redo, the statistics card, Ctrl+G's deal card, and the
// window's title naming the deal, as the window manager reads it.
#include "tests/app/XServer.h"
#include "tests/app/XWindowWatcher.h"
#include "tests/shell/DesktopWindowFixture.h"

#include "app/desktop/DesktopDealLayer.h"
#include "app/desktop/DesktopRedo.h"
#include "app/desktop/DesktopStatisticsLayer.h"
#include "app/desktop/DesktopTitle.h"

#include <SDL_syswm.h>

#include <cstdlib>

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

} // namespace
