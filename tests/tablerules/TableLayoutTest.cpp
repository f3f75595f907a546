/*
 * Checks where cards are drawn and which of them are dimmed. A column's cards are first given a
 * spacing code and a dimmed flag, the codes become gaps that depend on the column's length, and
 * the gaps are summed downwards from a base point. The layout pass does this for columns whose
 * count differs from the one they last stored, and keeps the colours in a BoardLook. Other tests
 * cover fixed places for piles and cells, and places for cards on the move.
 */
#include "BoardText.h"

#include "rules/TableLayout.h"

#include <gtest/gtest.h>

using namespace tablerules;

namespace {

// One row gives the column length n and the gap expected for each of the four spacing codes.
struct SpacingCase {
    int n;
    float back, shortGap, longGap, run;
};

TEST(TableLayoutTest, SpacingFollowsTheColumnLength)
{
    // Gaps shrink as the column grows, and the long gap stays twice the short one. A run keeps its
    // full 26 at ten cards and drops to 18 at thirty.
    const SpacingCase cases[] = {
        {8, 8, 12, 24, 26},
        {10, 7.4545455f, 11.3125f, 22.625f, 26},
        {20, 4.7272725f, 7.875f, 15.75f, 23.333334f},
        {30, 2.0f, 4.4375f, 8.875f, 18.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_NEAR(TableLayout::spacing(CARDSORT_BACK, c.n), c.back, 1e-4);
        EXPECT_NEAR(TableLayout::spacing(CARDSORT_UNSORT_SHORT, c.n), c.shortGap, 1e-4);
        EXPECT_NEAR(TableLayout::spacing(CARDSORT_UNSORT_LONG, c.n), c.longGap, 1e-4);
        EXPECT_NEAR(TableLayout::spacing(CARDSORT_RUN, c.n), c.run, 1e-4);
    }
    // No lower bound: a very long column packs its face-down cards backwards.
    EXPECT_LT(TableLayout::spacing(CARDSORT_BACK, 38), 0);
}

TEST(TableLayoutTest, FaceDownCardsUnderARunOfThree)
{
    BoardText u;
    u.column(0, "-K0 -Q1 -92 -31 -52 71 61 51");
    ColumnLayout layout = TableLayout::colourColumn(*u.board().m_CFieldCell[0]);
    // There is one code for each pair of neighbours, so eight cards give seven. Entry i belongs to
    // the card above the gap, which is why the last face-down card still has code 0.
    EXPECT_EQ(layout.codes, (std::vector<int>{0, 0, 0, 0, 0, 3, 3}));
    EXPECT_EQ(layout.gaps, (std::vector<float>{8, 8, 8, 8, 8, 26, 26}));
    EXPECT_EQ(layout.dimmed, std::vector<bool>(8, false));

    auto points = TableLayout::positions({24, 640}, layout.gaps);
    ASSERT_EQ(points.size(), 8u);
    // Five face-down gaps lead here: 640 - 5 * 8 = 600. Two run gaps of 26 then give 548 for the
    // last card.
    EXPECT_EQ(points[5], engine::Vec2(24, 600));
    EXPECT_EQ(points[7], engine::Vec2(24, 548));
}

TEST(TableLayoutTest, FaceUpCardsOutsideTheRunAreDimmed)
{
    BoardText t;
    // The 8 and the 9 lie face up outside the top run 5-4 of suit 2.
    t.column(0, "-K0 -Q0 80 91 52 42");
    ColumnLayout layout = TableLayout::colourColumn(*t.board().m_CFieldCell[0]);
    EXPECT_EQ(layout.codes, (std::vector<int>{0, 0, CARDSORT_UNSORT_LONG, CARDSORT_UNSORT_LONG, CARDSORT_RUN}));
    EXPECT_EQ(layout.dimmed, (std::vector<bool>{false, false, true, true, false, false}));

    // The flag changes only the code for dimmed cards, from the long gap to the short one.
    t.board().m_CFieldCell[0]->m_bUnsortShort = true;
    layout = TableLayout::colourColumn(*t.board().m_CFieldCell[0]);
    EXPECT_EQ(layout.codes[2], CARDSORT_UNSORT_SHORT);
    EXPECT_EQ(layout.codes[3], CARDSORT_UNSORT_SHORT);

    // A lone card is its own run.
    BoardText one;
    one.column(0, "70");
    EXPECT_EQ(TableLayout::colourColumn(*one.board().m_CFieldCell[0]).dimmed, std::vector<bool>{false});
}

TEST(TableLayoutTest, ToggledColumnSwitchesGreySpacingKeepingColours)
{
    BoardText t;
    t.column(2, "-K0 -Q0 -J0 -T0 -90 83 71 62 51 42");
    PosInfo& board = t.board();
    BoardLook look;
    // The pass must come first, since it stores the colours that the relayout below has to keep.
    ASSERT_EQ(TableLayout::layoutPass(board, look).size(), 1u);
    const std::vector<bool> colours = look.column(2);

    auto gapsAfterTap = [&] {
        CardRowInfo& column = *board.m_CFieldCell[2];
        column.m_bUnsortShort = !column.m_bUnsortShort;
        ColumnLayout layout = TableLayout::relayoutColumn(board, look, 2);
        EXPECT_EQ(layout.dimmed, colours);
        // The first five gaps belong to face-down cards and do not react to the toggle. The other
        // four follow the dimmed cards 8, 7, 6 and 5.
        return std::vector<float>(layout.gaps.begin() + 5, layout.gaps.end());
    };
    EXPECT_EQ(gapsAfterTap(), std::vector<float>(4, 11.3125f));
    EXPECT_EQ(gapsAfterTap(), std::vector<float>(4, 22.625f));
    EXPECT_EQ(board.m_CFieldCell[2]->m_nLayoutCount, 10);
}

TEST(TableLayoutTest, LayoutPassOnlyTouchesColumnsWhoseCountChanged)
{
    BoardText t;
    t.column(0, "-K0 50").column(1, "60");
    PosInfo& board = t.board();
    BoardLook look;
    auto first = TableLayout::layoutPass(board, look);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].column, 0);
    EXPECT_EQ(first[1].column, 1);
    // Both columns stored their count in the first pass, so nothing is due.
    EXPECT_TRUE(TableLayout::layoutPass(board, look).empty());

