#include "TableFixture.h"

namespace {

using Columns = std::array<std::vector<std::pair<int, bool>>, 10>;

std::pair<int, bool> up(int idx) { return {idx, true}; }
std::pair<int, bool> down(int idx) { return {idx, false}; }

} // namespace

TEST_F(TableFixture, TapMovesSameSuitFirstThenTheFirstEmptyOrRankColumnInWrapOrder)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 2, 1);
    // Two suits: even rows suit 0, odd rows suit 1. Card 5 is a 6 of suit 0.
    Columns cols;
    cols[0] = {down(0), up(5)};
    cols[1] = {up(19)}; // 7 of suit 1
    cols[2] = {up(32)}; // 7 of suit 0
    cols[3] = {up(12)};
    cols[5] = {up(25)};
    cols[6] = {up(38)};
    cols[7] = {up(51)};
    cols[8] = {up(64)};
    cols[9] = {up(77)};
    dealBoard(cols);
    ASSERT_EQ(t->m_tGameOrder, eGameOrder_Play);

    ASSERT_TRUE(tapCard(5));
    EXPECT_EQ(column(2).lastCardInfo()->m_nIdxNumber, 5); // the same suit beats column 1's rank match
    EXPECT_EQ(t->m_nPlayMove, 1);
    EXPECT_EQ(t->m_nPlayScore, 499);
    settle();
    // The exposed card turned, and the turn sits at the front of the move's undo step.
    EXPECT_TRUE(column(0).getCardInfo(0)->m_bOpen);
    EXPECT_TRUE(img(0)->m_bFlip);
    ASSERT_EQ(t->m_aUndoData.size(), 1u);
    const auto& a = t->m_aUndoData[0]->m_aACardPostionInfo;
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0]->m_CPosData->m_tPosKind, ePosData_None);
    EXPECT_EQ(a[0]->m_CCardInfo->m_nIdxNumber, 0);
    EXPECT_EQ(a[1]->m_CPosData->m_nPosX, 0);
    EXPECT_EQ(a[1]->m_CPosData->m_nPosY, 1);

    // From column 2 no same-suit 7 is left: empty column 4 comes before column 1's 7 in the order 3, 4, … 1.
    // The score never drops below 0.
    t->m_nPlayScore = 0;
    ASSERT_TRUE(tapCard(5));
    EXPECT_EQ(column(4).count(), 1);
    EXPECT_EQ(column(4).lastCardInfo()->m_nIdxNumber, 5);
    settle();
    EXPECT_NEAR(img(5)->getCardPos().y, t->m_vFieldBasePos[4].y, 1e-3);
    EXPECT_EQ(t->m_nPlayMove, 2);
    EXPECT_EQ(t->m_nPlayScore, 0);
}

TEST_F(TableFixture, DropsGoToTheLowestFittingColumnAndRefusedDropsSlideBackWithAWarning)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 1);
    // One suit. Card 5 is a 6; columns 1 and 2 hold 7s, the rest nothing it fits on.
    Columns cols;
    cols[0] = {up(5)};
    cols[1] = {up(6)};
    cols[2] = {up(19)};
    for (int c = 3; c < 10; ++c)
        cols[static_cast<size_t>(c)] = {up(26 + 4 + c)}; // 8, 9, … K, and a 2
    dealBoard(cols);

    // Released over both 7s: the lower column takes it.
    auto from = *app::tableCardCentre(5);
    auto left = *app::tableColumnDropPoint(1);
    auto right = *app::tableColumnDropPoint(2);
    engine::Vec2 between = (left + right) * 0.5f;
    touch(engine::TouchPhase::Began, from);
    for (int i = 1; i <= 8; ++i)
        touch(engine::TouchPhase::Moved, from + (between - from) * (static_cast<float>(i) / 8));
    touch(engine::TouchPhase::Ended, between);
    EXPECT_EQ(column(1).count(), 2);
    EXPECT_EQ(column(0).count(), 0);
    EXPECT_EQ(t->m_nPlayMove, 1);
    settle();

    // Onto a card it does not fit: refused, free, and the card slides back in 0.1 s with one move sound.
    const engine::Vec2 home = img(5)->getCardPos();
    const int sounds = countEffect("sound/06.ogg");
    ASSERT_TRUE(dragCard(5, 6));
    EXPECT_EQ(column(1).lastCardInfo()->m_nIdxNumber, 5);
    EXPECT_EQ(t->m_nPlayMove, 1);
    EXPECT_EQ(t->m_nPlayScore, 499);
    EXPECT_EQ(t->m_aUndoData.size(), 1u);
    EXPECT_EQ(countEffect("sound/06.ogg"), sounds + 1);
    EXPECT_EQ(warnings(), 1);
    EXPECT_FALSE(t->hasTouchSelection());
    waitSeconds(0.15f);
    EXPECT_NEAR(img(5)->getCardPos().x, home.x, 1e-3);
    EXPECT_NEAR(img(5)->getCardPos().y, home.y, 1e-3);
    EXPECT_EQ(img(5)->getLocalZOrder(), 1);

    // A drag shorter than 12 points is a tap: tap-to-move from column 1 finds column 2's 7.
    touch(engine::TouchPhase::Began, home);
    touch(engine::TouchPhase::Moved, home + engine::Vec2(8, 5));
    touch(engine::TouchPhase::Ended, home + engine::Vec2(8, 5));
    EXPECT_EQ(column(2).lastCardInfo()->m_nIdxNumber, 5);
    EXPECT_EQ(t->m_nPlayMove, 2);
    settle();

    // A touch the system cancels puts the held card back and leaves the table free for the next touch.
    const engine::Vec2 place = img(5)->getCardPos();
    const int shown = warnings();
    touch(engine::TouchPhase::Began, place);
    touch(engine::TouchPhase::Moved, place + engine::Vec2(0, -150));
    touch(engine::TouchPhase::Cancelled, place + engine::Vec2(0, -150));
    EXPECT_FALSE(t->hasTouchSelection());
    waitSeconds(0.15f);
    EXPECT_NEAR(img(5)->getCardPos().y, place.y, 1e-3);
    EXPECT_EQ(t->m_nPlayMove, 2);
    EXPECT_EQ(warnings(), shown);
    EXPECT_TRUE(tapCard(5));
    EXPECT_EQ(t->m_nPlayMove, 3);
}

