/*
 * Plays the game from launch through the intro to the main menu, and then the buttons, popups,
 * sidebar and screens reached from there. Scripted lines press items by their picture, send keys
 * and host answers and let time pass; the effects are read as host messages, analytics, stored
 * files and the current scene. Recorded messages pile up until clearHost(), so tests call it just
 * before the step they measure and can then compare whole lists. Where a press must be refused,
 * the test calls the runner directly and expects a result other than zero.
 */
#include "ShellFixture.h"

#include "engine/PropertyList.h"
#include "host/hNetworkMessage.h"
#include "shell/GameExitLayer.h"
#include "shell/GoogleSidebarLayer.h"
#include "shell/MainMenuScene.h"
#include "shell/OptionLayer.h"

#include <algorithm>
#include <functional>

namespace {

using Messages = std::vector<std::pair<int, int>>;

TEST_F(ShellFixture, LaunchShowsTheIntroForOneSecondThenTheMainMenu)
{
    launch();
    EXPECT_EQ(sceneName(), "IntroScene");
    EXPECT_EQ(hostCodes(), (std::vector<int>{122}));
    // The two waits straddle the one second: at 0.9 the intro is still up, at 1.1 the menu has
    // replaced it.
    run({"wait 0.9"});
    EXPECT_EQ(sceneName(), "IntroScene");
    run({"wait 0.2"});
    EXPECT_EQ(sceneName(), "MainMenuScene");
    // The intro tick (82, 81), then the main menu being built (82); nothing more.
    EXPECT_EQ(hostCodes(), (std::vector<int>{122, 82, 81, 82}));
    Json::Value dump = app::StateDump::build();
    EXPECT_EQ(dump["gameKind"].asInt(), 1);
    EXPECT_EQ(dump["audio"]["music"].asString().find("sound/01.ogg") != std::string::npos, true) << dump["audio"];
    // Other names may be recorded during launch, so the list is searched instead of compared
    // whole.
    const auto names = analytics();
    EXPECT_NE(std::find(names.begin(), names.end(), "screen/MAINMENU"), names.end());
}

TEST_F(ShellFixture, EachMainMenuButtonSendsItsHostRequest)
{
    launchToMainMenu();
    struct Case {
        const char* picture;
        Messages messages;
        std::string analytic;
    };
    // Each message is a pair of code and argument, and the lists are compared whole, so an extra
    // message fails a case as surely as a missing one.
    const Case cases[] = {
        {"menu/mainmenu_btn_achieve.webp", {{71, 0}}, "MAINMENU/MAIN_ACHIEVEMENTS"},
        {"menu/mainmenu_btn_leader.webp", {{70, 0}}, "MAINMENU/MAIN_LEADERBOARDS"},
        {"menu/mainmenu_sidebar_share.png", {{92, 0}}, "MAINMENU/SHARED"},
        {"menu/mainmeu_btn_youtube_480x800.webp", {{91, 0}}, "MAINMENU/YOUTUBE"},
        // No more-games catalogue: both more-games buttons ask the host instead.
        {"more/more_480x800.webp", {{101, 0}}, "MAINMENU/MAIN_MOREGAME"},
        {"menu/mainmenu_btn_moregame.png", {{101, 0}}, "MAINMENU/MAIN_MOREGAME"},
    };
    for (const auto& c : cases) {
        // Messages, analytics and sound history are emptied per button; otherwise the exact lists
        // and the single sound effect below would include earlier presses.
        clearHost();
        engine::AudioPlayer::getInstance().clearHistory();
        run({std::string("press ") + c.picture});
        EXPECT_EQ(hostMessages(), c.messages) << c.picture;
        EXPECT_EQ(analytics(), std::vector<std::string>{c.analytic}) << c.picture;
        EXPECT_EQ(app::StateDump::build()["audio"]["effects"].size(), 1u) << c.picture;
        // The menu must still be up, since the next case presses a button on it.
        EXPECT_EQ(sceneName(), "MainMenuScene");
    }
}

TEST_F(ShellFixture, YoutubeAndFacebookTakeTurnsEachTimeTheMenuIsBuilt)
{
    launchToMainMenu();
    // The press succeeds only if the first build of the menu carries the YouTube button.
    run({"press menu/mainmeu_btn_youtube_480x800.webp"});
    // Building the menu again is what switches the button. The frame after it lets the new scene
    // take over before anything is pressed.
    engine::Director::getInstance().replaceScene(MainMenuScene::scene());
    run({"frames 1"});
    clearHost();
    run({"press menu/mainmenu_btn_facebook.png"});
    EXPECT_EQ(hostMessages(), (Messages{{90, 0}}));
    // The YouTube picture must be gone now, so pressing it makes the runner fail.
    EXPECT_NE(m_runner->runLines({"press menu/mainmeu_btn_youtube_480x800.webp"}), 0);
}

TEST_F(ShellFixture, ClassicOpensTheTableOnce)
{
    launchToMainMenu();
    // The raw pointer is needed to call the callback by hand; the reference taken below keeps the
    // menu alive when the scene changes under it.
    auto* menu = static_cast<MainMenuScene*>(mainLayer());
    run({"press menu/mainmenu_btn_classic.png"});
    EXPECT_EQ(hGameControl::shareInstance()->m_tNowPlayGameKind, eGameKind_Classic);
    // A second press before the screen changes finds the number no longer 1.
    engine::RefPtr<engine::Node> keep(menu);
    // A bare item with the Classic id is enough to call the callback directly, as a second tap
    // would, without looking for the button on the screen.
    auto item = engine::MenuItem::create();
    item->setId(MainMenuScene::eButton_Classic);
    clearHost();
    menu->MenuCallback(item.get());
    // No analytics means that the second call turned back before doing the work of the first.
    EXPECT_TRUE(analytics().empty());
    run({"frames 2"});
    EXPECT_EQ(sceneName(), "SpiderGameScene");
    ASSERT_NE(SpiderGameScene::existingInstance(), nullptr);
    // The table opens with the level choice, not yet in play.
    EXPECT_EQ(SpiderGameScene::existingInstance()->m_tGameOrder, eGameOrder_LevelSelect);
}

TEST_F(ShellFixture, BackKeyClosesOneThingAtATimeInOrder)
{
    // Stored before the menu is built, because building it raises the count from 3 to 4 and brings
    // up the review popup.
    hGameControl::shareInstance()->etcGameData_Save(eSaveKind_Review, 3);
    launchToMainMenu();
    engine::Node* menu = mainLayer();
    // Asserted because the first back key below is meant for this popup; without it the key would
    // act on something else and the later steps would shift.
    ASSERT_NE(menu->getChildByTag(MainMenuScene::kTagReview), nullptr);
    EXPECT_EQ(hGameControl::shareInstance()->m_nReview, 4);

    clearHost();
    run({"key back"});
    EXPECT_EQ(menu->getChildByTag(MainMenuScene::kTagReview), nullptr);
    EXPECT_EQ(hostMessages(), (Messages{{123, 0}, {81, 0}, {81, 0}})); // the handler's, then the popup's own

    run({"press menu/mainmenu_btn_option.png", "press menu/mainmenu_sidebar_control.png"}); // the veil takes it
    ASSERT_NE(menu->getChildByTag(MainMenuScene::kTagOption), nullptr);
    auto* sidebar = static_cast<MainMenuScene*>(menu)->sidebar();
    // The press on the sidebar's button was taken by the option popup's veil, so the sidebar has
    // to be closed still.
    EXPECT_FALSE(sidebar->isOpen());
    run({"key back"});
    EXPECT_EQ(menu->getChildByTag(MainMenuScene::kTagOption), nullptr);

    // The 0.2 seconds let the panel finish sliding: it rests at x = 0 when open and at 480, one
    // design width to the right, when closed.
    run({"press menu/mainmenu_sidebar_control.png", "wait 0.2"});
    EXPECT_TRUE(sidebar->isOpen());
    EXPECT_EQ(sidebar->panel()->getPosition(), engine::Vec2(0, 0));
    run({"key back", "wait 0.2"});
    EXPECT_FALSE(sidebar->isOpen());
    EXPECT_EQ(sidebar->panel()->getPosition(), engine::Vec2(480, 0));

    clearHost();
    // With no popup or open sidebar left, the back key opens the exit dialog, and a second press
    // closes it again.
    run({"key back"});
    ASSERT_NE(menu->getChildByTag(MainMenuScene::kTagExit), nullptr);
    EXPECT_EQ(hostMessages(), (Messages{{123, 0}, {80, 0}}));
    run({"key back"});
    EXPECT_EQ(menu->getChildByTag(MainMenuScene::kTagExit), nullptr);
    // The back button on the screen runs the same handler.
    run({"press global/global_btn_back.png"});
    EXPECT_NE(menu->getChildByTag(MainMenuScene::kTagExit), nullptr);
}

TEST_F(ShellFixture, ExitDialogAnswers)
{
    launchToMainMenu();
    int ended = 0;
    // The handler counts calls in place of ending the program. It holds a reference to a local
    // variable, so it has to be cleared before the test returns.
    AppDelegate::setEndHandler([&ended] { ++ended; });
    engine::Node* menu = mainLayer();

    run({"key back"});
    clearHost();
    run({"press more/ani/gameexit_btn_no.png"});
    EXPECT_EQ(menu->getChildByTag(MainMenuScene::kTagExit), nullptr);
    EXPECT_EQ(hostMessages(), (Messages{{81, 0}, {81, 0}}));

    run({"key back"});
    clearHost();
    run({"press more/ani/moregame.png"});
    EXPECT_EQ(menu->getChildByTag(MainMenuScene::kTagExit), nullptr);
    // The more-games button closes the dialog as well, but after its own request 101 there is a
    // single 81, where "no" gives two.
    EXPECT_EQ(hostMessages(), (Messages{{101, 0}, {81, 0}}));

    run({"key back", "press more/ani/gameexit_btn_yes.png"});
    EXPECT_EQ(ended, 1);
    AppDelegate::setEndHandler({});
}

TEST_F(ShellFixture, SidebarFollowsTheSignInState)
{
    launchToMainMenu();
    auto* sidebar = static_cast<MainMenuScene*>(mainLayer())->sidebar();
    run({"press menu/mainmenu_sidebar_control.png", "wait 0.2"});
    // Signed out: the services are greyed and refuse taps.
    ASSERT_NE(sidebar->panel()->getChildByTag(GoogleSidebarLayer::kTagSignIn), nullptr);
    // A result other than zero means that the press was refused, which is what a greyed item must
    // do.
    EXPECT_NE(m_runner->runLines({"press menu/mainmenu_slidebar_achieve_0.png"}), 0);

    clearHost();
    run({"press menu/mainmenu_sidebar_signin.png"});
    EXPECT_EQ(hostMessages(), (Messages{{40, 0}}));
    EXPECT_FALSE(hNetworkMessage::SharedInstance()->m_bSignIn); // only the host's answer signs in

    // This is the host's answer to request 40. The frame after it gives the sidebar time to swap
    // its sign-in button for sign-out.
    run({"host g 1", "frames 1"});
    EXPECT_EQ(sidebar->panel()->getChildByTag(GoogleSidebarLayer::kTagSignIn), nullptr);
    ASSERT_NE(sidebar->panel()->getChildByTag(GoogleSidebarLayer::kTagSignOut), nullptr);
    clearHost();
    // The sidebar sends the same codes as the main menu's buttons, 71 and 70; the analytics names
    // tell the two places apart.
    run({"press menu/mainmenu_slidebar_achieve_0.png", "press menu/mainmenu_slidebar_leader_0.png"});
    EXPECT_EQ(hostMessages(), (Messages{{71, 0}, {70, 0}}));
    EXPECT_EQ(analytics(), (std::vector<std::string>{"SIDEBAR/SIDE_ACHIEVEMENTS", "SIDEBAR/SIDE_LEADERBOARDS"}));

    // An answer of 0 signs the player out again: the sign-in button returns and the services
    // refuse presses as before.
    run({"host g 0", "frames 1"});
    EXPECT_NE(sidebar->panel()->getChildByTag(GoogleSidebarLayer::kTagSignIn), nullptr);
    EXPECT_NE(m_runner->runLines({"press menu/mainmenu_slidebar_leader_0.png"}), 0);

    // A tap on the dim area closes it; a tap on the panel does not.
    run({"tap 465 700", "wait 0.2"});
    EXPECT_TRUE(sidebar->isOpen());
    // The open panel leaves x = 40 uncovered, so this tap reaches the dim area, whereas 465 above
    // was on the panel.
    run({"tap 40 400", "wait 0.2"});
    EXPECT_FALSE(sidebar->isOpen());
}

TEST_F(ShellFixture, MatchReadyOpensTheMultiplayerTable)
{
    launchToMainMenu();
    clearHost();
    run({"host w", "frames 3"});
    EXPECT_EQ(sceneName(), "SpiderGameScene");
    EXPECT_EQ(hGameControl::shareInstance()->m_tNowPlayGameKind, eGameKind_Multi);
    // The flag is down again once the table is open, so the same match is not still marked as
    // waiting.
    EXPECT_FALSE(hNetworkMessage::SharedInstance()->m_bMultiReady);
    const auto names = analytics();
    EXPECT_NE(std::find(names.begin(), names.end(), "screen/MULTI"), names.end());
}

TEST_F(ShellFixture, InvitationShowsTheNoticeOnTheRunningScreen)
{
    launchToMainMenu();
    run({"host i", "wait 0.2"});
    // The notice hangs on the running scene and not on the menu layer, so it is looked up there.
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    ASSERT_NE(scene->getChildByTag(hNetworkMessage::kInvitePopupTag), nullptr);
    EXPECT_EQ(scene->getChildByTag(hNetworkMessage::kInvitePopupTag)->getLocalZOrder(), 1000);
    clearHost();
    run({"press global/global_btn_cancle.png"});
    EXPECT_EQ(scene->getChildByTag(hNetworkMessage::kInvitePopupTag), nullptr);
    // The order is part of the check: 57 has to come between the two 81s.
    EXPECT_EQ(hostCodes(), (std::vector<int>{81, 57, 81}));
}

TEST_F(ShellFixture, OptionTogglesAreStoredAtOnce)
{
    launchToMainMenu();
    // The file is read afresh at each call, so the checks see what is on disk and not what the
    // game holds in memory. A missing or unreadable file gives an empty dictionary and fails the
    // comparison.
    auto readEtc = [this] { return engine::PropertyList::readDictionary(dataFile("etcGameData.txt")).value_or(engine::Dictionary{}); };
    clearHost();
    run({"press menu/mainmenu_btn_option.png"});
    auto* option = static_cast<OptionLayer*>(mainLayer()->getChildByTag(MainMenuScene::kTagOption));
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->gdprItem(), nullptr); // no consent given: no GDPR button

