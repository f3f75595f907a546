// The deal, the pause popup, the back key and the trip to the background meeting each other on the table.
#include "TableFixture.h"

#include "shell/AppDelegate.h"

namespace {

using Columns = std::array<std::vector<std::pair<int, bool>>, 10>;

std::pair<int, bool> up(int idx) { return {idx, true}; }
std::pair<int, bool> down(int idx) { return {idx, false}; }

constexpr int kBackKey = 6;

void backKey()
{
    engine::Director::getInstance().queueKeyReleased(kBackKey);
    engine::Director::getInstance().stepFrame(1.0f / 60.0f);
}

int pausePopups(SpiderGameScene* t)
{
    int n = 0;
    for (const auto& child : t->getChildren())
        n += child->getTag() == GameUI::kTagPausePopup && std::string(child->typeName()) == "PauseLayer";
    return n;
}

// A column is laid out when laying it out again moves none of its cards.
void expectLaidOut(SpiderGameScene* t, int c)
{
    const CardRowInfo& row = *t->m_CPosInfo->m_CFieldCell[static_cast<size_t>(c)];
    std::vector<engine::Vec2> before;
    for (int j = 0; j < row.count(); ++j)
        before.push_back(t->imgFor(row.getCardInfo(j)->m_nIdxNumber)->getCardPos());
    t->disCardRePos(c);
    for (int j = 0; j < row.count(); ++j) {
        const engine::Vec2 now = t->imgFor(row.getCardInfo(j)->m_nIdxNumber)->getCardPos();
        EXPECT_NEAR(before[static_cast<size_t>(j)].y, now.y, 1e-3) << "column " << c << " card " << j;
    }
}

} // namespace

TEST_F(TableFixture, APauseDuringTheDealOrRightAfterForegroundStopsTheClockUnderOnePopup)
{
    struct Case {
        const char* name;
        bool duringDeal;
    };
    for (const Case& c : {Case{"back key during the deal", true}, Case{"pause within 0.1 s of foreground", false}}) {
        SCOPED_TRACE(c.name);
        SpiderGameScene* t = openTable(eGameKind_Classic, 1, 1, !c.duringDeal);
        if (c.duringDeal) {
            waitSeconds(0.5f);
            ASSERT_EQ(t->m_tGameOrder, eGameOrder_Deal);
            backKey();
        } else {
            ASSERT_EQ(t->m_tGameOrder, eGameOrder_Play);
            t->setGameOnStop(); // the return from the background
            frames(2);
            t->openPausePopup(); // the pause button
        }
        waitSeconds(3.0f); // the deal ends, the delayed pause comes due
        EXPECT_EQ(pausePopups(t), 1);
        EXPECT_EQ(t->m_tGameOrder, eGameOrder_Pause);
        const int stopped = t->m_nPlayTime;
        waitSeconds(2.0f);
        EXPECT_EQ(t->m_nPlayTime, stopped);

        backKey(); // closes the popup: play goes on
        EXPECT_EQ(pausePopups(t), 0);
        EXPECT_EQ(t->m_tGameOrder, eGameOrder_Play);
        waitSeconds(2.1f);
        EXPECT_EQ(t->m_nPlayTime, stopped + 2);
        closeTable();
    }
}

