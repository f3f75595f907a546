// Redo, the statistics card and numbered deals from the window's keys, and the title that names the deal.
#include "DesktopWindowFixture.h"

#include "app/desktop/DesktopDealLayer.h"
#include "app/desktop/DesktopDealNumbers.h"
#include "app/desktop/DesktopHelpLayer.h"
#include "app/desktop/DesktopRedo.h"
#include "app/desktop/DesktopStatistics.h"
#include "app/desktop/DesktopStatisticsLayer.h"
#include "app/desktop/DesktopTexts.h"
#include "app/desktop/DesktopTitle.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/headless/Screenshot.h"
#include "screens/ResultLayer.h"
#include "widgets/TextFit.h"
#include "solver/ClassicDeal.h"

#include <map>
#include <memory>

namespace {

using Action = app::DesktopShortcuts::Action;

// Drives the game through window keys, clicks and script commands, then checks the result in dumps
// of the table, the redo store, the statistics and rendered pictures. The redo, statistics and
// deal tests compare the state before and after a key, while the card tests open the same three
// cards in a loop by key and close them with Escape. Keys act at once but cards take time to move,
// so a wait follows a step before the table is read.
class DesktopGameKeysTest : public DesktopWindowFixture {
protected:
    static size_t redoSteps() { return app::DesktopRedo::shared().steps().size(); }
    // Reads the last card of the column in the table dump, where a card is an array that starts
    // with its index. An empty column gives -1, which matches no card number a test expects.
    static int topCardOf(int column)
    {
        const Json::Value col = tableDump()["field"][column];
        return col.empty() ? -1 : col[col.size() - 1][0].asInt();
    }
    // Refreshes the title itself before reading it back from SDL, so the result does not depend on
    // when the running program last updated it.
    std::string title()
    {
        app::DesktopTitle::update(m_window->sdlWindow());
        return SDL_GetWindowTitle(m_window->sdlWindow());
    }
    // Row 1 holds the two-suit games, the level these tests play.
    static int playedAtTwoSuits() { return app::DesktopStatistics::shared().data().rows[1].played; }
};

// Deal 7 at two suits (the second level button): the ace on column 0 goes onto the two on column 2.
constexpr const char* kFirstMove = "dragcard 39 2";

TEST_F(DesktopGameKeysTest, RedoPlaysTheUndoneStepsAgainAsMovesAndANewMoveForgetsThem)
{
    startClassicGame();
    run({kFirstMove, "wait 1"});
    key(SDLK_d);
    run({"wait 3"});
    const int stock = stockCards();
    // Two entries to undo: the drag and the stock deal. The field saved next is what both redos
    // together must restore.
    ASSERT_EQ(tableDump()["undo"].asInt(), 2);
    const Json::Value played = tableDump()["field"];

    key(SDLK_z, KMOD_LCTRL);
    // Called directly rather than by key, because the return value tells whether the redo was
    // taken.
    EXPECT_FALSE(app::DesktopShortcuts::perform(Action::Redo)) << "refused while the cards move back";
    run({"wait 3"});
    // Undo works backwards: the first one took back the stock deal, this one takes back the drag,
    // so card 39 is on top of column 0 again.
    key(SDLK_z, KMOD_LCTRL);
    run({"wait 3"});
    ASSERT_EQ(redoSteps(), 2u);
    ASSERT_EQ(topCardOf(0), 39);
    // Taken after both undos, so the later checks measure the redo alone: one more move and one
    // point less.
    const int moves = table()->m_nPlayMove;
    const int score = table()->m_nPlayScore;

    // Under the pause popup the undo button cannot be pressed: neither can redo.
    key(SDLK_ESCAPE);
    ASSERT_TRUE(pauseOpen());
    key(SDLK_y, KMOD_LCTRL);
    run({"wait 1"});
    EXPECT_EQ(redoSteps(), 2u);
    key(SDLK_ESCAPE);

    // The step undone last is redone first, so this replays the drag and the next redo replays the
    // stock deal.
    key(SDLK_y, KMOD_LCTRL);
    run({"wait 3"});
    EXPECT_EQ(topCardOf(2), 39) << "the same card to the same place";
    EXPECT_EQ(table()->m_nPlayMove, moves + 1) << "counted as a move";
    EXPECT_EQ(table()->m_nPlayScore, score - 1);
    // The second key combination for redo; using it here covers both bindings in one test.
    key(SDLK_z, KMOD_LCTRL | KMOD_LSHIFT);
    run({"wait 3"});
    EXPECT_EQ(stockCards(), stock) << "the stock deal again";
    EXPECT_EQ(tableDump()["field"], played) << "the table as it was before both undos";
    EXPECT_EQ(redoSteps(), 0u);
    // With no steps left, redo reports that it did nothing.
    EXPECT_FALSE(app::DesktopShortcuts::perform(Action::Redo));

    // A new move after an undo forgets what could be redone.
    key(SDLK_z, KMOD_LCTRL);
    run({"wait 3"});
    ASSERT_EQ(redoSteps(), 1u);
    // The same kind of step as the one undone, but made by the player: it must empty the redo
    // store rather than use up its entry.
    key(SDLK_d);
    run({"wait 3"});
    EXPECT_EQ(redoSteps(), 0u);
    key(SDLK_y, KMOD_LCTRL);
    run({"wait 3"});
    EXPECT_EQ(stockCards(), stock) << "the new deal stands; nothing is redone over it";
}

TEST_F(DesktopGameKeysTest, SShowsTheStatisticsCardWhichCountsTheGameAtItsFirstMove)
{
    startClassicGame();
    // Read once the game is dealt but before a move, so the rise by one that follows belongs to
    // the first move and not to the deal.
    const int before = playedAtTwoSuits();
    run({kFirstMove, "wait 1"});
    EXPECT_EQ(playedAtTwoSuits(), before + 1);
    run({"dragcard 57 4", "wait 1"});
    EXPECT_EQ(playedAtTwoSuits(), before + 1) << "one game, however many moves";

    key(SDLK_s);
    ASSERT_TRUE(app::DesktopStatisticsLayer::isOpen());
    // Two moves have been made, so an undo that got through to the table would lower the count of
    // 2 checked below.
    key(SDLK_z, KMOD_LCTRL); // nothing below the card hears a key
    run({"wait 1"});
    EXPECT_EQ(tableDump()["undo"].asInt(), 2);
    key(SDLK_F1);
    EXPECT_FALSE(app::DesktopHelpLayer::isOpen()) << "one card at a time";
    key(SDLK_s);
    EXPECT_FALSE(app::DesktopStatisticsLayer::isOpen());
    key(SDLK_s);
    // Escape also opens the pause popup when no card is up, so closing the card must use the key
    // up; the click below is held to the same rule.
    key(SDLK_ESCAPE);
    EXPECT_FALSE(app::DesktopStatisticsLayer::isOpen());
    EXPECT_FALSE(pauseOpen());
    key(SDLK_s);
    click(240, 700);
    EXPECT_FALSE(app::DesktopStatisticsLayer::isOpen());
    EXPECT_FALSE(pauseOpen());

    // The F1 card lists the new keys.
    const std::vector<std::string> keys = app::DesktopHelpLayer::listedKeys();
    for (const char* listed : {"Ctrl+Y, Ctrl+Shift+Z", "S", "Ctrl+G"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), listed), keys.end()) << listed;
}

