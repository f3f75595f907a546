/*
 * Sends keys, clicks and wheel turns as SDL events through a real window and checks that they do
 * what the matching buttons do, under the same conditions. Most tests start a Classic game or the
 * main menu and then read the result from the table, its state dump or the help card. Each key or
 * click runs the window once and advances the game two frames, so its direct effect can be checked
 * at once, while dealing and undoing need a further wait. The key map is tested by itself, without
 * window or game.
 */
#include "DesktopWindowFixture.h"

#include "app/desktop/DesktopHelpLayer.h"
#include "app/desktop/DesktopShortcuts.h"
#include "app/desktop/HowToPlayText.h"
#include "engine/Label.h"
#include "app/MenuItemFinder.h"
#include "engine/TableView.h"
#include "engine/WindowGeometry.h"
#include "screens/StageSelectScene.h"
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

namespace {

using Action = app::DesktopShortcuts::Action;

class DesktopKeysTest : public DesktopWindowFixture {};

// A plain TEST, since actionFor depends on nothing but the key and its modifiers.
TEST(DesktopShortcuts, KeysMapToTheButtonsTheyPress)
{
    struct Case {
        SDL_Keycode key;
        Uint16 modifiers;
        Action action;
    };
    // Modifiers decide as much as the key does. Z needs Ctrl, from either side, and adding Shift
    // turns undo into redo, while H, S and D count only when pressed bare. A modifier key by
    // itself gives None although its own flag is set.
    const Case cases[] = {
        {SDLK_z, KMOD_LCTRL, Action::Undo},  {SDLK_z, KMOD_RCTRL, Action::Undo}, {SDLK_z, KMOD_NONE, Action::None},
        {SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, Action::Redo}, {SDLK_y, KMOD_LCTRL, Action::Redo},
        {SDLK_y, KMOD_NONE, Action::None}, {SDLK_g, KMOD_LCTRL, Action::DealNumber}, {SDLK_s, KMOD_NONE, Action::Statistics},
        {SDLK_s, KMOD_LCTRL, Action::None}, {SDLK_h, KMOD_NONE, Action::Hint},
        {SDLK_h, KMOD_LCTRL, Action::None},  {SDLK_d, KMOD_NONE, Action::Deal},  {SDLK_d, KMOD_LALT, Action::None},
        {SDLK_n, KMOD_LCTRL, Action::NewGame}, {SDLK_n, KMOD_NONE, Action::None}, {SDLK_F1, KMOD_NONE, Action::Help},
        {SDLK_RIGHT, KMOD_NONE, Action::NextPage}, {SDLK_PAGEDOWN, KMOD_NONE, Action::NextPage},
        {SDLK_LEFT, KMOD_NONE, Action::PreviousPage}, {SDLK_PAGEUP, KMOD_NONE, Action::PreviousPage},
        {SDLK_a, KMOD_NONE, Action::None},   {SDLK_RETURN, KMOD_NONE, Action::None},
        {SDLK_SPACE, KMOD_NONE, Action::None}, {SDLK_F2, KMOD_NONE, Action::None},
        {SDLK_LCTRL, KMOD_LCTRL, Action::None}, {SDLK_LSHIFT, KMOD_LSHIFT, Action::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::DesktopShortcuts::actionFor(c.key, c.modifiers), c.action) << SDL_GetKeyName(c.key);
}

TEST_F(DesktopKeysTest, OnlyTheBackKeysOpenThePausePopup)
{
    startClassicGame();
    // The order is checked along with the popup, so a key that stopped play without showing
    // anything would be noticed too.
    for (SDL_Keycode other : {SDLK_a, SDLK_LSHIFT, SDLK_LCTRL, SDLK_RETURN, SDLK_SPACE, SDLK_F2, SDLK_TAB}) {
        key(other);
        EXPECT_FALSE(pauseOpen()) << SDL_GetKeyName(other);
        EXPECT_EQ(table()->m_tGameOrder, eGameOrder_Play) << SDL_GetKeyName(other);
    }
    for (SDL_Keycode back : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
        key(back);
        EXPECT_TRUE(pauseOpen()) << SDL_GetKeyName(back);
        EXPECT_EQ(table()->m_tGameOrder, eGameOrder_Pause);
        key(back); // and closes it again, as the phone's back key does
        EXPECT_FALSE(pauseOpen()) << SDL_GetKeyName(back);
    }
}

TEST_F(DesktopKeysTest, UndoHintAndDealActExactlyWhenTheirButtonsCould)
{
    launchToMainMenu();
    run({"press menu/mainmenu_btn_classic.png", "frames 2"});
    // The level choice: hint and undo are greyed out, so their keys do nothing.
    ASSERT_EQ(table()->m_tGameOrder, eGameOrder_LevelSelect);
    // perform answers false when the action cannot be carried out at this moment, which lets the
    // test tell a refusal from an action without visible effect.
    EXPECT_FALSE(app::DesktopShortcuts::perform(Action::Undo));
    EXPECT_FALSE(app::DesktopShortcuts::perform(Action::Hint));
    // The wait lets the opening deal finish; the stock is counted only after that.
    run({"press game/game_btn_lv1.png", "wait 6"});

    const int stock = stockCards();
    key(SDLK_d);
    run({"wait 3"});
    EXPECT_EQ(stockCards(), stock - 10) << "D deals a row as a click on the stock does";
    // Taken after the deal, so this count includes the step that the undo further down takes back.
    const Json::UInt64 steps = tableDump()["undo"].asUInt64();
    // The count is unsigned, so steps - 1 below would wrap round to a huge number if it were zero.
    ASSERT_GT(steps, 0u);
    const int moves = table()->m_nPlayMove;

    // Under the pause popup's veil the undo button cannot be pressed, and neither can its key.
    key(SDLK_ESCAPE);
    ASSERT_TRUE(pauseOpen());
    // Both keys are tried under the popup, and the wait gives a wrongly started deal or undo time
    // to show up in the counts.
    key(SDLK_z, KMOD_LCTRL);
    key(SDLK_d);
    run({"wait 1"});
    EXPECT_EQ(tableDump()["undo"].asUInt64(), steps);
    EXPECT_EQ(stockCards(), stock - 10);
    key(SDLK_ESCAPE);
    ASSERT_FALSE(pauseOpen());

    key(SDLK_z, KMOD_LCTRL);
    run({"wait 3"});
    // One step leaves the history and the ten dealt cards return to the stock, yet the move
    // counter rises by one and does not fall back.
    EXPECT_EQ(tableDump()["undo"].asUInt64(), steps - 1);
    EXPECT_EQ(stockCards(), stock);
    EXPECT_EQ(table()->m_nPlayMove, moves + 1) << "an undo counts as a move, as the button's does";
    key(SDLK_h);
    run({"frames 2"});
    EXPECT_GT(tableDump()["hints"].asInt(), 0) << "H shows the hints as the button does";
}

TEST_F(DesktopKeysTest, CtrlNAsksTheNewGameQuestionAndF1ShowsTheKeys)
{
    startClassicGame();
    key(SDLK_n, KMOD_LCTRL);
    EXPECT_NE(table()->getChildByTag(GameUI::kTagQuestionNotice), nullptr);
    EXPECT_FALSE(pauseOpen());
    key(SDLK_ESCAPE); // No: back to the game
    EXPECT_EQ(table()->getChildByTag(GameUI::kTagQuestionNotice), nullptr);
    EXPECT_EQ(table()->m_tGameOrder, eGameOrder_Play);

    key(SDLK_F1);
    ASSERT_TRUE(app::DesktopHelpLayer::isOpen());
    // While the card is up, keys and the back key go to it alone.
    key(SDLK_z, KMOD_LCTRL);
    // This Escape has to be used up by the card. If it also reached the table, the pause popup
    // would be open afterwards.
    key(SDLK_ESCAPE);
    EXPECT_FALSE(app::DesktopHelpLayer::isOpen());
    EXPECT_FALSE(pauseOpen());
    key(SDLK_F1);
    // The middle of the 480 by 800 window, which lies on the card itself.
    click(240, 400); // a click anywhere closes it and touches nothing below
    EXPECT_FALSE(app::DesktopHelpLayer::isOpen());
    EXPECT_FALSE(pauseOpen());
}

TEST_F(DesktopKeysTest, TheHelpCardTurnsToTheRulesInEveryLanguageAndTheyFitTheCard)
{
    launchToMainMenu();
    key(SDLK_RIGHT); // no card: the arrows do nothing
    EXPECT_FALSE(app::DesktopHelpLayer::isOpen());
    for (int language = 0; language < app::HowToPlayText::kLanguageCount; ++language) {
        // The language changes while the card is closed, so each round opens a new card in the new
        // language.
        run({"hostlang " + std::to_string(language), "frames 1"});
        key(SDLK_F1);
        // The round before closed the card on page 1, so from the second language on this also
        // shows that opening starts again at page 0.
        ASSERT_EQ(app::DesktopHelpLayer::currentPage(), 0);
        key(SDLK_RIGHT);
        ASSERT_EQ(app::DesktopHelpLayer::currentPage(), 1);
        engine::Node* card = engine::Director::getInstance().getRunningScene()->getChildByTag(app::DesktopHelpLayer::kTag);
        ASSERT_NE(card, nullptr);
        const std::vector<engine::Label*> labels = visibleLabels(card);
        const app::HowToPlayText::Page& page = app::HowToPlayText::forLanguage(language);
        bool titleShown = false;
        int rules = 0;
        for (engine::Label* label : labels) {
            const engine::Rect box = label->getWorldBoundingBox();
            titleShown = titleShown || label->getString() == page.title;
            // Counts a label as a rule if it has a line break, uses font size 17 or is longer than
            // 40 bytes. The three tests are joined by "or", so a label adds at most one. The
            // length is in bytes, so scripts with multi-byte characters reach it with fewer
            // letters. Other labels may match as well, which is why the total is compared with "at
            // least".
            rules += label->getString().find("\n") != std::string::npos || label->getSystemFontSize() == 17 ||
                     label->getString().size() > 40;
            // Inside the card (440 x 500, centred), and still readable.
            EXPECT_GE(box.minX(), 240 - 220) << language << ": " << label->getString();
            // On the 480 by 800 design the card covers x from 20 to 460 and y from 150 to 650.
            EXPECT_LE(box.maxX(), 240 + 220) << language << ": " << label->getString();
            EXPECT_GE(box.minY(), 400 - 250) << language << ": " << label->getString();
            EXPECT_LE(box.maxY(), 400 + 250) << language << ": " << label->getString();
            EXPECT_GE(label->getSystemFontSize(), 12) << language << ": " << label->getString();
        }
        EXPECT_TRUE(titleShown) << language;
        EXPECT_GE(rules, app::HowToPlayText::kLineCount) << language;
        // The page turns back, wrapping both ways, and the card closes as before.
        key(SDLK_RIGHT);
        EXPECT_EQ(app::DesktopHelpLayer::currentPage(), 0);
        // There are two pages: right from page 1 wraps to 0, and left from page 0 wraps to 1.
        key(SDLK_LEFT);
        EXPECT_EQ(app::DesktopHelpLayer::currentPage(), 1);
        key(SDLK_ESCAPE);
        EXPECT_FALSE(app::DesktopHelpLayer::isOpen());
    }
}

TEST_F(DesktopKeysTest, ClicksFollowTheLetterboxAtAnyWindowShape)
{
    startClassicGame();
    const engine::WindowGeometry geometry;
    // One window much wider than the design, one much taller, and one of almost the same shape
    // whose size is no round fraction of 480 by 800.
    for (auto [w, h] : {std::pair{1000, 400}, std::pair{250, 860}, std::pair{379, 632}}) {
        SDL_SetWindowSize(m_window->sdlWindow(), w, h);
        pump();
        pump();
        int actualW = 0, actualH = 0;
        // The window system may grant another size than the one asked for, so the conversion below
        // uses the real one.
        SDL_GetWindowSize(m_window->sdlWindow(), &actualW, &actualH);
        // A click in the bar above a tall window's table, or on the wide table's top bar, touches nothing.
        click(1, 1);
        EXPECT_FALSE(pauseOpen()) << w << "x" << h;
        // The wide table keeps the pause button at the right end of its bar: it is found where it is now.
        auto pause = app::MenuItemFinder::centreOfItemShowing(app::DesktopShortcuts::kPauseButton, 1);
        ASSERT_TRUE(pause);
        // Design coordinates go to window pixels here, and the window has to turn the click back
        // into the same design point for the button to be hit.
        const engine::Vec2 pixel = geometry.designToWindow(*pause, actualW, actualH);
        click(int(pixel.x), int(pixel.y));
        EXPECT_TRUE(pauseOpen()) << w << "x" << h;
        // Closes the popup, so that the next shape starts from a table in play.
        key(SDLK_ESCAPE);
    }
}

TEST_F(DesktopKeysTest, TheWheelScrollsTheStageListAndF11GoesFullScreen)
{
    // The fixture connects only the shortcut keys, so the wheel has to be connected here.
    m_window->onWheel = [](float steps, engine::Vec2 point) { app::DesktopShortcuts::scrollList(steps, point); };
    launchToMainMenu();
    run({"press menu/mainmenu_btn_stage.png", "wait 1"});
    auto* stages = dynamic_cast<StageSelectScene*>(mainLayer());
    ASSERT_NE(stages, nullptr);
    engine::TableView* list = stages->tableView();
    const float start = list->getContentOffset().y;
    const engine::Rect box = list->getWorldBoundingBox();
    const engine::Vec2 pixel = engine::WindowGeometry().designToWindow({box.midX(), box.midY()}, 480, 800);
    // The event built below carries no position, so the pointer is put over the middle of the list
    // first.
    SDL_WarpMouseInWindow(m_window->sdlWindow(), int(pixel.x), int(pixel.y));
    auto wheel = [&](int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = y;
        SDL_PushEvent(&event);
        pump();
    };
    // Rolled away: further up the list, as dragging it down shows; rolled back: where it was.
    wheel(2);
    const float rolled = list->getContentOffset().y;
    // The offset falls by one step for each notch but stops at the list's minimum. With a start of
    // -100, a step of 30 and a minimum of -120, two notches would give -120 and not -160.
    EXPECT_FLOAT_EQ(rolled, std::max(list->minContainerOffset().y, start - 2 * app::DesktopShortcuts::kWheelStep));
    // A list already at its minimum would satisfy the line above without moving at all.
    EXPECT_NE(rolled, start);
    wheel(-2);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, start);

    // The same key enters and leaves full screen, and the test ends with the window back in its
    // normal state.
    key(SDLK_F11);
    EXPECT_TRUE(m_window->isFullscreen());
    key(SDLK_F11);
    EXPECT_FALSE(m_window->isFullscreen());
}

} // namespace
