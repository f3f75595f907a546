// A match on the real table driven by host letters: waiting, the opponent, the start, scores, the pump's
// queue rules, the countdown's end and the undo of a completed run.
#include "TableFixture.h"

#include "host/recording/RecordingHost.h"
#include "screens/ResultLayer.h"

namespace {

using Columns = std::array<std::vector<std::pair<int, bool>>, 10>;

std::pair<int, bool> up(int idx) { return {idx, true}; }

class MatchFixture : public TableFixture {
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        // The recording host is shared between tests, so its calls are cleared for sent() to count
        // from zero.
        host::RecordingHost::shared().clearCalls();
    }

    // The table as the main menu opens it on a match-ready message: waiting for the start.
    SpiderGameScene* openMatch(uint32_t seed = 1) { return openTable(eGameKind_Multi, 1, seed, false); }

    // Builds the two-byte message, letter first. The parameter is narrowed to a signed char, so it
    // has to stay within -128 to 127.
    static void letter(char c, int parameter = 0)
    {
        const signed char message[2] = {static_cast<signed char>(c), static_cast<signed char>(parameter)};
        hNetworkMessage::SharedInstance()->RiceiveGooglePlayMsg(message, 2);
    }
    static size_t queued() { return hNetworkMessage::SharedInstance()->m_aMessageStack.size(); }

    // "s", then frames until the clock runs.
    static void startMatch()
    {
        letter('s');
        // Gives up after 600 frames (ten seconds). A failed ASSERT leaves only this helper, and
        // the calling test runs on.
        for (int i = 0; i < 600 && table()->m_tGameOrder != eGameOrder_Play; ++i)
            frames(1);
        ASSERT_EQ(table()->m_tGameOrder, eGameOrder_Play);
    }

    // How often the host was sent code with value (either call).
    static int sent(int code, int value = 0, const char* method = nullptr)
    {
        int n = 0;
        for (const auto& call : host::RecordingHost::shared().calls()) {
            // This filter has to come before the std::get<int> calls, which throw if a call of
            // another method holds an argument that is not an int.
            if (call.method != "doJniMessage" && call.method != "doJniMessageInt")
                continue;
            if (method && call.method != method)
                continue;
            n += std::get<int>(call.arguments[0]) == code && std::get<int>(call.arguments[1]) == value;
        }
        return n;
    }

    // Seven runs home and the eighth one tap away: King to Two on the first column, the Ace on the second.
    void dealLastRun()
    {
        Columns cols;
        for (int k = 12; k >= 1; --k)
            cols[0].push_back(up(k));
        cols[1] = {up(0)};
        dealBoard(cols, {}, {13, 26, 39, 52, 65, 78, 91});
    }

    // Null while no result popup is on the table, which is how the tests tell that a match is
    // still open. It needs a live table.
    static const ResultLayer* result()
    {
        return dynamic_cast<const ResultLayer*>(table()->getChildByTag(GameUI::kTagResultPopup));
    }
};

} // namespace

TEST_F(MatchFixture, WaitingThenOpponentThenStartThenScores)
{
    SpiderGameScene* t = openMatch();
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_Ready);
    EXPECT_EQ(sent(53), 1);
    EXPECT_NE(t->getChildByTag(GameUI::kTagStandbyPanel), nullptr);
    EXPECT_EQ(t->m_nPlayTime, 300);

    // The opponent's data arrives as the host calls it: name, own nation, opponent nation.
    hNetworkMessage* bridge = hNetworkMessage::SharedInstance();
    bridge->RiceiveEnemyName("Rival");
    bridge->setMeNation("fr");
    bridge->setEnemyNation("zz"); // no such flag: the fallback
    frames(1);
    EXPECT_NE(t->getChildByTag(GameUI::kTagMyFlag), nullptr);
    EXPECT_NE(t->getChildByTag(GameUI::kTagEnemyFlag), nullptr);
    EXPECT_EQ(queued(), 0u);

    startMatch();
    EXPECT_EQ(t->getChildByTag(GameUI::kTagStandbyPanel), nullptr);
    EXPECT_EQ(std::count_if(board().m_aDeckCell.begin(), board().m_aDeckCell.end(),
                            [](const auto& pile) { return pile->count() > 0; }),
              5); // a fresh one-suit deal
    waitSeconds(2.0f);
    EXPECT_EQ(t->m_nPlayTime, 298);

    // Two scores in one frame: one a frame.
    letter('p', 1);
    letter('p', 2);
    frames(1);
    EXPECT_EQ(t->m_nMultiEnemyPnt, 1);
    frames(1);
    EXPECT_EQ(t->m_nMultiEnemyPnt, 2);

    // The opponent's eighth run ends the match; a later one is refused and changes nothing.
    letter('p', 8);
    frames(1);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(result()->m_tGameResult, eGameResult_Lose);
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_End);
    letter('p', 8);
    frames(3);
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(control()->m_nMultiPoint, 0);
}

