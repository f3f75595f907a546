/*
 * Opens the pause popup, the notices and the warning strip over a fake table, presses their
 * buttons by picture name and checks what reaches the table and the host. Most pause cases start
 * from a paused game; a button then resumes play, leaves, or puts up a question whose answer
 * decides the table's order. The fake table records calls by name, and the host's message numbers
 * are compared as ordered lists, so a repeated or misplaced message fails too. Delays are checked
 * by advancing the clock to just before and just after the moment something should happen.
 */
#include "HudFixture.h"

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/PropertyList.h"
#include "screens/PauseLayer.h"
#include "shell/MainMenuScene.h"
#include "widgets/NoticeLayer.h"
#include "widgets/WarningLayer.h"

using namespace hudtest;

namespace {

// Pictures of a popup's buttons from the top down.
std::vector<std::string> buttonColumn(engine::Node* popup)
{
    // Heights are stored negated so that an ascending sort puts the top button first: buttons at
    // 500 and 300 become -500 and -300. Two buttons at the same height would be ordered by picture
    // name.
    std::vector<std::pair<float, std::string>> found;
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        if (auto* item = dynamic_cast<engine::MenuItemSprite*>(node))
            if (auto* image = dynamic_cast<engine::Sprite*>(item->getNormalImage()))
                found.push_back({-item->getWorldBoundingBox().origin.y, image->getImageName()});
        for (auto& child : node->getChildren())
            walk(child.get());
    };
    walk(popup);
    std::sort(found.begin(), found.end());
    std::vector<std::string> pictures;
    for (auto& f : found)
        pictures.push_back(f.second);
    return pictures;
}

// Null when no question is open, since a dynamic_cast of null gives null; the tests use that as
// the sign that a question has gone or never came.
NoticeLayer* question(GameUI& ui) { return dynamic_cast<NoticeLayer*>(ui.getChildByTag(GameUI::kTagQuestionNotice)); }

// Cases that need something in place before the popup opens, or no game in play, call openTable
// themselves instead of pausedGame.
class PauseTest : public HudTest {
protected:
    // A Classic (or Stage) game in play with the pause popup open.
    FakeTable& pausedGame(_gameKind kind = eGameKind_Classic)
    {
        FakeTable& ui = openTable(kind);
        ui.startTimer(0);
        press("game/game_btn_pause.png");
        EXPECT_EQ(ui.order, eGameOrder_Pause);
        // Forgets what starting and pausing sent, so the lists compared later begin with the first
        // press made by the test itself.
        host::RecordingHost::shared().clearCalls();
        return ui;
    }
};

TEST_F(PauseTest, ButtonsFollowTheModeAndTheLevelChoiceGreysTheRestarts)
{
    FakeTable& classic = pausedGame();
    EXPECT_EQ(buttonColumn(classic.getChildByTag(GameUI::kTagPausePopup)),
              (std::vector<std::string>{"menu/option_btn_soundon.png", "game/gamepause_btn_menu.png",
                                        "game/gamepause_btn_newgame.png", "game/gamepause_btn_retry.png",
                                        "game/gamepause_btn_continue.png"}));
    // Taken away directly rather than through Continue, so that the level choice below starts
    // without a popup left from the pause.
    classic.getChildByTag(GameUI::kTagPausePopup)->removeFromParent();

    // During the level choice nothing has been dealt: new game and restart do nothing.
    classic.setLvSelect();
    // The back key opens the same popup here, but the order must stay at the level choice: there
    // is no game to pause.
    backKey();
    ASSERT_NE(classic.getChildByTag(GameUI::kTagPausePopup), nullptr);
    EXPECT_EQ(classic.order, eGameOrder_LevelSelect);
    for (const char* picture : {"game/gamepause_btn_newgame.png", "game/gamepause_btn_retry.png"}) {
        EXPECT_FALSE(item(picture)->isEnabled());
        EXPECT_EQ(item(picture)->getColor(), engine::Color3B::GRAY);
        // Being grey is not enough: the press is made anyway, and the check after the loop shows
        // that neither button put up a question.
        press(picture);
    }
    EXPECT_EQ(question(classic), nullptr);

    // Continue outside a pause only closes the popup.
    press("game/gamepause_btn_continue.png");
    EXPECT_EQ(classic.getChildByTag(GameUI::kTagPausePopup), nullptr);
    EXPECT_EQ(classic.order, eGameOrder_LevelSelect);
}