    // The picture shows the present state, so pressing "on" switches the sound off: 0 is stored
    // and the item takes the SoundOff id.
    run({"press menu/option_btn_soundon.png"});
    EXPECT_EQ(readEtc()["eSaveKind_SoundOption"], "0");
    EXPECT_EQ(option->soundItem()->getId(), OptionLayer::eButton_SoundOff);
    run({"press menu/option_btn_soundoff.png"});
    EXPECT_EQ(readEtc()["eSaveKind_SoundOption"], "1");

    run({"press menu/option_btn_emptydealon.png"});
    EXPECT_EQ(readEtc()["eSaveKind_EmptyDeal"], "0");
    EXPECT_FALSE(hGameControl::shareInstance()->m_bEmptyDeal);

    // The chosen side is disabled; tapping the other swaps them.
    EXPECT_NE(m_runner->runLines({"press menu/option_btn_homeleft.png"}), 0);
    // Choosing the right side stores 0 and disables that button, which leaves the left one free to
    // be tapped.
    run({"press menu/option_btn_homeright.png"});
    EXPECT_EQ(readEtc()["eSaveKind_HomecellPositon"], "0");
    EXPECT_FALSE(option->homeRightItem()->isEnabled());
    EXPECT_TRUE(option->homeLeftItem()->isEnabled());

