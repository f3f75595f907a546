#include "TableFixture.h"

#include "app/MenuItemFinder.h"
#include "app/TableDump.h"
#include "engine/FileUtils.h"

namespace {

void pressButton(const std::string& picture)
{
    auto centre = app::MenuItemFinder::centreOfItemShowing(picture, 1);
    ASSERT_TRUE(centre) << picture;
    app::tableTouch(static_cast<int>(engine::TouchPhase::Began), *centre);
    app::tableTouch(static_cast<int>(engine::TouchPhase::Ended), *centre);
}

} // namespace

TEST_F(TableFixture, ASavedClassicGameIsOfferedAndContinuesWithItsBoardHistoryAndCounts)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 2, 11);
    tapStock();
    settle();
    waitSeconds(5.0f); // the clock passes second 5: the game is saved
    ASSERT_TRUE(control()->isPosInfo(eSaveKind_NowClassicMode));
    Json::Value before = tableDump();
    ASSERT_EQ(before["undo"].asInt(), 1);
    ASSERT_EQ(before["moves"].asInt(), 1);
    const int seconds = t->m_nPlayTime;

    // A new process: the control object reads the files again.
    closeTable();
    hGameControl::destroyInstance();
    t = openTable(eGameKind_Classic, 0, 99, false);
    ASSERT_NE(t->getChildByTag(GameUI::kTagContinueNotice), nullptr);
    EXPECT_EQ(t->getChildByTag(GameUI::kTagContinueNotice)->getLocalZOrder(), GameUI::kZContinueNotice);
    pressButton("global/global_btn_smallno.png"); // "new game?" no: continue
    waitSeconds(1.5f);
    EXPECT_EQ(t->getChildByTag(GameUI::kTagContinueNotice), nullptr);
    Json::Value after = tableDump();
    EXPECT_EQ(after["field"], before["field"]);
    EXPECT_EQ(after["deck"], before["deck"]);
    EXPECT_EQ(after["gameLv"].asInt(), 2);
    EXPECT_EQ(after["undo"].asInt(), 1);
    EXPECT_EQ(after["moves"].asInt(), 1);
    EXPECT_EQ(after["score"].asInt(), 499);
    EXPECT_GE(t->m_nPlayTime, 5);
    EXPECT_LE(t->m_nPlayTime, seconds + 2);

    // The restored history undoes the stock deal.
    t->UndoButtonCallback();
    settle();
    EXPECT_EQ(board().m_aDeckCell[4]->count(), 10);
    EXPECT_TRUE(t->m_aUndoData.empty());
}

TEST_F(TableFixture, AFaceDownTopCardOfALoadedBoardTurnsWithoutAnUndoStep)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 1);
    std::array<std::vector<std::pair<int, bool>>, 10> cols;
    cols[0] = {{0, false}, {1, false}};
    cols[1] = {{12, true}};
    dealBoard(cols);
    settle();
    EXPECT_TRUE(column(0).lastCardInfo()->m_bOpen);
    EXPECT_FALSE(column(0).getCardInfo(0)->m_bOpen);
    EXPECT_TRUE(img(1)->m_bFlip);
    EXPECT_TRUE(t->m_aUndoData.empty());
}

TEST_F(TableFixture, ADamagedSavedGameIsNotOfferedAndTheLevelChoiceShows)
{
    ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile("<plist><dict><key>lv</key>",
                                                                   m_dir + hGameControl::kNowClassicFile));
    SpiderGameScene* t = openTable(eGameKind_Classic, 0, 1, false);
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_LevelSelect);
    EXPECT_EQ(t->getChildByTag(GameUI::kTagContinueNotice), nullptr);
    EXPECT_NE(t->getChildByTag(GameUI::kTagLevelButtons), nullptr);
}