    // Same count, different cards: the column keeps its old colours until its count changes.
    board.m_CFieldCell[1]->m_aCardInfo[0]->m_bOpen = false;
    EXPECT_TRUE(TableLayout::layoutPass(board, look).empty());
    board.m_CFieldCell[1]->removeCardInfo(board.m_CFieldCell[1]->getCardInfo(0));
    EXPECT_TRUE(TableLayout::layoutPass(board, look).empty()); // empty: counted, nothing to place
    // The new count is stored even though the pass returned no layout for the column.
    EXPECT_EQ(board.m_CFieldCell[1]->m_nLayoutCount, 0);
}

TEST(TableLayoutTest, PointsOfPilesCellsAndTheEmptyPosition)
{
    BoardText t;
    const PosInfo& board = t.board();
    auto at = [&](const TableLayout& layout, _posData kind, int x, int y) {
        auto pos = PosData::createWithPosData(kind, x, y);
        // Passing no sprite lookup is fine for these kinds, because their places do not depend on
        // another card.
        return layout.imgPos(pos.get(), board, nullptr);
    };
    TableLayout right(1), left(0);
    // Piles step 25 to the left from 450 and cells 25 to the right from 30, so pile 4 is at 350
    // and cell 7 at 205. The card's index makes no difference. With setting 0 the two groups
    // change sides.
    EXPECT_EQ(at(right, ePosData_Deck, 0, 0), engine::Vec2(450, 80));
    EXPECT_EQ(at(right, ePosData_Deck, 4, 9), engine::Vec2(350, 80));
    EXPECT_EQ(at(right, ePosData_Home, 0, 0), engine::Vec2(30, 80));
    EXPECT_EQ(at(right, ePosData_Home, 7, 12), engine::Vec2(205, 80));
    EXPECT_EQ(at(left, ePosData_Deck, 0, 0), engine::Vec2(30, 80));
    EXPECT_EQ(at(left, ePosData_Home, 0, 0), engine::Vec2(450, 80));
    EXPECT_EQ(right.imgPos(nullptr, board, nullptr), engine::Vec2(240, 120));
    EXPECT_EQ(at(right, ePosData_None, -1, -1), engine::Vec2(240, 120));
    EXPECT_EQ(at(right, static_cast<_posData>(5), 0, 0), engine::Vec2(0, 0));

    EXPECT_EQ(right.basePoint(0), engine::Vec2(24, 640));
    // Columns are 48 apart: 24 + 9 * 48 = 456.
    EXPECT_EQ(right.basePoint(9), engine::Vec2(456, 640));
}