// The help, statistics and deal-number cards cover the table: its clock waits while one is up.
TEST_F(DesktopGameKeysTest, TheClockStandsStillUnderTheDesktopsCards)
{
    startClassicGame();
    run({"wait 2"});
    // Pairs each card's key with its own isOpen, so the loop can tell that the right card opened
    // and closed.
    struct Case {
        SDL_Keycode key;
        Uint16 modifiers;
        bool (*open)();
    };
    const Case cases[] = {{SDLK_F1, KMOD_NONE, &app::DesktopHelpLayer::isOpen},
                          {SDLK_s, KMOD_NONE, &app::DesktopStatisticsLayer::isOpen},
                          {SDLK_g, KMOD_LCTRL, &app::DesktopDealLayer::isOpen}};
    for (const Case& c : cases) {
        key(c.key, c.modifiers);
        ASSERT_TRUE(c.open()) << c.key;
        // Read after the card is open, so the comparison covers only the time under it. If it
        // shows 2, it must still show 2 five seconds later.
        const int shown = table()->playSeconds();
        run({"wait 5"});
        EXPECT_EQ(table()->playSeconds(), shown) << c.key;
        key(SDLK_ESCAPE);
        ASSERT_FALSE(c.open()) << c.key;
        run({"wait 3"});
        // Three seconds pass but only two are demanded, since the clock is read in whole seconds
        // and may be caught just before its next step.
        EXPECT_GE(table()->playSeconds(), shown + 2) << "the clock goes on once the card is closed: " << c.key;
    }
}

