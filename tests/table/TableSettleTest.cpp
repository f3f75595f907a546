/*
 * Checks what happens after a move or deal lands: run removal, stock deals, undo, hints, the win
 * and the counters of the following game. Tests lay out a chosen board with dealBoard or
 * dealCompletableRun, act through taps and button callbacks, then let settle() finish the
 * animation before comparing board records with card sprites. A card index is 13 * row + rank,
 * with Ace 0 and King 12, so 25 is the King of row 1. Expected scores start from 500, less 1 per
 * move, stock deal or undo press, plus 100 per completed run.
 */
#include "TableFixture.h"

namespace {

using Columns = std::array<std::vector<std::pair<int, bool>>, 10>;

// The bool says whether the card starts face up.
std::pair<int, bool> up(int idx) { return {idx, true}; }
std::pair<int, bool> down(int idx) { return {idx, false}; }

// King (first + 12) down to 2 (first + 1) of one row, face up.
std::vector<std::pair<int, bool>> kingToTwo(int first)
{
    // The Ace (first + 0) is left out on purpose, so that a test can complete the run by moving
    // it: kingToTwo(91) gives 103 down to 92, and 91 lies in another column.
    std::vector<std::pair<int, bool>> run;
    for (int k = 12; k >= 1; --k)
        run.push_back(up(first + k));
    return run;
}

} // namespace

TEST_F(TableFixture, ACompletedRunGoesHomeTurnsTheCardBelowAndOneUndoTakesBackRunAndMove)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 1);
    // Card 40 lies face down under the run in column 0, so the removal has a card to turn over.
    dealCompletableRun({down(40)});

    // Card 13 is the Ace of row 1; it joins 25 down to 14 in column 0 and completes the run.
    ASSERT_TRUE(tapCard(13));
    settle();
    ASSERT_EQ(board().m_aHomeCell[0]->count(), 13);
    EXPECT_EQ(board().m_aHomeCell[0]->lastCardInfo()->m_nIdxNumber, 25); // the King on top
    ASSERT_EQ(column(0).count(), 1);
    EXPECT_TRUE(column(0).lastCardInfo()->m_bOpen);
    EXPECT_TRUE(img(40)->m_bFlip);
    // 500 - 1 for the move + 100 for the run = 599.
    EXPECT_EQ(t->m_nPlayScore, 599);
    EXPECT_EQ(t->m_nPlayMove, 1);
    EXPECT_EQ(img(25)->m_CPosIdx->m_tPosKind, ePosData_Home);
    EXPECT_NEAR(img(25)->getCardPos().x, 30, 1e-3); // cell 0 on the left
    EXPECT_EQ(img(25)->m_CCardInfo.get(), board().m_aHomeCell[0]->lastCardInfo()); // cells share the record

    // The removal's step: the turn, the run King first, then the marker.
    ASSERT_EQ(t->m_aUndoData.size(), 2u);
    const auto& a = t->m_aUndoData[1]->m_aACardPostionInfo;
    // One turn, thirteen run cards and one marker make 15 entries.
    ASSERT_EQ(a.size(), 15u);
    EXPECT_EQ(a[0]->m_CPosData->m_tPosKind, ePosData_None);
    EXPECT_EQ(a[0]->m_CCardInfo->m_nIdxNumber, 40);
    EXPECT_EQ(a[1]->m_CCardInfo->m_nIdxNumber, 25);
    EXPECT_EQ(a[13]->m_CCardInfo->m_nIdxNumber, 13);
    // The King's old place is row 1 because card 40 holds row 0.
    EXPECT_EQ(a[1]->m_CPosData->m_nPosY, 1);
    EXPECT_EQ(a[14]->m_CCardInfo->m_nIdxNumber, -1);
    EXPECT_EQ(a[14]->m_CPosData->m_tPosKind, ePosData_Field);

    // One press takes back the removal (-100) and, chained, the move that completed it: a single charge.
    t->UndoButtonCallback();
    // The counters are charged on the press itself, so they are checked before settle(); the move
    // count goes up, not back to 0. The score is 599 - 100 - 1 = 498.
    EXPECT_EQ(t->m_nPlayMove, 2);
    EXPECT_EQ(t->m_nPlayScore, 498);
    settle();
    EXPECT_TRUE(t->m_aUndoData.empty());
    EXPECT_EQ(board().m_aHomeCell[0]->count(), 0);
    // Card 40 plus the King down to the 2; the Ace is back in column 1.
    ASSERT_EQ(column(0).count(), 13);
    EXPECT_FALSE(column(0).getCardInfo(0)->m_bOpen);
    EXPECT_FALSE(img(40)->m_bFlip);
    EXPECT_EQ(column(1).count(), 1);
    EXPECT_EQ(column(1).lastCardInfo()->m_nIdxNumber, 13);
    EXPECT_NEAR(img(13)->getCardPos().y, t->m_vFieldBasePos[1].y, 1e-3);
    // Undo with nothing left clicks and charges nothing.
    const int clicks = countEffect("sound/03.ogg");
    t->UndoButtonCallback();
    EXPECT_EQ(countEffect("sound/03.ogg"), clicks + 1);
    EXPECT_EQ(t->m_nPlayMove, 2);
}

