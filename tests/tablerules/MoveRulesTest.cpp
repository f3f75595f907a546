/*
 * Pins down the move rules on small boards written as text: which card a touch means, whether it
 * can be lifted, where a tap or drop sends it, and what a finished move leaves on the board and in
 * the undo list. Most tests run a table of cases and name the failing row in the trace or message.
 * The drop tests describe the screen as two boxes per column, one for its top card and one for its
 * empty marker, and park the boxes that must not matter far from the lifted run.
 */
#include "BoardText.h"

#include "rules/MoveRules.h"

#include <gtest/gtest.h>

using namespace tablerules;

namespace {

TEST(MoveRulesTest, PickUpLiftsOnlyAFollowingTopRun)
{
    BoardText t;
    t.column(0, "-K0 92 82 72")  // a run of three under a face-down card
        .column(1, "93 82 72")   // suit breaks between 9 and 8
        .column(2, "-50 -40")
        .column(3, "K0 Q0 J1");  // K and Q are face up outside the run: dimmed
    const PosInfo& board = t.board();
    // The look is derived from the finished board, so it is taken after all the columns are
    // filled. It supplies the dimming that turns a refused lift into a DimmedTap.
    const BoardLook look = BoardLook::fromBoard(board);
    struct Case {
        int column, index;
        PickUpKind kind;
        int count;
    };
    // Indices count from the bottom card. In column 0, index 1 lifts 9-8-7 and index 3 the 7
    // alone, while index 0 is face down. In column 1 the 9 has another suit, so it is dimmed and
    // gives a tap with count 1. The empty column 4 and index 9, past the top, are refused.
    const Case cases[] = {
        {0, 1, PickUpKind::Run, 3},      {0, 3, PickUpKind::Run, 1},       {0, 0, PickUpKind::Refused, 0},
        {1, 1, PickUpKind::Run, 2},      {1, 0, PickUpKind::DimmedTap, 1}, {2, 1, PickUpKind::Refused, 0},
        {3, 0, PickUpKind::DimmedTap, 1}, {3, 2, PickUpKind::Run, 1},      {4, 0, PickUpKind::Refused, 0},
        {0, 9, PickUpKind::Refused, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "/" << c.index);
        PickUp pick = MoveRules::pickUp(board, look, c.column, c.index);
        EXPECT_EQ(pick.kind, c.kind);
        EXPECT_EQ(pick.count, c.count);
    }
    // With white colours everywhere the lift itself still refuses a broken run.
    EXPECT_EQ(MoveRules::pickUp(board, BoardLook{}, 1, 0).kind, PickUpKind::Refused);
}

TEST(MoveRulesTest, TouchTakesTheHighestFaceUpCardOrTheStock)
{
    using H = TouchHit;
    struct Case {
        std::vector<TouchHit> hits;
        bool onStock;
        int cardIdx;
    };
    // A hit holds the card's identity, its area, column and height there, and whether it is face
    // up. Of heights 3, 4 and 2 the 4 wins, giving card 6. A face-down card at height 3 loses to
    // an open one at height 1. A stock hit outranks an open field card and leaves the index at -1;
    // a home card gives neither.
    const Case cases[] = {
        {{H{5, ePosData_Field, 2, 3, true}, H{6, ePosData_Field, 2, 4, true}, H{7, ePosData_Field, 2, 2, true}}, false, 6},
        {{H{5, ePosData_Field, 2, 3, false}, H{6, ePosData_Field, 2, 1, true}}, false, 6},
        {{H{5, ePosData_Field, 2, 3, true}, H{9, ePosData_Deck, 4, 9, false}}, true, -1},
        {{H{5, ePosData_Home, 0, 12, true}}, false, -1},
        {{H{5, ePosData_Field, 1, 4, true}, H{6, ePosData_Field, 2, 4, true}}, false, 5}, // a tie keeps the first
        {{}, false, -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        TouchPick pick = MoveRules::touchedCard(cases[i].hits);
        EXPECT_EQ(pick.onStock, cases[i].onStock);
        EXPECT_EQ(pick.cardIdx, cases[i].cardIdx);
    }
}

// Candidates are tried from the column to the right of the tapped one, wrapping from 9 to 0. In
// the empty-column case the order starts at 5, whose face-down King does not fit, so 6 wins before
// the 8 in column 0 is reached. In the face-down case the hidden 8 in column 5 comes before the
// open 8 in column 6. When nothing fits, every column holds a card and none shows an 8, so the
// answer is -1.
TEST(MoveRulesTest, TapPrefersSameSuitThenWrapsRoundTheTable)
{
    struct Case {
        const char* name;
        std::array<const char*, 10> columns;
        int target;
    };
    // The tapped card is always the 7 of suit 1 on top of column 4.
    const Case cases[] = {
        {"same suit beats a nearer rank match", {"", "81", "", "", "71", "80", "", "", "", ""}, 1},
        {"wraps from 9 to 0", {"81", "", "", "", "71", "", "", "", "", ""}, 0},
        {"empty column in candidate order", {"80", "", "", "", "71", "-K0", "", "", "", ""}, 6},
        {"rank match before a later empty column", {"", "", "", "", "71", "82", "", "", "", ""}, 5},
        {"face-down same suit only in the second pass", {"A0", "A1", "A2", "A3", "71", "-81", "80", "A0", "A1", "A2"}, 5},
        {"nothing fits", {"A0", "A2", "A3", "A1", "71", "31", "92", "K3", "Q2", "A3"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new board for each case, since column() appends to the cards already there and each
        // identity is handed out once.
        BoardText t;
        for (int i = 0; i < 10; ++i)
            t.column(i, c.columns[static_cast<size_t>(i)]);
        EXPECT_EQ(MoveRules::tapTarget(t.board(), 4, 0), c.target);
    }
}

TEST(MoveRulesTest, DropTakesTheFirstOverlappingFittingColumn)
{
    BoardText t;
    t.column(0, "91").column(1, "73").column(2, "92").column(3, "").column(5, "K2 Q2").column(6, "80");
    const PosInfo& board = t.board();
    DropBoxes boxes;
    // Overlaps none of the runs used here, so a column whose boxes lie at this spot cannot be hit.
    const engine::Rect far(1000, 1000, 1, 1);
    boxes.topCard.fill(far);
    boxes.marker.fill(far);
    const engine::Rect run(100, 100, 48, 60);
    // Parks all the boxes again before placing the named ones, so no overlap is left over from the
    // check before.
    auto over = [&](std::initializer_list<int> tops, std::initializer_list<int> markers) {
        boxes.topCard.fill(far);
        boxes.marker.fill(far);
        for (int i : tops)
            boxes.topCard[static_cast<size_t>(i)] = run;
        for (int i : markers)
            boxes.marker[static_cast<size_t>(i)] = run;
    };

    // Both boxes coincide with the run, so the overlaps are equal and the lower index breaks the
    // tie.
    over({2, 0}, {});
    EXPECT_EQ(MoveRules::dropTarget(board, 6, 0, run, boxes), 0) << "two fitting columns: the lower index";
    over({1}, {});
    EXPECT_EQ(MoveRules::dropTarget(board, 6, 0, run, boxes), -1) << "one rank lower, not higher";
    over({}, {});
    EXPECT_EQ(MoveRules::dropTarget(board, 6, 0, run, boxes), -1) << "nothing overlaps";

    // A King run fits only an empty column's marker; the touched card's own column never counts.
    over({0, 2, 5}, {3});
    EXPECT_EQ(MoveRules::dropTarget(board, 5, 0, run, boxes), 3);
    over({0, 2, 5}, {});
    EXPECT_EQ(MoveRules::dropTarget(board, 5, 0, run, boxes), -1);

    BoardText q;
    q.column(0, "K1").column(1, "Q1");
    DropBoxes own;
    own.topCard.fill(run);
    own.marker.fill(far);
    EXPECT_EQ(MoveRules::dropTarget(q.board(), 1, 0, run, own), 0);
    // Every top-card box lies under the run, even those of the empty columns, while all the
    // markers are far away. The King still gets -1, so an empty column is reached through its
    // marker alone.
    EXPECT_EQ(MoveRules::dropTarget(q.board(), 0, 0, run, own), -1);
}

// Columns side by side as the table lays them; the lifted 8 from column 6 is let go at an offset from a column.
TEST(MoveRulesTest, DropGoesToTheColumnUnderMostOfTheCard)
{
    BoardText t;
    t.column(3, "K1").column(4, "93").column(5, "92").column(6, "80").column(7, "");
    const float width = 48, gap = 6;
    DropBoxes boxes;
    for (size_t i = 0; i < boxes.topCard.size(); ++i)
        boxes.topCard[i] = boxes.marker[i] = engine::Rect(float(i) * (width + gap), 100, width, 60);
    struct Case {
        int column;
        float offset;
        int target;
        const char* why;
    };
    // Column edges are 54 apart. At -12 from column 5 the card spans 258 to 306, covering 6 units
    // of column 4 and 36 of column 5, so 5 wins. At -40 it covers 34 of column 4 and 8 of column
    // 5, so 4 wins. At 20 from column 3 it lies 28 on the King and 14 on the 9; the King refuses
    // an 8, so the smaller overlap is taken.
    const Case cases[] = {
        {5, 0, 5, "centred"},
        {5, -3, 5, "a little left of centre, grazing column 4"},
        {5, -12, 5, "more on 5 than on 4"},
        {5, 12, 5, "right of centre"},
        {5, -40, 4, "mostly on 4"},
        {7, 0, 7, "an empty column's marker"},
        {3, 20, 4, "mostly on a King that refuses it: the other column it touches"},
        {3, 0, -1, "only a column that refuses it"},
    };
    for (const Case& c : cases) {
        const engine::Rect run(boxes.marker[size_t(c.column)].minX() + c.offset, 104, width, 60);
        // The lifted run's own top card moves with it: its column lies under the card wherever it goes.
        boxes.topCard[6] = run;
        EXPECT_EQ(MoveRules::dropTarget(t.board(), 6, 0, run, boxes), c.target) << c.why;
    }
}

TEST(MoveRulesTest, UndraggedReleaseTriesTapToMoveFirst)
{
    BoardText t;
    t.column(2, "81").column(4, "71").column(7, "80");
    DropBoxes boxes;
    const engine::Rect far(1000, 1000, 1, 1);
    boxes.topCard.fill(far);
    boxes.marker.fill(far);
    const engine::Rect run(0, 0, 48, 60);
    boxes.topCard[7] = run;
    // The two calls differ only in the dragged flag. Undragged, the tap rule finds the same-suit 8
    // in column 2, though no box overlaps there; dragged, the overlap with column 7 decides.
    EXPECT_EQ(MoveRules::pasteTarget(t.board(), 4, 0, false, run, boxes), 2);
    EXPECT_EQ(MoveRules::pasteTarget(t.board(), 4, 0, true, run, boxes), 7);
}

TEST(MoveRulesTest, MovingARunUpdatesTheBoardAndRecordsOneStep)
{
    BoardText t;
    t.column(1, "-K0 -Q0 92 82 72").column(6, "-30 T2");
    PosInfo& board = t.board();
    StackGameDataArray undo;
    // Taken before the move, which removes these cards from column 1.
    const std::vector<int> ids = {board.m_CFieldCell[1]->getCardInfo(2)->m_nIdxNumber,
                                  board.m_CFieldCell[1]->getCardInfo(3)->m_nIdxNumber,
                                  board.m_CFieldCell[1]->getCardInfo(4)->m_nIdxNumber};

    CardSteps steps = MoveRules::moveRun(board, 1, 2, 6, undo);

    EXPECT_EQ(columnText(board, 1), "-K0 -Q0");
    EXPECT_EQ(columnText(board, 6), "-30 T2 92 82 72");
    // Sizes are fatal checks here and below, because the loops index by them.
    ASSERT_EQ(steps.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].card->m_nIdxNumber, ids[i]);
        // The cards start one after another, at 0, 0.05 and 0.1, and only the last one carries
        // settleAfter. startY is the same for the whole run; offset tells its cards apart.
        EXPECT_FLOAT_EQ(steps[i].delay, 0.05f * static_cast<float>(i));
        EXPECT_EQ(steps[i].settleAfter, i == 2);
        EXPECT_TRUE(steps[i].ontoColumn);
        EXPECT_EQ(steps[i].startY, 2);
        EXPECT_EQ(steps[i].offset, static_cast<int>(i));
        EXPECT_TRUE(steps[i].open);
    }

    ASSERT_EQ(undo.size(), 1u);
    // One undo record covers the whole run: the A side says where the cards were, the B side where
    // they went. Each A entry is expected at height 2, where the run began, not at the card's own
    // former height, while the B entries climb through 2, 3 and 4.
    const auto& a = undo[0]->m_aACardPostionInfo;
    const auto& b = undo[0]->m_aBCardPostionInfo;
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i]->m_CCardInfo->m_nIdxNumber, ids[i]);
        EXPECT_TRUE(a[i]->m_CPosData->isEqualInfo(PosData::createWithPosData(ePosData_Field, 1, 2).get()));
        EXPECT_TRUE(a[i]->m_bOpen);
        EXPECT_EQ(b[i]->m_CCardInfo->m_nIdxNumber, ids[i]);
        EXPECT_TRUE(b[i]->m_CPosData->isEqualInfo(
            PosData::createWithPosData(ePosData_Field, 6, 2 + static_cast<int>(i)).get()));
        EXPECT_TRUE(b[i]->m_bOpen);
    }

    // A move onto its own column or from past the top changes nothing.
    const std::string before = boardDump(board);
    EXPECT_TRUE(MoveRules::moveRun(board, 6, 2, 6, undo).empty());
    EXPECT_TRUE(MoveRules::moveRun(board, 6, 9, 0, undo).empty());
    EXPECT_EQ(boardDump(board), before);
    EXPECT_EQ(undo.size(), 1u);
}

} // namespace