// The keys' list, the statistics and the deal-number card speak the player's language, and every word stays on
// its card, however long the translation runs.
TEST_F(DesktopGameKeysTest, TheDesktopsCardsSpeakEveryLanguageAndFit)
{
    startClassicGame();
    struct Card {
        SDL_Keycode key;
        Uint16 modifiers;
        int tag;
        app::DesktopTexts::Id title;
        engine::Size size;
    };
    // The sizes are the frames the labels must stay within, centred on (240, 400). The 440 by 500
    // help card therefore spans 20 to 460 across and 150 to 650 up.
    const Card cards[] = {
        {SDLK_F1, KMOD_NONE, app::DesktopHelpLayer::kTag, app::DesktopTexts::Keys, engine::Size(440, 500)},
        {SDLK_s, KMOD_NONE, app::DesktopStatisticsLayer::kTag, app::DesktopTexts::StatisticsTitle,
         engine::Size(460, 460)},
        {SDLK_g, KMOD_LCTRL, app::DesktopDealLayer::kTag, app::DesktopTexts::DealNumber, engine::Size(320, 200)},
    };
    for (int language = 0; language < app::DesktopTexts::kLanguageCount; ++language) {
        // The language is switched while no card is open, so each card is opened afresh under the
        // new one.
        run({"hostlang " + std::to_string(language), "frames 1"});
        for (const Card& card : cards) {
            key(card.key, card.modifiers);
            engine::Node* layer = engine::Director::getInstance().getRunningScene()->getChildByTag(card.tag);
            ASSERT_NE(layer, nullptr) << card.key;
            const std::vector<engine::Label*> labels = visibleLabels(layer);
            const std::string title = app::DesktopTexts::text(card.title, language);
            bool titled = false;
            for (engine::Label* label : labels) {
                titled = titled || label->getString() == title;
                const engine::Rect box = label->getWorldBoundingBox();
                const std::string what = std::to_string(language) + ": " + label->getString();
                EXPECT_GE(box.minX(), 240 - card.size.width / 2) << what;
                EXPECT_LE(box.maxX(), 240 + card.size.width / 2) << what;
                EXPECT_GE(box.minY(), 400 - card.size.height / 2) << what;
                EXPECT_LE(box.maxY(), 400 + card.size.height / 2) << what;
                // Text must not fit merely by shrinking: a label below the smallest allowed size
                // fails even when it lies inside the frame.
                EXPECT_GE(label->getSystemFontSize(), TextFit::kSmallestSize) << what;
            }
            EXPECT_TRUE(titled) << language << ": " << title;
            // Language 0 is the reference, so a title equal to it in another language counts as
            // not translated.
            if (language > 0) {
                EXPECT_NE(title, app::DesktopTexts::text(card.title, 0)) << language;
            }
            // Only one card can be open at a time, so this one has to close before the next key is
            // tried.
            key(SDLK_ESCAPE);
        }
    }
}