TEST_F(PauseTest, StagePopupOffersStageSelection)
{
    // Stage games swap restart for stage selection, and new game moves down one place, so both the
    // set and the order differ from Classic.
    FakeTable& stage = pausedGame(eGameKind_Stage);
    EXPECT_EQ(buttonColumn(stage.getChildByTag(GameUI::kTagPausePopup)),
              (std::vector<std::string>{"menu/option_btn_soundon.png", "game/gamepause_btn_menu.png",
                                        "game/gamepause_btn_stageselect.png", "game/gamepause_btn_newgame.png",
                                        "game/gamepause_btn_continue.png"}));
}

TEST_F(PauseTest, OpeningTakesTheHintsAway)
{
    FakeTable& ui = openTable(eGameKind_Classic);
    ui.startTimer(0);
    // Two sprites share one tag because a lookup by tag finds one at a time. A popup that removed
    // just the first would leave the second to be found below.
    for (int i = 0; i < 2; ++i)
        ui.addChild(engine::Sprite::create("card/card.png"), 300, PauseLayer::kTagHintSprite);
    press("game/game_btn_pause.png");
    EXPECT_EQ(ui.getChildByTag(PauseLayer::kTagHintSprite), nullptr);
    EXPECT_TRUE(ui.called("clearHintList"));
}

TEST_F(PauseTest, ContinueResumesPlay)
{
    FakeTable& ui = pausedGame();
    press("game/gamepause_btn_continue.png");
    EXPECT_EQ(ui.getChildByTag(GameUI::kTagPausePopup), nullptr);
    EXPECT_EQ(ui.order, eGameOrder_Play);
    // The 80 of the opening was cleared by pausedGame, so the single 81 belongs to the return to
    // play.
    EXPECT_EQ(hostMessages(), std::vector<int>{81});
    EXPECT_EQ(effectCount("sound/03.ogg"), 1);
}

TEST_F(PauseTest, SoundSwitchTogglesAndSavesTheLastValue)
{
    pausedGame();
    press("menu/option_btn_soundon.png");
    // The switch is looked up again by its new picture after each press, so the test does not
    // depend on whether the button is changed in place or replaced.
    ASSERT_NE(item("menu/option_btn_soundoff.png"), nullptr);
    EXPECT_EQ(item("menu/option_btn_soundoff.png")->getId(), PauseLayer::eButton_SoundOff);
    EXPECT_FALSE(hSound::sharedInstand()->m_bSoundOn);
    EXPECT_FALSE(engine::AudioPlayer::getInstance().isBackgroundMusicPlaying());

    press("menu/option_btn_soundoff.png");
    engine::MenuItemSprite* on = item("menu/option_btn_soundon.png");
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->getId(), PauseLayer::eButton_SoundOn);
    EXPECT_EQ(on->getSelectedImage()->getColor(), engine::Color3B::WHITE); // pressed picture untinted
    EXPECT_TRUE(hSound::sharedInstand()->m_bSoundOn);
    // Read back from the file, not from memory. Sound went off and on again, so the stored 1 has
    // to come from the second press; a value saved at the first press alone would not match the
    // final state.
    auto settings = engine::PropertyList::readDictionary(m_dir + hGameControl::kEtcFile);
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ((*settings)["eSaveKind_SoundOption"], "1");
}

TEST_F(PauseTest, ForfeitQuestionsAnsweredNoResumePlay)
{
    // Each button must ask its own question. The rounds share one table, so every No has to bring
    // the game back to play before the next round can press pause.
    const std::pair<const char*, _nationWord> choices[] = {
        {"game/gamepause_btn_retry.png", eNationWord_giveupRetry},
        {"game/gamepause_btn_newgame.png", eNationWord_giveupNewGame},
        {"game/gamepause_btn_menu.png", eNationWord_giveupNowGame2},
    };
    FakeTable& ui = openTable(eGameKind_Classic);
    ui.startTimer(0);
    for (auto& [picture, message] : choices) {
        press("game/game_btn_pause.png");
        press(picture);
        EXPECT_EQ(ui.getChildByTag(GameUI::kTagPausePopup), nullptr) << picture;
        ASSERT_NE(question(ui), nullptr) << picture;
        EXPECT_EQ(question(ui)->getMessage(), message);
        EXPECT_EQ(question(ui)->getLocalZOrder(), GameUI::kZQuestionNotice);
        // While the question stands the game remains paused, although the pause popup itself has
        // already gone.
        EXPECT_EQ(ui.order, eGameOrder_Pause);
        press("global/global_btn_smallno.png");
        EXPECT_EQ(question(ui), nullptr) << picture;
        EXPECT_EQ(ui.order, eGameOrder_Play) << picture;
    }
    // Checked once at the end, because the calls of the three rounds gather in the same list: no
    // refusal may restart, remove or reset the game.
    EXPECT_TRUE(ui.calls.end() == std::find_if(ui.calls.begin(), ui.calls.end(), [](const std::string& c) {
                    return c == "retryGameInfo" || c == "removeGameInfo" || c == "resetGameInfo";
                }));
}