TEST_F(TableFixture, StockDealsRespectTheEmptyColumnOptionAndUndoRestoresThePile)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 1);
    Columns cols;
    // Column 3 stays empty. There are only eight Kings, so columns 8 and 9 get Queens instead: c =
    // 8 gives 12 + 0 - 1 = 11 and c = 9 gives 12 + 13 - 1 = 24. This keeps every index unique.
    for (int c = 0; c < 10; ++c)
        if (c != 3)
            cols[static_cast<size_t>(c)] = {up(12 + 13 * (c % 8) - (c / 8))};
    std::vector<int> pile;
    for (int k = 0; k < 10; ++k)
        pile.push_back(52 + k); // ranks 0..9 of row 4
    dealBoard(cols, {pile, {}});
    ASSERT_EQ(board().m_aDeckCell[0]->count(), 10);

    // With the option off, the empty column 3 blocks the deal: the tap only warns, and the pile,
    // score, moves and history stay as they were.
    control()->m_bEmptyDeal = false;
    tapStock();
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(t->m_nPlayMove, 0);
    EXPECT_EQ(t->m_nPlayScore, 500);
    EXPECT_TRUE(t->m_aUndoData.empty());
    EXPECT_EQ(board().m_aDeckCell[0]->count(), 10);

    control()->m_bEmptyDeal = true;
    const int sounds = countEffect("sound/06.ogg");
    tapStock();
    EXPECT_EQ(t->m_nPlayMove, 1);
    EXPECT_EQ(t->m_nPlayScore, 499);
    settle();
    // One move sound per dealt card, counted once they have all landed.
    EXPECT_EQ(countEffect("sound/06.ogg"), sounds + 10);
    EXPECT_EQ(board().m_aDeckCell[0]->count(), 0);
    for (int c = 0; c < 10; ++c) {
        ASSERT_EQ(column(c).count(), c == 3 ? 1 : 2) << c;
        EXPECT_EQ(column(c).lastCardInfo()->m_nIdxNumber, 52 + c);
        EXPECT_TRUE(img(52 + c)->m_bFlip);
    }
    // Card 55 (52 + 3) went to the empty column, so it lies on the column's base point.
    EXPECT_NEAR(img(55)->getCardPos().x, t->m_vFieldBasePos[3].x, 1e-3);
    EXPECT_NEAR(img(55)->getCardPos().y, t->m_vFieldBasePos[3].y, 1e-3);

    t->UndoButtonCallback();
    settle();
    ASSERT_EQ(board().m_aDeckCell[0]->count(), 10);
    for (int k = 0; k < 10; ++k) {
        // The pile's order matters as well as its size: card k of the pile is the one dealt to
        // column k.
        EXPECT_EQ(board().m_aDeckCell[0]->getCardInfo(k)->m_nIdxNumber, 52 + k);
        EXPECT_FALSE(img(52 + k)->m_bFlip);
        EXPECT_EQ(img(52 + k)->m_CPosIdx->m_tPosKind, ePosData_Deck);
    }
    EXPECT_EQ(t->m_nPlayMove, 2);
    EXPECT_EQ(column(3).count(), 0);
    tapStock(); // and it deals again
    settle();
    EXPECT_EQ(column(3).count(), 1);
}

TEST_F(TableFixture, HintsShowSameSuitMovesFirstThenRankMovesAndCostNothing)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 2, 1);
    Columns cols;
    cols[0] = {up(5)};  // 6 of suit 0
    cols[1] = {up(19)}; // 7 of suit 1
    cols[2] = {up(32)}; // 7 of suit 0
    for (int c = 3; c < 10; ++c)
        cols[static_cast<size_t>(c)] = {up(12 + 13 * (c - 3))}; // kings: no target, nothing goes on them
    dealBoard(cols);

    t->HintButtonCallback();
    // The first hint (0 onto 2) is showing; the rank-only one (0 onto 1) waits.
    ASSERT_EQ(t->hintList().size(), 1u);
    // The list holds only hints still waiting, and this one's target is column 1.
    EXPECT_EQ(t->hintList()[0]->m_aBCardPostionInfo[0]->m_CPosData->m_nPosX, 1);
    int shown = 0;
    for (const auto& child : t->getChildren())
        shown += child->getTag() == SpiderGameScene::kTagHint;
    EXPECT_EQ(shown, 2); // face copy and its background
    // Each wait outlasts one hint: the first brings on the second hint, the next leaves nothing on
    // show.
    waitSeconds(1.35f);
    EXPECT_TRUE(t->hintList().empty()); // the second is showing now
    EXPECT_NE(t->getChildByTag(SpiderGameScene::kTagHint), nullptr);
    waitSeconds(1.35f);
    EXPECT_EQ(t->getChildByTag(SpiderGameScene::kTagHint), nullptr);
    EXPECT_EQ(t->m_nPlayMove, 0);
    EXPECT_EQ(t->m_nPlayScore, 500);
    EXPECT_TRUE(t->m_aUndoData.empty());
    EXPECT_EQ(column(0).count(), 1);

    // A touch on a card ends the show at once.
    t->HintButtonCallback();
    ASSERT_NE(t->getChildByTag(SpiderGameScene::kTagHint), nullptr);
    // Card 12 is the King in column 3, which belongs to neither hint.
    touch(engine::TouchPhase::Began, img(12)->getCardPos());
    EXPECT_EQ(t->getChildByTag(SpiderGameScene::kTagHint), nullptr);
    EXPECT_TRUE(t->hintList().empty());
    touch(engine::TouchPhase::Ended, img(12)->getCardPos());
}

