/*
 * Checks a table from opening to release: how a stage row becomes a board, who holds the table
 * while it exists, and when a Classic game reaches the disk. Each test opens its table through the
 * fixture, steps frames by hand and reads the state shared with the control object, so elapsed
 * time is an exact frame count. The fixture's teardown closes whatever table is still open.
 */
#include "TableFixture.h"

#include "host/hNetworkMessage.h"

#include <filesystem>

TEST_F(TableFixture, AStageDealFollowsItsRowAndIsKeptForReplay)
{
    // Must precede openTable, which sets the mode and the seed but no stage.
    control()->m_nNowStage = 0;
    ASSERT_FALSE(control()->m_aStageInfo.empty());
    const std::vector<int> row = control()->m_aStageInfo[0]; // level 1, suits 1111, 2 piles, 4,4,3,…
    ASSERT_EQ(row.size(), 16u);
    SpiderGameScene* t = openTable(eGameKind_Stage);
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_Play);
    EXPECT_EQ(t->m_tGameLv, row[0]);
    EXPECT_EQ(t->m_nStageTime, row[13]);
    EXPECT_EQ(t->m_nStar3Time, row[14]);
    EXPECT_EQ(t->m_nStar2Time, row[15]);
    int cells = 0;
    for (const auto& cell : board().m_aHomeCell)
        cells += cell->count() == 13;
    // Four runs of 13 and two piles of 10 make 72 cards; the columns hold the other 32, as 4 + 4 +
    // 8 × 3.
    EXPECT_EQ(cells, 4);
    int piles = 0;
    for (const auto& pile : board().m_aDeckCell)
        piles += pile->count() == 10;
    EXPECT_EQ(piles, row[2]);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(column(c).count(), row[static_cast<size_t>(3 + c)]) << c;
    EXPECT_TRUE(control()->isPosInfo(eSaveKind_RetryStageMode));
    ASSERT_TRUE(control()->m_CRetryStagePosInfo);
    EXPECT_EQ(control()->m_CRetryStagePosInfo->m_CFieldCell[0]->count(), row[3]);
    EXPECT_NE(t->getChildByTag(GameUI::kTagStageTimePanel), nullptr);
}

TEST_F(TableFixture, OneTableAtATimeRegisteredWhileItLivesAndRebuiltFromScratch)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 3);
    EXPECT_EQ(SpiderGameScene::sharedInstand(), t);
    EXPECT_EQ(control()->gameTable(), t);
    EXPECT_EQ(hNetworkMessage::SharedInstance()->matchTable(), t);

    // Pausing twice (the host's stop, then the return from the background) adds one pause popup.
    t->setGameOnStop();
    // The pause comes due a little after the call, so frames must run before the order is read.
    waitSeconds(0.2f);
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_Pause);
    t->setGameOnStop();
    waitSeconds(0.2f);
    int pauses = 0;
    for (const auto& child : t->getChildren())
        pauses += child->getTag() == GameUI::kTagPausePopup;
    EXPECT_EQ(pauses, 1);
    // The paused clock stands still.
    const int seconds = t->m_nPlayTime;
    waitSeconds(2.0f);
    EXPECT_EQ(t->m_nPlayTime, seconds);

    closeTable();
    // Asked through existingInstance because sharedInstand would build a new table; from here t no
    // longer points to a live one.
    EXPECT_EQ(SpiderGameScene::existingInstance(), nullptr);
    EXPECT_EQ(control()->gameTable(), nullptr);
    EXPECT_EQ(hNetworkMessage::SharedInstance()->matchTable(), nullptr);

    SpiderGameScene* fresh = SpiderGameScene::sharedInstand();
    EXPECT_EQ(fresh->m_tGameOrder, eGameOrder_Ready);
    EXPECT_TRUE(fresh->m_aUndoData.empty());
    EXPECT_TRUE(fresh->hintList().empty());
    EXPECT_EQ(fresh->imgFor(0), nullptr);
    EXPECT_EQ(fresh->m_nPlayMove, 0);
}

TEST_F(TableFixture, TheClassicGameIsSavedAtSecondsEndingInFiveOnlyWhilePlayedAndStill)
{
    const std::string saved = m_dir + hGameControl::kNowClassicFile;
    auto exists = [&] { return std::filesystem::exists(saved); };
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 4, false);
    // The clock starts at 1.33 s and ticks each second after: second 5 falls at 6.33 s.
    waitSeconds(6.2f);
    ASSERT_EQ(t->m_nPlayTime, 4);
    tapStock(); // its cards are still travelling at the tick
    waitSeconds(0.3f);
    EXPECT_EQ(t->m_nPlayTime, 5);
    EXPECT_FALSE(exists());

    waitSeconds(10.0f); // second 15, nothing moving
    EXPECT_EQ(t->m_nPlayTime, 15);
    ASSERT_TRUE(exists());
    // Cleared so that a file found later can only come from a new save.
    std::filesystem::remove(saved);

    t->setGameOnStop();
    // A running clock would pass 25 and 35 here.
    waitSeconds(20.0f);
    EXPECT_FALSE(exists());
    EXPECT_EQ(t->m_nPlayTime, 15);
    t->removeChildByTag(GameUI::kTagPausePopup);
    // Taking the popup away by hand leaves the order at Pause, so play is resumed separately.
    t->setGameOrder(eGameOrder_Play);
    waitSeconds(10.0f);
    EXPECT_EQ(t->m_nPlayTime, 25);
    EXPECT_FALSE(exists()) << "only the clock moved since the save at 15";
    // The deal changes the board, so second 35 has something new to save, and its cards have
    // landed by then.
    tapStock();
    waitSeconds(10.0f);
    EXPECT_EQ(t->m_nPlayTime, 35);
    EXPECT_TRUE(exists());
}