TEST_F(PauseTest, RestartYesReplaysTheDealAndResetsTheBar)
{
    FakeTable& ui = pausedGame();
    // Any time other than 0 would do; without it the reset to 0 could not be told from a clock
    // that never ran.
    ui.m_nPlayTime = 80;
    press("game/gamepause_btn_retry.png");
    press("global/global_btn_smallyes.png");
    EXPECT_TRUE(ui.called("retryGameInfo"));
    EXPECT_EQ(ui.m_nPlayTime, 0);
    EXPECT_EQ(question(ui), nullptr);
    // The question opened (80) and closed: the answer and the notice going away both tell the host.
    EXPECT_EQ(hostMessages(), (std::vector<int>{80, 81, 81}));
}

TEST_F(PauseTest, NewGameYesInClassicDropsTheSavedGameForTheLevelChoice)
{
    FakeTable& ui = pausedGame();
    // The save has to exist first, or the last check would pass without anything having been
    // dropped. The assert makes sure of it.
    ui.saveNowClassicGame();
    ASSERT_TRUE(hGameControl::shareInstance()->isPosInfo(eSaveKind_NowClassicMode));
    press("game/gamepause_btn_newgame.png");
    press("global/global_btn_smallyes.png");
    EXPECT_TRUE(ui.called("removeGameInfo"));
    // Classic must not deal straight away: the game is removed and the player chooses a level
    // again.
    EXPECT_FALSE(ui.called("resetGameInfo"));
    EXPECT_EQ(ui.order, eGameOrder_LevelSelect);
    EXPECT_NE(ui.getChildByTag(GameUI::kTagLevelButtons), nullptr);
    EXPECT_FALSE(hGameControl::shareInstance()->isPosInfo(eSaveKind_NowClassicMode));
}

TEST_F(PauseTest, NewGameYesInStageDealsAgain)
{
    FakeTable& ui = pausedGame(eGameKind_Stage);
    // The mirror of the Classic case: the same button and answer have to reset the game and deal,
    // not remove it.
    press("game/gamepause_btn_newgame.png");
    press("global/global_btn_smallyes.png");
    EXPECT_TRUE(ui.called("resetGameInfo"));
    EXPECT_FALSE(ui.called("removeGameInfo"));
}

TEST_F(PauseTest, MainMenuYesSavesTheClassicGameAndLeavesAfterHalfASecond)
{
    FakeTable& ui = pausedGame();
    // Set before the answer, so that the saved time can be recognised as this game's.
    ui.m_nPlayTime = 42;
    press("game/gamepause_btn_menu.png");
    press("global/global_btn_smallyes.png");
    // Keys are off from the moment of the answer, so the back key cannot open another popup during
    // the half second of waiting.
    EXPECT_FALSE(ui.getKeyListener()->isEnabled());
    EXPECT_TRUE(hGameControl::shareInstance()->isPosInfo(eSaveKind_NowClassicMode));
    EXPECT_TRUE(fileExists(hGameControl::kUndoFile));
    EXPECT_EQ(hGameControl::shareInstance()->m_nSaveTime, 42);

    // A second answer during the wait is ignored.
    press("global/global_btn_smallno.png");
    // The question stays on screen during the wait, yet its No must neither close it nor resume
    // play.
    ASSERT_NE(question(ui), nullptr);
    EXPECT_EQ(ui.order, eGameOrder_Pause);
    // The two steps end 0.45 and 0.55 seconds after the answer, on either side of the half second.
    advance(0.45f);
    EXPECT_EQ(runningScreen(), "FakeTable");
    advance(0.1f);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
    EXPECT_EQ(question(ui), nullptr);
}

