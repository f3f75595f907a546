// The display on the real game table: level choice, deal, clock, pause and the forfeit questions.
#include "HudFixture.h"

#include "engine/SharedRandom.h"
#include "table/SpiderGameScene.h"
#include "widgets/NoticeLayer.h"

using namespace hudtest;

namespace {

// Runs the display tests against the one shared SpiderGameScene instead of a fake, so each test
// has to release that table or its state would reach the next.
class RealTableTest : public HudTest {
protected:
    void TearDown() override
    {
        // The table goes first, while what the fixture set up is still there for it to use.
        SpiderGameScene::releaseTable();
        HudTest::TearDown();
    }
    SpiderGameScene& openClassic()
    {
        // The kind of game is set before the scene is built and the game initialised, so that both
        // find Classic.
        hGameControl::shareInstance()->m_tNowPlayGameKind = eGameKind_Classic;
        director().runWithScene(SpiderGameScene::scene());
        SpiderGameScene::sharedInstand()->initGameInfo();
        frames(1);
        // The scene was started here and not through the fixture's own opening, so the fixture's
        // pointer is filled in by hand.
        scene = director().getRunningScene();
        return *SpiderGameScene::sharedInstand();
    }
};

TEST_F(RealTableTest, ALevelChoiceDealsAndStartsTheClockThatPauseStops)
{
    SpiderGameScene& table = openClassic();
    ASSERT_EQ(table.getGameOrder(), eGameOrder_LevelSelect);
    EXPECT_FALSE(item("game/game_btn_hint.png")->isEnabled());

    press("game/game_btn_lv0.png");
    EXPECT_EQ(table.getGameLv(), 1);
    EXPECT_EQ(table.getChildByTag(GameUI::kTagLevelButtons), nullptr);
    // Waits for the deal to end, for 600 frames at most; a deal that never finishes fails at the
    // assert below instead of hanging the test.
    for (int i = 0; i < 60 * 10 && table.getGameOrder() != eGameOrder_Play; ++i)
        frames(1);
    ASSERT_EQ(table.getGameOrder(), eGameOrder_Play);
    EXPECT_TRUE(item("game/game_btn_hint.png")->isEnabled());
    const int started = table.m_nPlayTime;
    // Slightly more than two seconds, so that rounding of the frame times cannot lose the second
    // tick.
    advance(2.02f);
    EXPECT_EQ(table.m_nPlayTime, started + 2);

    press("game/game_btn_pause.png");
    EXPECT_EQ(table.getGameOrder(), eGameOrder_Pause);
    advance(2);
    EXPECT_EQ(table.m_nPlayTime, started + 2);

    // Restart asks first; No plays on.
    press("game/gamepause_btn_retry.png");
    ASSERT_NE(table.getChildByTag(GameUI::kTagQuestionNotice), nullptr);
    press("global/global_btn_smallno.png");
    EXPECT_EQ(table.getGameOrder(), eGameOrder_Play);
    advance(1.02f);
    // 2 seconds before the pause and 1 after it make 3; the 2 seconds spent paused must not be
    // counted.
    EXPECT_EQ(table.m_nPlayTime, started + 3);
}

TEST_F(RealTableTest, LeavingForTheMainMenuKeepsTheGameToContinue)
{
    SpiderGameScene& table = openClassic();
    press("game/game_btn_lv0.png");
    for (int i = 0; i < 60 * 10 && table.getGameOrder() != eGameOrder_Play; ++i)
        frames(1);
    ASSERT_EQ(table.getGameOrder(), eGameOrder_Play);
    backKey();
    press("game/gamepause_btn_menu.png");
    press("global/global_btn_smallyes.png");
    advance(0.6f);
    EXPECT_EQ(runningScreen(), "MainMenuScene");
    EXPECT_TRUE(hGameControl::shareInstance()->isPosInfo(eSaveKind_NowClassicMode));
    // Gives up the test's own reference to the old scene. While it is held, the table could stay
    // alive and the check below would fail.
    scene.reset();
    frames(1);
    EXPECT_EQ(SpiderGameScene::existingInstance(), nullptr); // the next game builds a new table
}

} // namespace
