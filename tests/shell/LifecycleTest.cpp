#include "ShellFixture.h"

#include "host/hNetworkMessage.h"
#include "records/SavedBoardCodec.h"

#include <filesystem>

namespace {

class LifecycleTest : public ShellFixture {
protected:
    // A Classic game of one suit, dealt and in play.
    void startClassicGame()
    {
        launchToMainMenu();
        run({"press menu/mainmenu_btn_classic.png", "frames 2", "press game/game_btn_lv1.png", "wait 6"});
        ASSERT_NE(SpiderGameScene::existingInstance(), nullptr);
        ASSERT_EQ(SpiderGameScene::existingInstance()->m_tGameOrder, eGameOrder_Play);
    }
    bool saved() const { return std::filesystem::exists(dataFile(hGameControl::kNowClassicFile)); }
};

TEST_F(LifecycleTest, BackgroundDuringClassicPlaySavesTheGameAndForegroundPausesIt)
{
    startClassicGame();
    ASSERT_FALSE(saved());
    m_delegate->applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance().isAnimating());
    EXPECT_TRUE(saved());
    EXPECT_TRUE(std::filesystem::exists(dataFile(hGameControl::kUndoFile)));
    // The saved board is the one on the table.
    hGameControl::shareInstance()->loadPosInfo(eSaveKind_NowClassicMode);
    ASSERT_TRUE(hGameControl::shareInstance()->m_CNowClassicPosInfo);

    m_delegate->applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance().isAnimating());
    run({"wait 0.2"});
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    EXPECT_EQ(table->m_tGameOrder, eGameOrder_Pause);
    EXPECT_NE(table->getChildByTag(GameUI::kTagPausePopup), nullptr);

    // Back again while paused: not in play, so nothing is written.
    std::filesystem::remove(dataFile(hGameControl::kNowClassicFile));
    m_delegate->applicationDidEnterBackground();
    EXPECT_FALSE(saved());
    m_delegate->applicationWillEnterForeground();
    run({"wait 0.2"});
    EXPECT_EQ(table->m_tGameOrder, eGameOrder_Pause);
}

// The model is ahead of the sprites: a card still flying when the program stops is saved where it lands.
class InFlightSaveTest : public LifecycleTest, public ::testing::WithParamInterface<const char*> {
protected:
    uint32_t seed() const override { return 1; }
};