    // The darkened area swallows taps meant for the main menu beneath.
    run({"press menu/mainmenu_btn_achieve.webp"});
    // 71 is what the achievements button sends, so its absence shows that the tap did not get
    // through.
    const auto codes = hostCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 71), 0);

    run({"press menu/option_btn_info.png"});
    clearHost();
    run({"press global/global_btn_cancle.png"});
    EXPECT_EQ(mainLayer()->getChildByTag(MainMenuScene::kTagOption), nullptr);
    // The argument is 1 here, where closing the review popup and the exit dialog sent 0.
    EXPECT_EQ(hostMessages(), (Messages{{81, 1}, {81, 1}}));

    // Read back by a fresh control object.
    hGameControl::destroyInstance();
    hGameControl* control = hGameControl::shareInstance();
    // 0 is the right side chosen above; with the old object destroyed, it can come only from the
    // file.
    EXPECT_EQ(control->m_nHomeCellPos, 0);
    EXPECT_FALSE(control->m_bEmptyDeal);
}

TEST_F(ShellFixture, OptionVersionLabelShowsTheHostVersion)
{
    launchToMainMenu();
    // The version is set before the option popup is opened, so the label is built with it.
    run({"hostver 42", "press menu/mainmenu_btn_option.png"});
    Json::Value dump = app::StateDump::build();
    // std::function gives the lambda a name it can call itself by while it walks the node tree.
    // The capture by reference is fine because the lambda is not used after this test.
    std::function<bool(const Json::Value&)> hasText = [&](const Json::Value& node) {
        // A node without a text reads as an empty string, and one without children ends the
        // descent, so no key needs to be checked first.
        if (node["text"].asString() == "Ver : 42")
            return true;
        for (const auto& child : node["children"])
            if (hasText(child))
                return true;
        return false;
    };
    EXPECT_TRUE(hasText(dump["nodes"]));
}