TEST_F(TableFixture, ADealingOrPausedTableTakesNoMove)
{
    // Between the last card landing and the settle step the table still deals: a stock tap is refused.
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 1, false);
    for (int i = 0; i < 200 && t->isAnyCardSpriteMoving(); ++i)
        frames(1);
    ASSERT_EQ(t->m_tGameOrder, eGameOrder_Deal);
    const int stock = static_cast<int>(t->m_CPosInfo->m_aDeckCell.size());
    tapStock();
    EXPECT_EQ(static_cast<int>(t->m_CPosInfo->m_aDeckCell.size()), stock);
    EXPECT_EQ(t->m_nPlayMove, 0);
    waitSeconds(0.5f);
    ASSERT_EQ(t->m_tGameOrder, eGameOrder_Play);
    for (int c = 0; c < 10; ++c)
        expectLaidOut(t, c);

    // A run held when the back key pauses the table goes back on release, uncharged.
    Columns cols;
    cols[0] = {up(5)};
    cols[1] = {up(6)};
    for (int c = 2; c < 10; ++c)
        cols[static_cast<size_t>(c)] = {up(26 + c)};
    dealBoard(cols);
    ASSERT_EQ(t->m_tGameOrder, eGameOrder_Play);
    const engine::Vec2 from = *app::tableCardCentre(5);
    const engine::Vec2 drop = *app::tableColumnDropPoint(1) + engine::Vec2(1, 0);
    touch(engine::TouchPhase::Began, from);
    touch(engine::TouchPhase::Moved, (from + drop) * 0.5f);
    touch(engine::TouchPhase::Moved, drop);
    backKey();
    ASSERT_EQ(pausePopups(t), 1);
    touch(engine::TouchPhase::Ended, drop);
    EXPECT_EQ(column(0).count(), 1);
    EXPECT_EQ(column(1).count(), 1);
    EXPECT_EQ(t->m_nPlayMove, 0);
    EXPECT_EQ(t->m_nPlayScore, GameUI::kStartScore);
    EXPECT_TRUE(t->m_aUndoData.empty());
    EXPECT_FALSE(t->hasTouchSelection());
    waitSeconds(0.15f);
    EXPECT_NEAR(img(5)->getCardPos().y, from.y, 1e-3);
}

TEST_F(TableFixture, ARefusedDropOrTapPutsTheRunBackInItsLaidOutPlace)
{
    struct Case {
        const char* name;
        bool drag;
    };
    for (const Case& c : {Case{"drop", true}, Case{"tap", false}}) {
        SCOPED_TRACE(c.name);
        SpiderGameScene* t = openTable(eGameKind_Classic, 1, 1);
        // Column 0: a grey 4 under a white K, Q. No column is empty and none takes a K.
        Columns cols;
        cols[0] = {down(0), up(3), up(25), up(24)};
        for (int c2 = 1; c2 < 10; ++c2)
            cols[static_cast<size_t>(c2)] = {up(26 + c2)};
        dealBoard(cols);
        ASSERT_TRUE(tapCard(3)); // short spacing for the grey card: far from the 26-unit travel step
        ASSERT_TRUE(img(3)->isDimmed());
        const float laidOut = img(25)->getCardPos().y;

        ASSERT_TRUE(c.drag ? dragCard(25, 1) : tapCard(25));
        EXPECT_EQ(t->m_nPlayMove, 0);
        EXPECT_EQ(warnings(), 1);
        waitSeconds(0.2f);
        EXPECT_NEAR(img(25)->getCardPos().y, laidOut, 1e-3);
        expectLaidOut(t, 0);
        closeTable();
    }
}

TEST_F(TableFixture, AGameWonDuringItsDealKeepsItsEndUnderTheResult)
{
    for (_gameKind kind : {eGameKind_Stage, eGameKind_Classic}) {
        SCOPED_TRACE(static_cast<int>(kind));
        SpiderGameScene* t = openTable(kind, 1, 1);
        // Every run already complete: the deal's settle step ends the game.
        dealBoard(Columns{}, {}, {0, 13, 26, 39, 52, 65, 78, 91});
        waitSeconds(0.5f);
        ASSERT_NE(t->getChildByTag(GameUI::kTagResultPopup), nullptr);
        EXPECT_EQ(t->m_tGameOrder, eGameOrder_End);
        const int time = t->m_nPlayTime;
        waitSeconds(3.0f);
        EXPECT_EQ(t->m_nPlayTime, time);
        EXPECT_EQ(t->m_tGameOrder, eGameOrder_End);

        AppDelegate app;
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        waitSeconds(0.3f);
        EXPECT_EQ(t->getChildByTag(GameUI::kTagPausePopup), nullptr);
        EXPECT_EQ(t->m_tGameOrder, eGameOrder_End);
        closeTable();
    }
}