TEST_P(InFlightSaveTest, TheMoveOfACardInFlightIsSaved)
{
    startClassicGame();
    run({ "wait 6", "tapcard 82", "frames 2" });
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    ASSERT_TRUE(table->isAnyCardSpriteMoving());
    ASSERT_EQ(table->m_nPlayMove, 1);
    engine::Dictionary live;
    SavedBoardCodec::writeBoard(*table->getLivePosInfo(), false, live);
    if (std::string(GetParam()) == "background")
        m_delegate->applicationDidEnterBackground();
    else
        m_delegate->applicationWillTerminate(); // window close, SIGTERM and the program's end come here

    // Killed there: the next start offers the game with the move made, and its history to undo it.
    hGameControl::destroyInstance();
    hGameControl* control = hGameControl::shareInstance();
    ASSERT_TRUE(control->m_CNowClassicPosInfo);
    EXPECT_EQ(control->m_nSaveMove, 1);
    engine::Dictionary saved;
    SavedBoardCodec::writeBoard(*control->m_CNowClassicPosInfo, false, saved);
    EXPECT_EQ(saved, live);
    auto steps = control->loadNowClassicUndo();
    ASSERT_TRUE(steps);
    EXPECT_EQ(steps->size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, InFlightSaveTest, ::testing::Values("background", "end"));

// Back within the pause that a return from the background brings 0.1 s later, then New game: the question
// stays the only popup, and answering it with back lets play go on with no popup left behind.
TEST_F(LifecycleTest, TheDelayedPauseAfterAReturnAddsNoPopupOverAQuestion)
{
    startClassicGame();
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    auto popups = [table] {
        std::vector<int> tags;
        for (const auto& child : table->getChildren())
            if (child->getTag() == GameUI::kTagPausePopup || child->getTag() == GameUI::kTagQuestionNotice)
                tags.push_back(child->getTag());
        return tags;
    };
    m_delegate->applicationDidEnterBackground();
    m_delegate->applicationWillEnterForeground();
    run({ "frames 1", "key back", "frames 1", "press game/gamepause_btn_newgame.png", "wait 0.5" });
    EXPECT_EQ(popups(), std::vector<int>{ GameUI::kTagQuestionNotice });
    EXPECT_EQ(table->m_tGameOrder, eGameOrder_Pause);

    run({ "key back", "wait 0.5" });
    EXPECT_EQ(popups(), std::vector<int>{});
    EXPECT_EQ(table->m_tGameOrder, eGameOrder_Play);
    // Play goes on, and so does the clock.
    const int seconds = table->m_nPlayTime;
    run({ "wait 3" });
    EXPECT_GT(table->m_nPlayTime, seconds);
}

TEST_F(LifecycleTest, ForegroundOnTheMenuOnlyRestartsTheLoop)
{
    launchToMainMenu();
    m_delegate->applicationDidEnterBackground();
    run({"wait 1"}); // stopped: nothing advances
    m_delegate->applicationWillEnterForeground();
    run({"wait 0.5"});
    EXPECT_EQ(sceneName(), "MainMenuScene");
    EXPECT_EQ(hGameControl::shareInstance()->m_tNowPlayGameKind, eGameKind_MainMenu);
}

TEST_F(LifecycleTest, ForegroundDuringAMatchLeavesTheTableUnlessWaiting)
{
    launchToMainMenu();
    run({"host w", "frames 3"});
    ASSERT_EQ(sceneName(), "SpiderGameScene");
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    // The waiting panel keeps the player at the table.
    if (!table->getChildByTag(GameUI::kTagStandbyPanel))
        table->addChild(engine::Node::create(), 401, GameUI::kTagStandbyPanel);
    m_delegate->applicationDidEnterBackground();
    m_delegate->applicationWillEnterForeground();
    EXPECT_FALSE(saved());
    run({"wait 0.1"});
    EXPECT_EQ(sceneName(), "SpiderGameScene");

    while (table->getChildByTag(GameUI::kTagStandbyPanel))
        table->removeChildByTag(GameUI::kTagStandbyPanel);
    m_delegate->applicationDidEnterBackground();
    m_delegate->applicationWillEnterForeground();
    run({"wait 0.1"});
    EXPECT_EQ(sceneName(), "MainMenuScene");
}

} // namespace

// Closing the window, SIGTERM, SIGINT and the exit dialog all end through applicationWillTerminate.
TEST_F(LifecycleTest, EndingTheProgramSavesAnUnfinishedClassicGameEvenBeforeItsFirstAutosave)
{
    startClassicGame();
    ASSERT_FALSE(saved());
    m_delegate->applicationWillTerminate();
    EXPECT_TRUE(saved());
    EXPECT_TRUE(std::filesystem::exists(dataFile(hGameControl::kUndoFile)));

    // Paused, the game is still unfinished.
    run({"press game/game_btn_pause.png"});
    ASSERT_EQ(SpiderGameScene::existingInstance()->m_tGameOrder, eGameOrder_Pause);
    std::filesystem::remove(dataFile(hGameControl::kNowClassicFile));
    m_delegate->applicationWillTerminate();
    EXPECT_TRUE(saved());
    hGameControl::destroyInstance();
    EXPECT_TRUE(hGameControl::shareInstance()->m_CNowClassicPosInfo);
}

TEST_F(LifecycleTest, AcceptingAnInvitationDuringAClassicGameSavesIt)
{
    startClassicGame();
    ASSERT_FALSE(saved());
    run({"host i", "wait 0.2", "press global/global_btn_smallok.png", "frames 3"});
    EXPECT_EQ(sceneName(), "MainMenuScene");
    EXPECT_TRUE(saved());
    hGameControl::destroyInstance();
    EXPECT_TRUE(hGameControl::shareInstance()->m_CNowClassicPosInfo);
}