TEST_F(TableFixture, WithoutHintsTheStockGlowsOrTheTableSaysNoneAreLeft)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 1);
    Columns cols;
    // Eight lone Kings fit on no card, and shifting one to empty column 8 or 9 is not expected as
    // a hint, so only the stock is left to suggest.
    for (int c = 0; c < 8; ++c)
        cols[static_cast<size_t>(c)] = {up(12 + 13 * c)};
    std::vector<int> a{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, b{13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    dealBoard(cols, {a, b});

    t->HintButtonCallback();
    std::vector<engine::Node*> glows;
    for (const auto& child : t->getChildren())
        if (child->getTag() == SpiderGameScene::kTagHint)
            glows.push_back(child.get());
    // One glow for each pile that still holds cards.
    ASSERT_EQ(glows.size(), 2u);
    EXPECT_EQ(glows[0]->getLocalZOrder(), 0);
    EXPECT_NEAR(glows[1]->getPosition().x, 480 - 55, 1e-3); // pile 1
    waitSeconds(0.3f);
    EXPECT_GT(glows[0]->getOpacity(), 240);
    waitSeconds(1.4f);
    EXPECT_EQ(t->getChildByTag(SpiderGameScene::kTagHint), nullptr);
    EXPECT_EQ(warnings(), 0);

    // The same columns without a stock: now the button warns instead of glowing.
    dealBoard(cols);
    t->HintButtonCallback();
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(t->getChildByTag(SpiderGameScene::kTagHint), nullptr);
}

TEST_F(TableFixture, TheEighthRunWinsOnceAndDropsTheSavedGame)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 1);
    // Saved first, so that the check at the end shows the win removing an existing game.
    t->saveNowClassicGame();
    ASSERT_TRUE(control()->isPosInfo(eSaveKind_NowClassicMode));
    Columns cols;
    cols[0] = kingToTwo(91);
    cols[1] = {up(91)};
    // Seven runs already home are 91 cards; the twelve in column 0 and the Ace in column 1 bring
    // the board to 104.
    dealBoard(cols, {}, {0, 13, 26, 39, 52, 65, 78});

    ASSERT_TRUE(tapCard(91));
    settle();
    EXPECT_EQ(t->m_tGameOrder, eGameOrder_End);
    // Checking the column again after the win must not open a second result popup.
    t->posCheck(0);
    int results = 0;
    for (const auto& child : t->getChildren())
        results += child->getTag() == GameUI::kTagResultPopup;
    EXPECT_EQ(results, 1);
    EXPECT_EQ(t->getChildByTag(GameUI::kTagResultPopup)->getLocalZOrder(), GameUI::kZResultPopup);
    EXPECT_EQ(t->m_nPlayScore, 599);
    EXPECT_FALSE(control()->isPosInfo(eSaveKind_NowClassicMode));
}

// Whichever button of the result leads to the next game, that game's clock, moves and score start afresh.
TEST_F(TableFixture, EveryWayFromTheResultToTheNextGameStartsItsCountersAfresh)
{
    const struct {
        const char* button;
        bool choosesLevel;
    } ways[] = { { "result/result_btn_newgame.png", true }, { "result/result_btn_retry.png", false } };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.button);
        SpiderGameScene* t = openTable(eGameKind_Classic, 1, 1);
        control()->m_nReview = 4; // asked before: no review question over the result
        Columns cols;
        cols[0] = kingToTwo(91);
        cols[1] = {up(91)};
        dealBoard(cols, {}, {0, 13, 26, 39, 52, 65, 78});
        // Runs the clock up to at least 20, so a time carried over into the next game could not
        // pass the limit of 2 below.
        waitSeconds(20.0f);
        ASSERT_TRUE(tapCard(91));
        settle();
        ASSERT_EQ(t->m_tGameOrder, eGameOrder_End);
        ASSERT_GE(t->m_nPlayTime, 20);
        waitSeconds(10.0f); // the result counts up and shows its buttons
        pressButton(way.button);
        frames(2);
        // New game goes through the level choice, while retry deals again directly.
        if (way.choosesLevel)
            pressButton("game/game_btn_lv1.png");
        waitSeconds(2.0f);
        EXPECT_EQ(t->m_tGameOrder, eGameOrder_Play);
        EXPECT_LE(t->m_nPlayTime, 2);
        EXPECT_EQ(t->m_nPlayMove, 0);
        EXPECT_EQ(t->m_nPlayScore, 500);
        closeTable();
    }
}
