#pragma once
// A game in a real window (SDL's dummy video driver unless the test picks another): keys and clicks arrive as
// SDL events, as the desktop program hands them on.
#include "ShellFixture.h"

#include "app/desktop/DesktopShortcuts.h"
#include "engine/Label.h"
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include <functional>
#include <vector>

class DesktopWindowFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        m_window = std::make_unique<engine::SdlWindow>();
        ASSERT_TRUE(m_window->open("test", 480, 800)) << SDL_GetError();
        m_window->onShortcut = [](int key, int modifiers) { return app::DesktopShortcuts::handleKey(key, modifiers); };
    }
    void TearDown() override
    {
        m_window.reset();
        ShellFixture::TearDown();
    }

    void startClassicGame()
    {
        launchToMainMenu();
        run({"press menu/mainmenu_btn_classic.png", "frames 2", "press game/game_btn_lv1.png", "wait 6"});
        ASSERT_EQ(table()->m_tGameOrder, eGameOrder_Play);
    }
    static SpiderGameScene* table() { return SpiderGameScene::existingInstance(); }
    static Json::Value tableDump() { return app::StateDump::build()["table"]; }
    static int stockCards()
    {
        int count = 0;
        const Json::Value dump = tableDump();
        for (const auto& row : dump["deck"])
            count += int(row.size());
        return count;
    }
    static bool pauseOpen() { return table()->getChildByTag(GameUI::kTagPausePopup) != nullptr; }
    // Every label shown under a node (none under a hidden one), depth first.
    static std::vector<engine::Label*> visibleLabels(engine::Node* node)
    {
        std::vector<engine::Label*> labels;
        std::function<void(engine::Node*)> visit = [&](engine::Node* at) {
            if (!at->isVisible())
                return;
            if (auto* label = dynamic_cast<engine::Label*>(at))
                labels.push_back(label);
            for (const auto& child : at->getChildren())
                visit(child.get());
        };
        visit(node);
        return labels;
    }

    // Pressed and released in the window, then two frames of the game's clock.
    void key(SDL_Keycode sym, Uint16 modifiers = KMOD_NONE)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        SDL_PushEvent(&event);
        pump();
    }
    void click(int x, int y)
    {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
            SDL_PushEvent(&event);
            pump();
        }
    }
    void pump()
    {
        m_window->runOnce(0);
        run({"frames 2"});
    }

    std::unique_ptr<engine::SdlWindow> m_window;
};