TEST_F(TableFixture, ARunTravelsCardByCardAndOnlyItsLastCardSettles)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 1);
    Columns cols;
    cols[0] = {down(40), up(8), up(7), up(6)}; // a 9-8-7 run
    cols[1] = {up(22)};                        // a 10
    for (int c = 2; c < 10; ++c)
        cols[static_cast<size_t>(c)] = {up(12 + 13 * (c % 8))}; // kings
    dealBoard(cols);

    ASSERT_TRUE(dragCard(8, 1));
    ASSERT_EQ(column(1).count(), 4);
    // The run's last card starts 0.1 s after its first; nothing turns before the last one lands.
    frames(12); // 0.2 s: the first card has landed, the last is under way
    EXPECT_FALSE(img(8)->isMoving());
    EXPECT_TRUE(img(6)->isMoving());
    EXPECT_FALSE(img(40)->m_bFlip);
    settle();
    EXPECT_TRUE(img(40)->m_bFlip);
    // The moved run is white and spread 26 points (a 4-card column).
    for (int idx : {22, 8, 7, 6})
        EXPECT_FALSE(img(idx)->isDimmed()) << idx;
    EXPECT_NEAR(img(8)->getCardPos().y - img(7)->getCardPos().y, 26, 1e-3);
    EXPECT_EQ(t->m_nPlayMove, 1);

    // Undo turns the exposed card down first, then the run goes back onto it in order, for one move.
    t->UndoButtonCallback();
    EXPECT_EQ(t->m_nPlayMove, 2);
    EXPECT_EQ(t->m_nPlayScore, 498);
    settle();
    ASSERT_EQ(column(0).count(), 4);
    EXPECT_FALSE(column(0).getCardInfo(0)->m_bOpen);
    EXPECT_FALSE(img(40)->m_bFlip);
    for (int j = 1; j < 4; ++j)
        EXPECT_EQ(column(0).getCardInfo(j)->m_nIdxNumber, 9 - j);
    EXPECT_EQ(column(1).count(), 1);
    EXPECT_TRUE(t->m_aUndoData.empty());
    EXPECT_NEAR(img(8)->getCardPos().y, t->m_vFieldBasePos[0].y - 8, 1e-3);
}

TEST_F(TableFixture, TappingADimmedCardTogglesTheColumnsShortSpacingForFree)
{
    SpiderGameScene* t = openTable(eGameKind_Classic, 1, 1);
    // Ten face-up cards with no run: every lower card is grey, spaced 22.625 points (long) in a 10-card column.
    Columns cols;
    for (int idx : {3, 5, 16, 18, 29, 31, 42, 44, 55, 57})
        cols[0].push_back(up(idx));
    for (int c = 1; c < 9; ++c)
        cols[static_cast<size_t>(c)] = {up(12 + 13 * (c - 1))}; // kings
    dealBoard(cols);
    auto gap = [&](int j) {
        return img(column(0).getCardInfo(j)->m_nIdxNumber)->getCardPos().y -
               img(column(0).getCardInfo(j + 1)->m_nIdxNumber)->getCardPos().y;
    };
    ASSERT_TRUE(img(16)->isDimmed());
    EXPECT_FALSE(img(57)->isDimmed());
    EXPECT_NEAR(gap(2), 22.625, 1e-3);

    // A dimmed card is held, not dragged; its release toggles the spacing.
    const engine::Vec2 before = img(16)->getCardPos();
    const engine::Vec2 at = before + engine::Vec2(0, 30); // its uncovered top strip
    touch(engine::TouchPhase::Began, at);
    touch(engine::TouchPhase::Moved, at + engine::Vec2(60, -80));
    EXPECT_NEAR(img(16)->getCardPos().x, before.x, 1e-3);
    touch(engine::TouchPhase::Ended, at + engine::Vec2(60, -80));
    EXPECT_TRUE(column(0).m_bUnsortShort);
    for (int j = 0; j < 9; ++j)
        EXPECT_NEAR(gap(j), 11.3125, 1e-3) << j;
    ASSERT_TRUE(tapCard(3));
    EXPECT_FALSE(column(0).m_bUnsortShort);
    EXPECT_NEAR(gap(0), 22.625, 1e-3);
    EXPECT_EQ(t->m_nPlayMove, 0);
    EXPECT_TRUE(t->m_aUndoData.empty());
    EXPECT_EQ(warnings(), 0);
}