TEST_F(PauseTest, StageSelectionYesLeavesForStageSelection)
{
    FakeTable& ui = pausedGame(eGameKind_Stage);
    press("game/gamepause_btn_stageselect.png");
    ASSERT_NE(question(ui), nullptr);
    EXPECT_EQ(question(ui)->getMessage(), eNationWord_giveupNowGame);
    press("global/global_btn_smallyes.png");
    EXPECT_FALSE(ui.getKeyListener()->isEnabled());
    // No half second here: a few frames must be enough to reach stage selection, unlike the way to
    // the main menu.
    frames(3);
    EXPECT_EQ(runningScreen(), "StageSelectScene");
    EXPECT_EQ(question(ui), nullptr);
}

TEST_F(PauseTest, MainMenuDuringTheLevelChoiceLeavesWithoutAsking)
{
    // The timer is not started, so there is no game to forfeit and the menu button has nothing to
    // ask about.
    FakeTable& ui = openTable(eGameKind_Classic);
    ui.setLvSelect();
    backKey();
    press("game/gamepause_btn_menu.png");
    EXPECT_EQ(question(ui), nullptr);
    press("game/gamepause_btn_continue.png"); // locked while leaving
    // Continue normally closes this popup, so its still being there shows that the press was
    // ignored.
    EXPECT_NE(ui.getChildByTag(GameUI::kTagPausePopup), nullptr);
    advance(0.45f);
    EXPECT_EQ(runningScreen(), "FakeTable");
    advance(0.1f);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
    auto codes = hostMessages();
    // The list was not cleared after opening the table, so the check asks whether 81 was sent and
    // not for an exact sequence.
    EXPECT_NE(std::find(codes.begin(), codes.end(), 81), codes.end());
}

using NoticeTest = HudTest;

TEST_F(NoticeTest, ContinueGameQuestionChoosesBetweenNewAndSavedGame)
{
    FakeTable& ui = openTable(eGameKind_Classic);
    // Used twice, since either answer takes the notice away and the second one needs a new notice.
    auto open = [&] {
        ui.addChild(GameUI::createContinueNotice(),
                    GameUI::kZContinueNotice, GameUI::kTagContinueNotice);
    };
    open();
    auto* label = dynamic_cast<engine::Label*>(findLabel(ui.getChildByTag(GameUI::kTagContinueNotice)));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), hGameControl::getNationWord(eNationWord_continueGame));
    EXPECT_EQ(label->getColor(), engine::Color3B::BLACK);
    // The question asks whether to start anew, so Yes leads to the level choice, and No is the
    // answer that loads the saved game.
    press("global/global_btn_smallyes.png");
    EXPECT_EQ(ui.order, eGameOrder_LevelSelect);
    EXPECT_EQ(ui.getChildByTag(GameUI::kTagContinueNotice), nullptr);

    open();
    press("global/global_btn_smallno.png");
    EXPECT_TRUE(ui.called("loadGameInfo"));
    EXPECT_EQ(ui.getChildByTag(GameUI::kTagContinueNotice), nullptr);
}

TEST_F(NoticeTest, AnswersTellTheHost)
{
    // One answer to one notice. The review count is an input, while the messages and the leaving
    // are what must come of it.
    struct Case {
        int type;
        _nationWord message;
        const char* button;
        int review;
        std::vector<int> host; // the notice's messages: opening (80) up to its going away
        bool leaves;           // ends at the main menu
    };
    // Both invitation rows begin 80, 81 and end with 81; between them comes 64 for accepting or 57
    // for closing. The last two rows differ in the review count alone: 5 adds an 84 right after
    // the opening and one more 81 at the end.
    const Case cases[] = {
        {NoticeLayer::eNotice_OkClose, eNationWord_multiInvited, "global/global_btn_smallok.png", 0, {80, 81, 64, 81}, true},
        {NoticeLayer::eNotice_OkClose, eNationWord_multiInvited, "global/global_btn_cancle.png", 0, {80, 81, 57, 81}, false},
        {NoticeLayer::eNotice_Ok, eNationWord_enemyExit, "global/global_btn_smallok.png", 0, {80, 81, 81, 81}, true},
        {NoticeLayer::eNotice_Ok, eNationWord_enemyExit, "global/global_btn_smallok.png", 5, {80, 84, 81, 81, 81}, true},
    };
    for (const Case& c : cases) {
        FakeTable& ui = openTable(eGameKind_Classic);
        // Set before the notice is created and added, because the 84 of the last row is expected
        // straight after the opening 80.
        hGameControl::shareInstance()->m_nReview = c.review;
        ui.addChild(c.message == eNationWord_multiInvited ? MainMenuScene::createInviteNotice() : GameUI::createEnemyExitNotice(),
                    1000, 77);
        press(c.button);
        // Longer than the half second it takes to leave, so the rows that end at the main menu
        // have arrived there, and in the other row the notice has had time to go.
        advance(0.6f);
        EXPECT_EQ(ui.getChildByTag(77), nullptr) << c.message << " " << c.button;
        std::vector<int> notice;
        // The table may send other numbers of its own; keeping these five leaves the notice's part
        // in its original order.
        for (int code : hostMessages())
            if (code == 57 || code == 64 || code == 80 || code == 81 || code == 84)
                notice.push_back(code);
        EXPECT_EQ(notice, c.host) << c.message << " " << c.button << " review " << c.review;
        EXPECT_EQ(runningScreen() == "MainMenuScene", c.leaves) << c.message << " " << c.button;
    }

    // Accepting an invitation on the main menu stays there.
    FakeTable& ui = openTable(eGameKind_MainMenu);
    ui.addChild(MainMenuScene::createInviteNotice(), 1000, 77);
    press("global/global_btn_smallok.png");
    frames(2);
    EXPECT_EQ(runningScreen(), "FakeTable");
}