TEST_F(DesktopGameKeysTest, CtrlGDealsTheNumberTypedAndTheTitleNamesIt)
{
    launchToMainMenu();
    EXPECT_EQ(title(), "Spider");
    run({"press menu/mainmenu_btn_classic.png", "frames 2"});
    EXPECT_EQ(title(), "Spider - Classic");
    key(SDLK_g, KMOD_LCTRL);
    EXPECT_FALSE(app::DesktopDealLayer::isOpen()) << "no level yet: no deal to replace";
    run({"press game/game_btn_lv1.png", "wait 6"});
    EXPECT_EQ(title(), "Spider - Classic, 2 suits - deal 7") << "--seed 7 deals deal 7";
    run({kFirstMove, "wait 1"});

    key(SDLK_g, KMOD_LCTRL);
    ASSERT_TRUE(app::DesktopDealLayer::isOpen());
    // Digits from the main row and the keypad both count, while the letter is ignored, leaving 42.
    for (SDL_Keycode digit : {SDLK_4, SDLK_KP_2, SDLK_a})
        key(digit);
    EXPECT_EQ(app::DesktopDealLayer::typed(), "42");
    key(SDLK_ESCAPE);
    EXPECT_FALSE(app::DesktopDealLayer::isOpen());
    EXPECT_FALSE(pauseOpen());
    EXPECT_EQ(topCardOf(2), 39) << "Esc deals nothing";

    key(SDLK_g, KMOD_LCTRL);
    // Eleven digits are typed. The first ten make 4294967295, the largest 32-bit unsigned value,
    // and the last 1 would go past it, so it is dropped.
    for (SDL_Keycode digit : {SDLK_4, SDLK_2, SDLK_9, SDLK_4, SDLK_9, SDLK_6, SDLK_7, SDLK_2, SDLK_9, SDLK_5, SDLK_1})
        key(digit);
    EXPECT_EQ(app::DesktopDealLayer::typed(), "4294967295") << "no number past the largest deal";
    key(SDLK_ESCAPE);
    // Opening the card again starts from an empty number; digits kept from before would spoil the
    // 123.
    key(SDLK_g, KMOD_LCTRL);
    for (SDL_Keycode digit : {SDLK_1, SDLK_2, SDLK_3})
        key(digit);
    key(SDLK_RETURN);
    EXPECT_FALSE(app::DesktopDealLayer::isOpen());
    run({"wait 6"});
    EXPECT_EQ(table()->m_tGameLv, 2) << "at the level on the table";
    EXPECT_EQ(table()->m_nPlayMove, 0) << "a new game";
    // Compares the dealt board with the solver's own board for two suits and number 123, so the
    // game and the solver must agree on what a deal number means.
    EXPECT_EQ(app::DesktopDealNumbers::fingerprint(*table()->m_CPosInfo),
              app::DesktopDealNumbers::fingerprint(*solver::ClassicDeal::board(2, 123)))
        << "the deal spider-solve --seed 123 decides";
    EXPECT_EQ(title(), "Spider - Classic, 2 suits - deal 123");
    // The one game played is deal 7, counted at its first move and then replaced unfinished. Deal
    // 123 has no move yet, so it is not counted.
    const Json::Value stats = app::DesktopFrontEnd::statisticsDump()["2 suits"];
    EXPECT_EQ(stats["played"].asInt(), 1);
    EXPECT_EQ(stats["streak"].asInt(), 0);
}

