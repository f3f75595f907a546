#include "TableFixture.h"

#include "app/MenuItemFinder.h"
#include "app/TableDump.h"
#include "engine/FileUtils.h"
#include "engine/PropertyList.h"
#include "records/SavedBoardCodec.h"
#include "tests/support/FullBoard.h"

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

namespace {

engine::Dictionary fileOf(const std::string& dir, const char* name)
{
    return engine::PropertyList::readDictionary(dir + name).value_or(engine::Dictionary{{"<unreadable>", ""}});
}

int cardsOnTable(const PosInfo& b)
{
    int n = 0;
    for (const auto& column : b.m_CFieldCell)
        n += column->count();
    for (const auto& pile : b.m_aDeckCell)
        n += pile->count();
    for (const auto& cell : b.m_aHomeCell)
        n += cell->count();
    return n;
}

} // namespace

// The history belongs to the unfinished Classic game alone: a Stage deal leaves the pair alone, a new Classic
// deal (here after "new game" on the continue prompt) drops both at once.
TEST_F(TableFixture, AStageDealKeepsTheSavedPairAndANewClassicDealDropsBoth)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 11);
    tapStock();
    settle();
    t->saveNowClassicGame();
    const auto board = fileOf(m_dir, hGameControl::kNowClassicFile);
    const auto undo = fileOf(m_dir, hGameControl::kUndoFile);
    ASSERT_FALSE(undo.empty());

    closeTable();
    control()->m_nNowStage = 0;
    openTable(eGameKind_Stage);
    EXPECT_EQ(fileOf(m_dir, hGameControl::kNowClassicFile), board);
    EXPECT_EQ(fileOf(m_dir, hGameControl::kUndoFile), undo);

    closeTable();
    hGameControl::destroyInstance();
    t = openTable(eGameKind_Classic, 0, 12, false);
    ASSERT_NE(t->getChildByTag(GameUI::kTagContinueNotice), nullptr);
    pressButton("global/global_btn_smallyes.png"); // "new game?" yes
    ASSERT_EQ(t->m_tGameOrder, eGameOrder_LevelSelect);
    chooseLevel(3);
    EXPECT_TRUE(fileOf(m_dir, hGameControl::kNowClassicFile).empty());
    EXPECT_TRUE(fileOf(m_dir, hGameControl::kUndoFile).empty());
    EXPECT_EQ(control()->m_CNowClassicPosInfo, nullptr);
}

// A win empties the Classic retry file; the replayed deal is written again, so it survives a restart.
TEST_F(TableFixture, RetryWritesTheReplayedDealAndNeverDealsAnEmptyTable)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 2, 5);
    const auto deal = fileOf(m_dir, hGameControl::kRetryClassicFile);
    ASSERT_EQ(deal.size(), 104u);
    control()->removeDataFile(); // what a won game does
    t->retryGameInfo();
    EXPECT_EQ(fileOf(m_dir, hGameControl::kRetryClassicFile), deal);
    waitSeconds(1.5f);

    // A restart with no valid stored deal: Retry deals a fresh game instead of emptying the table.
    closeTable();
    hGameControl::destroyInstance();
    ASSERT_TRUE(control()->m_CRetryClassicPosInfo);
    ASSERT_TRUE(engine::FileUtils::getInstance().writeStringToFile("<plist><dict></dict></plist>",
                                                                   m_dir + hGameControl::kRetryClassicFile));
    hGameControl::destroyInstance();
    EXPECT_FALSE(control()->m_CRetryClassicPosInfo);
    t = openTable(eGameKind_Classic, 2, 6);
    control()->m_CRetryClassicPosInfo.reset();
    t->retryGameInfo();
    EXPECT_EQ(cardsOnTable(board()), 104);
    waitSeconds(1.5f);
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_Play);
    EXPECT_EQ(fileOf(m_dir, hGameControl::kRetryClassicFile).size(), 104u);

    // Nor is a stored deal of another level: it would be drawn in this level's suits.
    control()->m_CRetryClassicPosInfo = fullClassicBoard(1, 9);
    t->retryGameInfo();
    EXPECT_TRUE(SavedBoardCodec::holdsEveryCard(board(), 2));
}

// "New game" from the pause popup opened during the opening deal: the deal's clock start goes with it.
TEST_F(TableFixture, ClearingAGameDuringItsDealCancelsTheClockStart)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 3, false);
    waitSeconds(0.3f);
    ASSERT_EQ(t->m_tGameOrder, eGameOrder_Deal);
    t->onKeyReleased(6, nullptr); // the back key opens the pause popup during the deal
    ASSERT_NE(t->getChildByTag(GameUI::kTagPausePopup), nullptr);
    pressButton("game/gamepause_btn_newgame.png");
    pressButton("global/global_btn_smallyes.png");
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_LevelSelect);
    waitSeconds(7.0f);
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_LevelSelect);
    EXPECT_FALSE(control()->isPosInfo(eSaveKind_NowClassicMode));
    EXPECT_EQ(control()->m_CNowClassicPosInfo, nullptr);
}