TEST_F(NoticeTest, WarningStripShowsItsMessageAndGoesAfterOneAndAHalfSeconds)
{
    struct Case {
        int message;
        const char* text; // null: no text
        float size;
    };
    // Message 7 has no text. Its strip must still appear, play its sound and go away on time, but
    // without a label.
    const Case cases[] = {
        {eWarningMsg_NotHint, hGameControl::getNationWord(eNationWord_notHint), 21},
        {eWarningMsg_DontMove, hGameControl::getNationWord(eNationWord_dontMove), 23},
        {eWarningMsg_SpaceDeck, hGameControl::getNationWord(eNationWord_spaceDeckNotMove), 18},
        {7, nullptr, 0},
    };
    FakeTable& ui = openTable(eGameKind_Classic);
    for (const Case& c : cases) {
        // Cleared in each round, so that a count of 1 means this strip's sound and not the sum of
        // the earlier ones.
        engine::AudioPlayer::getInstance().clearHistory();
        // Holding a reference keeps the strip alive once the table drops it; the last check still
        // has to ask it for its parent.
        engine::RefPtr<WarningLayer> warning = WarningLayer::createWithWarningMsg(c.message);
        ASSERT_TRUE(warning);
        ui.addChild(warning, 400);
        EXPECT_EQ(effectCount("sound/05.ogg"), 1);
        auto* label = dynamic_cast<engine::Label*>(findLabel(warning.get()));
        if (c.text) {
            ASSERT_NE(label, nullptr) << c.message;
            EXPECT_EQ(label->getString(), c.text);
            EXPECT_FLOAT_EQ(label->getSystemFontSize(), c.size);
            // One line on a card above the stock's row, inside the table.
            EXPECT_EQ(label->getPosition(), engine::Vec2(240, WarningLayer::kCentreY));
            engine::Rect card = warning->getChildren().front()->getBoundingBox();
            // The limit comes to 0.1 * 800 + 33 = 113, so the lower edge of the card has to lie
            // above that height.
            EXPECT_GT(card.minY(), 0.1f * 800 + 33) << c.message;
            EXPECT_GE(card.minX(), 0);
            EXPECT_LE(card.maxX(), 480);
            EXPECT_TRUE(card.containsPoint(label->getPosition()));
        } else {
            EXPECT_EQ(label, nullptr) << c.message;
        }
        // Three looks at one strip: still opaque at 1.0 second, partly faded but still attached at
        // 1.25, and removed by 1.55. Changing the duration or the fade means moving these steps as
        // well.
        advance(1.0f);
        EXPECT_EQ(warning->getOpacity(), 255);
        advance(0.25f);
        EXPECT_GT(warning->getOpacity(), 0);
        EXPECT_LT(warning->getOpacity(), 255);
        EXPECT_EQ(warning->getParent(), &ui);
        advance(0.3f);
        EXPECT_EQ(warning->getParent(), nullptr) << c.message;
    }
}

TEST_F(NoticeTest, WarningStripLetsTouchesThrough)
{
    FakeTable& ui = openTable(eGameKind_Classic);
    ui.startTimer(0);
    ui.addChild(WarningLayer::createWithWarningMsg(eWarningMsg_DontMove), 400);
    // The strip lies above the hint button at this moment in drawing order; the hint is reached
    // because the strip does not take the touch.
    press("game/game_btn_hint.png");
    EXPECT_TRUE(ui.called("hint"));
}

} // namespace