// On a wide window the desktop's cards darken the whole table, beside the design too, and draw over the result
// card: inside a card's frame the pixels are the same with or without a result under it.
TEST_F(DesktopGameKeysTest, TheDesktopsCardsShadeTheWholeWideTableAndDrawOverTheResult)
{
    startClassicGame();
    engine::Director& director = engine::Director::getInstance();
    // Draws the running scene into a picture of the surface's current size, so a shot must follow
    // the resize it is meant to show.
    auto shot = [&] {
        auto picture = std::make_unique<engine::Screenshot>(director.getSurfaceWidth(), director.getSurfaceHeight());
        picture->draw(*director.getRunningScene());
        return picture;
    };
    auto showResult = [&] {
        // The result is laid on the table directly with made-up figures, which spares the test
        // from playing a game to its end.
        table()->addChild(ResultLayer::createWithClassicMode(500, 600, 300), GameUI::kZResultPopup,
                          GameUI::kTagResultPopup);
        run({"wait 3"});
    };
    // The card's frame, in the picture's pixels, less a margin for its rounded edge.
    auto frameInPixels = [&]() -> engine::Rect {
        // Looks for the open card among the scene's children and takes its stretched frame sprite.
        // With no card open the result is an empty rectangle, which the caller rejects by its
        // width.
        for (const auto& child : director.getRunningScene()->getChildren())
            if (dynamic_cast<app::DesktopCardLayer*>(child.get()))
                for (const auto& part : child->getChildren())
                    if (dynamic_cast<engine::Scale9Sprite*>(part.get())) {
                        const engine::Rect box = part->getWorldBoundingBox(), shown = director.getSurfaceRect();
                        const float scale = float(director.getSurfaceHeight()) / shown.size.height;
                        // World y grows upwards and picture y downwards, so the top edge is
                        // measured from the top of the shown area. The margin is 20 units a side,
                        // hence 40 off each size. With 800 units shown on 720 pixels the scale is
                        // 0.9, and a 440-wide card gives (440 - 40) * 0.9 = 360 pixels.
                        return {(box.minX() - shown.minX() + 20) * scale, (shown.maxY() - box.maxY() + 20) * scale,
                                (box.size.width - 40) * scale, (box.size.height - 40) * scale};
                    }
        return {};
    };
    // The shade (alpha 150) over the table at both edges of the window.
    auto expectEdgesShaded = [&](const engine::Screenshot& under, const engine::Screenshot& over) {
        const int w = director.getSurfaceWidth(), h = director.getSurfaceHeight();
        // Black at alpha 150 leaves 105/255 of the colour below, so a green of 200 becomes 82; the
        // tolerance of 2 allows for rounding. The columns lie 2 pixels in from each side, well
        // outside the centred design.
        for (int x : {2, w - 3})
            for (int y : {h / 4, h / 2, 3 * h / 4})
                EXPECT_NEAR(over.pixel(x, y).g, under.pixel(x, y).g * 105 / 255, 2) << x << "," << y;
    };
    struct Case {
        SDL_Keycode key;
        Uint16 modifiers;
    };
    const Case cases[] = {{SDLK_F1, KMOD_NONE}, {SDLK_s, KMOD_NONE}, {SDLK_g, KMOD_LCTRL}};
    const std::pair<int, int> sizes[] = {{1280, 720}, {1920, 1080}};
    auto resize = [&](std::pair<int, int> size) {
        SDL_SetWindowSize(m_window->sdlWindow(), size.first, size.second);
        pump();
        pump();
        // The surface must have taken the new size, because the pictures and the sampled points
        // are both worked out from it.
        ASSERT_EQ(director.getSurfaceWidth(), size.first);
    };
    // Pictures of each card without a result under it, kept by window width and key for the
    // comparison in the second half.
    std::map<std::pair<int, SDL_Keycode>, std::unique_ptr<engine::Screenshot>> alone;
    for (auto size : sizes) {
        resize(size);
        const auto plain = shot();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(size.first) + " key " + std::to_string(c.key));
            key(c.key, c.modifiers);
            ASSERT_TRUE(app::DesktopCardLayer::anyOpen());
            alone[{size.first, c.key}] = shot();
            // The bare edge must not be black already, or the shading check would pass with no
            // shade at all: 0 * 105 / 255 is still 0.
            EXPECT_GT(plain->pixel(2, size.second / 2).g, 20);
            expectEdgesShaded(*plain, *alone[{size.first, c.key}]);
            key(SDLK_ESCAPE);
        }
    }
    // Over a won game's result (no new deal is taken there: help and statistics only).
    showResult();
    for (auto size : sizes) {
        resize(size);
        // Taken with the result showing but no card, as the base for the edge check at this size.
        const auto before = shot();
        for (const Case& c : {cases[0], cases[1]}) {
            SCOPED_TRACE(std::to_string(size.first) + " key " + std::to_string(c.key) + " over the result");
            key(c.key, c.modifiers);
            const engine::Rect frame = frameInPixels();
            ASSERT_GT(frame.size.width, 0);
            const auto over = shot();
            expectEdgesShaded(*before, *over);
            // A grid of 25 points from 10% to 90% of the frame each way, enough to cross the area
            // where the result lies beneath.
            for (float fx : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
                for (float fy : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
                    const int x = int(frame.minX() + fx * frame.size.width), y = int(frame.minY() + fy * frame.size.height);
                    // The colours must match exactly: a result drawn above the card, or showing
                    // through it, would change some of these pixels.
                    const engine::Color4B a = alone[{size.first, c.key}]->pixel(x, y), b = over->pixel(x, y);
                    EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << "," << y;
                }
            }
            key(SDLK_ESCAPE);
        }
    }
}

} // namespace