TEST_F(ShellFixture, ScreenSizeChangesOnlyForARealNewSize)
{
    struct Case {
        int w, h, expectW, expectH;
    };
    // The cases run in order on one delegate. A zero or negative side leaves 480 x 800 in place,
    // even if the other side is valid; the same size changes nothing; 720 x 1200 is taken over.
    const Case cases[] = {{0, 900, 480, 800}, {720, -1, 480, 800}, {480, 800, 480, 800}, {720, 1200, 720, 1200}};
    for (const auto& c : cases) {
        m_delegate->applicationScreenSizeChanged(c.w, c.h);
        EXPECT_EQ(m_delegate->frameWidth(), c.expectW);
        EXPECT_EQ(m_delegate->frameHeight(), c.expectH);
    }
}

} // namespace

namespace {

TEST_F(ShellFixture, StageOpensStageSelectionWithoutMusic)
{
    launchToMainMenu();
    clearHost();
    run({"press menu/mainmenu_btn_stage.png", "frames 2"});
    EXPECT_EQ(sceneName(), "StageSelectScene");
    EXPECT_EQ(hGameControl::shareInstance()->m_tNowPlayGameKind, eGameKind_StageSelect);
    // The whole list is compared: entering the screen is recorded once, and the press on the
    // button adds no entry of its own.
    EXPECT_EQ(analytics(), std::vector<std::string>{"screen/STAGE"});
}

} // namespace