TEST(TableLayoutTest, ColumnPlacesHangOffTheCardBelow)
{
    BoardText t;
    t.column(3, "-K0 -Q0 71 62");
    const PosInfo& board = t.board();
    const int seven = board.m_CFieldCell[3]->getCardInfo(2)->m_nIdxNumber;
    TableLayout layout;
    // Only the 7 has a real sprite place. Any other card answers (-1, -1), so asking for the wrong
    // one would show in the result.
    auto sprite = [&](int idx) { return idx == seven ? engine::Vec2(100, 500) : engine::Vec2(-1, -1); };
    auto at = [&](int y) {
        auto pos = PosData::createWithPosData(ePosData_Field, 3, y);
        return layout.imgPos(pos.get(), board, sprite);
    };
    const engine::Vec2 base = layout.basePoint(3);
    EXPECT_EQ(at(0), base);
    // Two face-down gaps of 8 make 16.
    EXPECT_EQ(at(2), base + engine::Vec2(0, -16)); // under a face-down card: packed from the base point
    EXPECT_EQ(at(3), engine::Vec2(100, 474));      // under a face-up card: 26 below its sprite

    auto empty = PosData::createWithPosData(ePosData_Field, 4, 5);
    // Index 5 is asked for, but a column without cards answers with its base point.
    EXPECT_EQ(layout.imgPos(empty.get(), board, sprite), layout.basePoint(4));

    // With no card below, the offset counts from the base point: 2 * 26 = 52. In column 3 the
    // first card hangs 26 below the sprite of the 7 and offset 1 adds 26 more, so 500 - 52 = 448.
    EXPECT_EQ(layout.fieldTravelPoint(board, 4, 0, 2, sprite), layout.basePoint(4) + engine::Vec2(0, -52));
    EXPECT_EQ(layout.fieldTravelPoint(board, 3, 3, 1, sprite), engine::Vec2(100, 448));
}

TEST(TableLayoutTest, FreshLookMatchesTheLayoutPass)
{
    BoardText t;
    t.column(0, "-K0 80 91 52 42").column(5, "Q3 J3 T3");
    BoardLook passed;
    TableLayout::layoutPass(t.board(), passed);
    // The pass has already stored the counts on this board, so fromBoard must work out every
    // column regardless of them.
    BoardLook fresh = BoardLook::fromBoard(t.board());
    for (int i = 0; i < PosInfo::kFieldCount; ++i)
        EXPECT_EQ(fresh.column(i), passed.column(i)) << i;
    EXPECT_TRUE(fresh.isDimmed(0, 1));
    // An index or column outside the board counts as not dimmed, so callers need no range check of
    // their own.
    EXPECT_FALSE(fresh.isDimmed(0, 99));
    EXPECT_FALSE(fresh.isDimmed(42, 0));
}

} // namespace