TEST_F(MatchFixture, AStartDuringTheResultWaitsForTheRematchButton)
{
    SpiderGameScene* t = openMatch();
    startMatch();
    letter('p', 8);
    frames(1);
    ASSERT_NE(result(), nullptr);
    // The rival asks for a rematch: the toast, and a start that waits.
    letter('r');
    // Checked before any frame is stepped, so the toast comes from receiving the letter and not
    // from the queue.
    EXPECT_EQ(host::RecordingHost::shared().calls().back().method, "doMsgToast");
    frames(5);
    EXPECT_EQ(queued(), 1u);
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_End);

    waitSeconds(3.0f); // the buttons
    // Opening the match already sent this code, so the rematch is measured against the count so
    // far.
    const int waitingBefore = sent(53);
    // A hand-made item with the button's id stands in for the press. The cast is needed because
    // result() returns a pointer to const.
    auto item = engine::MenuItem::create();
    item->setId(ResultLayer::eButton_Rematch);
    const_cast<ResultLayer*>(result())->buttonCallback(item.get());
    EXPECT_EQ(sent(53), waitingBefore + 1);
    EXPECT_EQ(sent(56), 1);
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_Ready);
    // One frame is enough for the table, now Ready, to take the waiting start and deal.
    frames(1);
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_Deal);
    EXPECT_EQ(queued(), 0u);
    EXPECT_EQ(result(), nullptr);
}

TEST_F(MatchFixture, AHoldBlocksTheQueueUntilItIsEmptied)
{
    SpiderGameScene* t = openMatch();
    letter('b');
    letter('s');
    // Neither letter leaves the queue: the hold stays in front and the start waits behind it.
    frames(5);
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_Ready);
    EXPECT_EQ(queued(), 2u);
    letter('x');
    // A new start is sent because emptying the queue drops the earlier one along with the hold.
    letter('s');
    frames(1);
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_Deal);
}

TEST_F(MatchFixture, TheWaitingTimeoutFiresEvenWithTheOpponentKnownAndOnlyAStartCancelsIt)
{
    openMatch();
    hNetworkMessage::SharedInstance()->setEnemyNation("de");
    // 19.9 s and then 20.1 s bracket a timeout of 20 s.
    waitSeconds(19.9f);
    EXPECT_EQ(sent(66), 0);
    waitSeconds(0.2f);
    EXPECT_EQ(sent(66), 1);

    closeTable();
    openMatch();
    // Drops the timeout recorded in the first half, which would otherwise spoil the zero count at
    // the end.
    host::RecordingHost::shared().clearCalls();
    startMatch();
    waitSeconds(21.0f);
    EXPECT_EQ(sent(66), 0);
}

TEST_F(MatchFixture, TheCountdownEndsTheMatchOnTheScores)
{
    struct Case {
        int mine, theirs;
        _gameResult result;
        int points;
    };
    for (const Case& c : {Case{4, 4, eGameResult_Draw, 1}, Case{2, 3, eGameResult_Lose, 0},
                          Case{3, 2, eGameResult_Win, 2}}) {
        SCOPED_TRACE(std::to_string(c.mine) + " against " + std::to_string(c.theirs));
        // Points carry over from one match to the next. Without this reset the win would end at 3,
        // its own 2 on top of the draw's 1.
        control()->etcGameData_Save(eSaveKind_MultiPoint, 0);
        SpiderGameScene* t = openMatch();
        startMatch();
        t->m_nMultiMyPnt = c.mine;
        t->m_nMultiEnemyPnt = c.theirs;
        // Brings the end two seconds away: the first wait leaves one second on the clock and no
        // result, the second reaches 0.
        t->m_nPlayTime = 2;
        waitSeconds(1.0f);
        EXPECT_EQ(result(), nullptr);
        waitSeconds(1.0f);
        ASSERT_NE(result(), nullptr);
        EXPECT_EQ(result()->m_tGameResult, c.result);
        EXPECT_EQ(control()->m_nMultiPoint, c.points);
        EXPECT_EQ(t->m_tGameOrder, eGameOrder_End);
        waitSeconds(2.0f); // the clock stays at 0
        EXPECT_EQ(t->m_nPlayTime, 0);
        closeTable();
    }
}

TEST_F(MatchFixture, TheOpponentLeavingDuringPlayWinsAndOtherwisePausesWithTheNotice)
{
    SpiderGameScene* t = openMatch();
    startMatch();
    letter('z');
    frames(1);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(result()->m_tGameResult, eGameResult_EnemyExit);
    EXPECT_NE(t->getChildByTag(SpiderGameScene::kTagEnemyExitNotice), nullptr);
    EXPECT_EQ(control()->m_nMultiWinCount, 1);
    EXPECT_EQ(control()->m_nMultiPoint, 2);
    closeTable();

    // This match is never started, so the table is still waiting when the opponent leaves: it
    // pauses with the notice and gives no result.
    t = openMatch();
    letter('e');
    frames(1);
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_Pause);
    EXPECT_EQ(result(), nullptr);
    EXPECT_NE(t->getChildByTag(SpiderGameScene::kTagEnemyExitNotice), nullptr);
}

TEST_F(MatchFixture, ACompletedRunRaisesTheScoreAndItsUndoLowersAndReportsIt)
{
    SpiderGameScene* t = openMatch();
    startMatch();
    Columns cols;
    for (int k = 12; k >= 1; --k)
        cols[0].push_back(up(k)); // King to Two of the first row
    cols[1] = {up(0)};            // its Ace
    // Seven Kings and a Queen (24 % 13 = 11). None of them can take an Ace and no column is empty,
    // so the Two in column 0 is the only place for the tapped card.
    const int others[8] = {25, 38, 51, 64, 77, 90, 103, 24};
    for (int c = 2; c < 10; ++c)
        cols[static_cast<size_t>(c)] = {up(others[c - 2])};
    dealBoard(cols);
    ASSERT_EQ(t->m_tGameOrder, eGameOrder_Play);

    ASSERT_TRUE(tapCard(0));
    settle();
    EXPECT_EQ(t->m_nMultiMyPnt, 1);
    // Naming the method pins the route as well as the value: the rise to 1 goes out by
    // doJniMessageInt, the drop to 0 after the undo by doJniMessage.
    EXPECT_EQ(sent(54, 1, "doJniMessageInt"), 1);
    // Gives the gauge time to reach its final opacity, 255 for the scored run and 0 again once it
    // is undone.
    waitSeconds(0.3f);
    EXPECT_EQ(t->getChildByTag(GameUI::kTagMyGauge)->getOpacity(), 255);

    t->UndoButtonCallback();
    settle();
    EXPECT_EQ(t->m_nMultiMyPnt, 0);
    EXPECT_EQ(sent(54, 0, "doJniMessage"), 1);
    waitSeconds(0.3f);
    EXPECT_EQ(t->getChildByTag(GameUI::kTagMyGauge)->getOpacity(), 0);
}

// Both eighth runs on the way at once: whoever had sent its own when the rival's arrived calls it a draw
// (so both do); whoever got the rival's first loses and keeps its own from the rival, who then wins.
TEST_F(MatchFixture, CrossingEighthRunsGiveTheSameOutcomeOnBothSides)
{
    struct Case {
        const char* name;
        bool rivalFirst;
        _gameResult result;
        int points, ownEightSent;
    };
    for (const Case& c : {Case{"ours went first", false, eGameResult_Draw, 1, 1},
                          Case{"theirs arrived first", true, eGameResult_Lose, 0, 0}}) {
        SCOPED_TRACE(c.name);
        control()->etcGameData_Save(eSaveKind_MultiPoint, 0);
        host::RecordingHost::shared().clearCalls();
        SpiderGameScene* t = openMatch();
        startMatch();
        dealLastRun();
        ASSERT_EQ(t->m_tGameOrder, eGameOrder_Play);
        if (c.rivalFirst) {
            // Still queued behind the rival's early rematch request when our run completes.
            letter('r');
            letter('p', 8);
        }
        ASSERT_TRUE(tapCard(0));
        for (int i = 0; i < 120 && sent(54, 8) == 0 && t->m_nMultiMyPnt < 8; ++i)
            frames(1);
        EXPECT_EQ(t->m_nMultiMyPnt, 8);
        EXPECT_EQ(result(), nullptr); // the run is still flying home
        if (!c.rivalFirst)
            letter('p', 8);
        else
            letter('x'); // the queue moves on: the rival's eight is taken now
        waitSeconds(3.0f);
        ASSERT_NE(result(), nullptr);
        EXPECT_EQ(result()->m_tGameResult, c.result);
        EXPECT_EQ(control()->m_nMultiPoint, c.points);
        EXPECT_EQ(sent(54, 8), c.ownEightSent);
        closeTable();
    }
}

// A score outside a match in play is refused: no loss on the waiting panel, and after the player's own rematch
// the next match still starts.
TEST_F(MatchFixture, AScoreOutsidePlayIsRefusedAndTheNextMatchStarts)
{
    SpiderGameScene* t = openMatch();
    letter('p', 8);
    frames(2);
    EXPECT_EQ(result(), nullptr);
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_Ready);
    EXPECT_EQ(countLog("opponent score 8 outside a match in play, refused"), 1);
    startMatch();

    // Lost on the clock; the player presses rematch; a stray eight comes before the rival's own rematch.
    t->m_nMultiEnemyPnt = 1;
    t->m_nPlayTime = 1;
    waitSeconds(1.5f);
    ASSERT_NE(result(), nullptr);
    waitSeconds(3.0f);
    auto item = engine::MenuItem::create();
    item->setId(ResultLayer::eButton_Rematch);
    const_cast<ResultLayer*>(result())->buttonCallback(item.get());
    ASSERT_EQ(t->m_tGameOrder, eGameOrder_Ready);
    letter('p', 8);
    letter('r');
    frames(2);
    EXPECT_EQ(result(), nullptr);
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_Deal);
}
