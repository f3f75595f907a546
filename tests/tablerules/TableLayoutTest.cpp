/*
 * Checks where the table puts things: the gaps inside a column, the dimming of open cards, the
 * points of piles and home cells, and the larger layout for wide surfaces. Colouring a column
 * yields a code and a gap for each pair of neighbours and a dimmed flag for each card; positions
 * then turns the gaps into points running down from the base point. A layout pass stores the flags
 * in a BoardLook and skips columns whose card count has not changed, so the order of passes and
 * board changes matters in these tests.
 */
#include "BoardText.h"

#include "rules/TableLayout.h"

#include <gtest/gtest.h>

using namespace tablerules;

namespace {

// n is the number of cards in the column; the other fields are the distances expected for the four
// spacing codes.
struct SpacingCase {
    int n;
    float back, shortGap, longGap, run;
};

TEST(TableLayoutTest, SpacingFollowsTheColumnLength)
{
    // Over these rows the face-down gap falls by 3/11 for each card beyond eight: 8 at 8 cards, 8
    // - 22 * 3/11 = 2 at 30, and just below zero at 38. The long gap is twice the short one in
    // each row. The run gap is still 26 at ten cards and shrinks later.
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
    // Eight cards have seven gaps, and each gap takes the code of the card it follows. The gap
    // between the last face-down card and the 7 is therefore still a face-down one.
    EXPECT_EQ(layout.codes, (std::vector<int>{0, 0, 0, 0, 0, 3, 3}));
    EXPECT_EQ(layout.gaps, (std::vector<float>{8, 8, 8, 8, 8, 26, 26}));
    EXPECT_EQ(layout.dimmed, std::vector<bool>(8, false));

    auto points = TableLayout::positions({24, 640}, layout.gaps);
    ASSERT_EQ(points.size(), 8u);
    // Five face-down gaps of 8 bring the 7 from 640 to 600; two run gaps of 26 then bring the 5 to
    // 548.
    EXPECT_EQ(points[5], engine::Vec2(24, 600));
    EXPECT_EQ(points[7], engine::Vec2(24, 548));
}

TEST(TableLayoutTest, FaceUpCardsOutsideTheRunAreDimmed)
{
    BoardText t;
    // The 8 and the 9 lie face up outside the top run 5-4 of suit 2.
    t.column(0, "-K0 -Q0 80 91 52 42");
    ColumnLayout layout = TableLayout::colourColumn(*t.board().m_CFieldCell[0]);
    // The gap after the 9 counts as unsorted although a run card follows it, since the card above
    // the gap decides. Only the gap between the 5 and the 4 is a run gap.
    EXPECT_EQ(layout.codes, (std::vector<int>{0, 0, CARDSORT_UNSORT_LONG, CARDSORT_UNSORT_LONG, CARDSORT_RUN}));
    EXPECT_EQ(layout.dimmed, (std::vector<bool>{false, false, true, true, false, false}));

    // The flag belongs to the column and changes the code of the gaps after dimmed cards from long
    // to short.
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
    // This pass has to come first: it fills the look with the colours that the later relayouts
    // must keep.
    ASSERT_EQ(TableLayout::layoutPass(board, look).size(), 1u);
    const std::vector<bool> colours = look.column(2);

    auto gapsAfterTap = [&] {
        CardRowInfo& column = *board.m_CFieldCell[2];
        column.m_bUnsortShort = !column.m_bUnsortShort;
        ColumnLayout layout = TableLayout::relayoutColumn(board, look, 2);
        EXPECT_EQ(layout.dimmed, colours);
        // Ten cards have nine gaps. The first five follow face-down cards, so the remaining four
        // are the grey ones that the toggle switches between 11.3125 and 22.625.
        return std::vector<float>(layout.gaps.begin() + 5, layout.gaps.end());
    };
    EXPECT_EQ(gapsAfterTap(), std::vector<float>(4, 11.3125f));
    EXPECT_EQ(gapsAfterTap(), std::vector<float>(4, 22.625f));
    // The toggle leaves the recorded count at 10, so the next layout pass would not take the
    // column for a changed one.
    EXPECT_EQ(board.m_CFieldCell[2]->m_nLayoutCount, 10);
}

TEST(TableLayoutTest, LayoutPassOnlyTouchesColumnsWhoseCountChanged)
{
    BoardText t;
    t.column(0, "-K0 50").column(1, "60");
    PosInfo& board = t.board();
    BoardLook look;
    auto first = TableLayout::layoutPass(board, look);
    // Only the two columns that hold cards are reported; the empty ones yield no entry.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].column, 0);
    EXPECT_EQ(first[1].column, 1);
    EXPECT_TRUE(TableLayout::layoutPass(board, look).empty());

    // Same count, different cards: the column keeps its old colours until its count changes.
    board.m_CFieldCell[1]->m_aCardInfo[0]->m_bOpen = false;
    EXPECT_TRUE(TableLayout::layoutPass(board, look).empty());
    board.m_CFieldCell[1]->removeCardInfo(board.m_CFieldCell[1]->getCardInfo(0));
    EXPECT_TRUE(TableLayout::layoutPass(board, look).empty()); // empty: counted, nothing to place
    // The count has to drop to 0 even though nothing was placed. Had it stayed at 1, a single card
    // arriving later would match it and the pass would skip the column.
    EXPECT_EQ(board.m_CFieldCell[1]->m_nLayoutCount, 0);
}

TEST(TableLayoutTest, PointsOfPilesCellsAndTheEmptyPosition)
{
    BoardText t;
    const PosInfo& board = t.board();
    auto at = [&](const TableLayout& layout, _posData kind, int x, int y) {
        auto pos = PosData::createWithPosData(kind, x, y);
        // No sprite lookup is passed, because the points asked for here do not depend on where
        // another card lies.
        return layout.imgPos(pos.get(), board, nullptr);
    };
    TableLayout right(1), left(0);
    EXPECT_EQ(at(right, ePosData_Deck, 0, 0), engine::Vec2(450, 80));
    // Piles step 25 towards the middle, 450 - 4 * 25 = 350, and the home cells step the other way,
    // 30 + 7 * 25 = 205. The height within a pile does not move the point.
    EXPECT_EQ(at(right, ePosData_Deck, 4, 9), engine::Vec2(350, 80));
    EXPECT_EQ(at(right, ePosData_Home, 0, 0), engine::Vec2(30, 80));
    EXPECT_EQ(at(right, ePosData_Home, 7, 12), engine::Vec2(205, 80));
    EXPECT_EQ(at(left, ePosData_Deck, 0, 0), engine::Vec2(30, 80));
    EXPECT_EQ(at(left, ePosData_Home, 0, 0), engine::Vec2(450, 80));
    // A missing position and ePosData_None share one fallback point, whereas a kind outside the
    // known ones gives the origin.
    EXPECT_EQ(right.imgPos(nullptr, board, nullptr), engine::Vec2(240, 120));
    EXPECT_EQ(at(right, ePosData_None, -1, -1), engine::Vec2(240, 120));
    EXPECT_EQ(at(right, static_cast<_posData>(5), 0, 0), engine::Vec2(0, 0));

    EXPECT_EQ(right.basePoint(0), engine::Vec2(24, 640));
    EXPECT_EQ(right.basePoint(9), engine::Vec2(456, 640));
}

TEST(TableLayoutTest, ColumnPlacesHangOffTheCardBelow)
{
    BoardText t;
    t.column(3, "-K0 -Q0 71 62");
    const PosInfo& board = t.board();
    const int seven = board.m_CFieldCell[3]->getCardInfo(2)->m_nIdxNumber;
    TableLayout layout;
    // Only the 7 has a real sprite place. A lookup of any other card would return (-1, -1) and
    // spoil the expected points.
    auto sprite = [&](int idx) { return idx == seven ? engine::Vec2(100, 500) : engine::Vec2(-1, -1); };
    auto at = [&](int y) {
        auto pos = PosData::createWithPosData(ePosData_Field, 3, y);
        return layout.imgPos(pos.get(), board, sprite);
    };
    const engine::Vec2 base = layout.basePoint(3);
    EXPECT_EQ(at(0), base);
    EXPECT_EQ(at(2), base + engine::Vec2(0, -16)); // under a face-down card: packed from the base point
    EXPECT_EQ(at(3), engine::Vec2(100, 474));      // under a face-up card: 26 below its sprite

    // Height 5 in an empty column has no card to hang from, so the base point is the answer.
    auto empty = PosData::createWithPosData(ePosData_Field, 4, 5);
    EXPECT_EQ(layout.imgPos(empty.get(), board, sprite), layout.basePoint(4));

    // The last two numbers are the run's start height and the card's offset in it. In the empty
    // column, offset 2 lies 2 * 26 = 52 below the base; in column 3 the run starts at 474, under
    // the 7, and offset 1 lies 26 lower at 448.
    EXPECT_EQ(layout.fieldTravelPoint(board, 4, 0, 2, sprite), layout.basePoint(4) + engine::Vec2(0, -52));
    EXPECT_EQ(layout.fieldTravelPoint(board, 3, 3, 1, sprite), engine::Vec2(100, 448));
}

TEST(TableLayoutTest, FreshLookMatchesTheLayoutPass)
{
    BoardText t;
    t.column(0, "-K0 80 91 52 42").column(5, "Q3 J3 T3");
    BoardLook passed;
    TableLayout::layoutPass(t.board(), passed);
    BoardLook fresh = BoardLook::fromBoard(t.board());
    for (int i = 0; i < PosInfo::kFieldCount; ++i)
        EXPECT_EQ(fresh.column(i), passed.column(i)) << i;
    EXPECT_TRUE(fresh.isDimmed(0, 1));
    // A card or column index out of range answers false instead of failing.
    EXPECT_FALSE(fresh.isDimmed(0, 99));
    EXPECT_FALSE(fresh.isDimmed(42, 0));
}

} // namespace

// What a surface shows of design space: its height is the design's, its width as wide as the surface is.
engine::Rect shownBy(int width, int height)
{
    // The shown strip is centred on the 480-wide design, so x goes negative on a wide surface:
    // 1280 by 720 shows about 1422 units, from about -471 to 951.
    const float units = 800.0f * float(width) / float(height);
    return engine::Rect((480 - units) / 2, 0, units, 800);
}

TEST(TableLayoutTest, AWideSurfaceGetsTenEvenlySpacedColumnsOfLargerCardsThatALongColumnFits)
{
    struct Case {
        int width, height;
        bool wide, beside;
    };
    const engine::Size card(48, 66);
    // The cases lie on both sides of each switch: 500 by 800 is slightly broader than the design
    // yet keeps the portrait table, and 800 by 800 is wide but does not put its piles beside the
    // columns.
    for (Case c : {Case{1280, 720, true, true}, Case{1920, 1080, true, true}, Case{2560, 1440, true, true},
                   Case{1000, 400, true, true}, Case{800, 800, true, false}, Case{500, 800, false, false},
                   Case{480, 800, false, false}, Case{1080, 2340, false, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Cross products compare the surface's shape with 480:800 in whole numbers. At 480 by 800
        // both sides are 384000, which counts as portrait and shows just the design area.
        const engine::Rect shown = c.height * 480 >= c.width * 800 ? engine::Rect(0, 0, 480, 800)
                                                                   : shownBy(c.width, c.height);
        const TableLayout layout = TableLayout::forSurface(1, shown, card);
        ASSERT_EQ(layout.isWide(), c.wide);
        if (!c.wide) {
            // The portrait table, to the unit.
            EXPECT_EQ(layout.cardScale(), 1);
            EXPECT_EQ(layout.basePoint(0), engine::Vec2(24, 640));
            EXPECT_EQ(layout.deckPoint(0), TableLayout(1).deckPoint(0));
            continue;
        }
        EXPECT_EQ(layout.pilesBeside(), c.beside);
        const float cw = 48 * layout.cardScale(), ch = 66 * layout.cardScale();
        EXPECT_GT(cw, 48);
        // Ten columns inside the surface, with one gap between each and the next.
        const float gap = layout.basePoint(1).x - layout.basePoint(0).x - cw;
        EXPECT_GE(gap, 0.1f * cw);
        for (int i = 0; i < 10; ++i) {
            EXPECT_NEAR(layout.basePoint(i).x - layout.basePoint(0).x, float(i) * (cw + gap), 0.01f) << i;
            EXPECT_GE(layout.basePoint(i).x - cw / 2, shown.minX());
            EXPECT_LE(layout.basePoint(i).x + cw / 2, shown.maxX());
            EXPECT_LE(layout.basePoint(i).y + ch / 2, layout.barY() - 25); // under the bar
        }
        // The piles and the buttons stand clear of the columns' room and inside the surface.
        const engine::Rect columns(layout.basePoint(0).x - cw / 2, layout.columnFloor(), 10 * cw + 9 * gap,
                                   layout.basePoint(0).y + ch / 2 - layout.columnFloor());
        // Tests a box around a centre point against the whole room of the columns, down to
        // columnFloor, not just the cards lying there. A column grown to its limit therefore
        // cannot cover a pile or button.
        auto clear = [&](engine::Vec2 centre, float w, float h) {
            const engine::Rect box(centre.x - w / 2, centre.y - h / 2, w, h);
            EXPECT_TRUE(box.minX() >= shown.minX() && box.maxX() <= shown.maxX() && box.minY() >= 0);
            EXPECT_FALSE(box.intersectsRect(columns)) << centre.x << "," << centre.y;
        };
        for (int k = 0; k < 8; ++k)
            clear(layout.homePoint(k), cw, ch);
        for (int k = 0; k < 5; ++k)
            clear(layout.deckPoint(k), cw, ch);
        clear(layout.hintButtonPoint(), 48, 40);
        clear(layout.undoButtonPoint(), 48, 40);
        // The other side setting swaps the stock and the completed runs.
        const TableLayout mirrored = TableLayout::forSurface(0, shown, card);
        // Mirroring is about the middle of the shown area: the first home cell lies as far to one
        // side as it did to the other.
        EXPECT_NEAR(mirrored.homePoint(0).x - shown.midX(), shown.midX() - layout.homePoint(0).x, 0.01f);

        // A dealt column keeps its full spacing; a 28-card column with five face-down cards fits the room
        // and still shows every card's corner label.
        ColumnLayout dealt;
        // Only the codes are filled in, because a wide layout works out its gaps from them and the
        // card height; a face-down gap at full spacing is a tenth of that height.
        dealt.codes.assign(5, CARDSORT_BACK);
        const std::vector<float> dealtGaps = layout.fitGaps(dealt);
        EXPECT_NEAR(dealtGaps[0], 0.10f * ch, 0.01f);
        ColumnLayout longColumn;
        longColumn.codes.assign(5, CARDSORT_BACK);
        // 22 codes after the 5 face-down ones make 27 gaps, hence 28 cards, with every third open
        // gap a long one.
        for (int j = 0; j < 22; ++j)
            longColumn.codes.push_back(j % 3 == 0 ? CARDSORT_UNSORT_LONG : CARDSORT_RUN);
        const std::vector<float> gaps = layout.fitGaps(longColumn);
        ASSERT_EQ(gaps.size(), 27u);
        auto points = TableLayout::positions(layout.basePoint(3), gaps);
        // Points are centres, so half a card is taken off to get the lower edge of the last card.
        EXPECT_GE(points.back().y - ch / 2, layout.columnFloor() - 0.01f);
        // Starts at 5 to skip the face-down gaps, which have no label to keep visible and may
        // shrink further.
        for (size_t j = 5; j < gaps.size(); ++j)
            EXPECT_GE(gaps[j], TableLayout::kLabelShare * ch - 0.01f) << j;
    }
}

TEST(TableLayoutTest, ThePortraitTableKeepsItsGapsAndAWideOneClosesUpFaceDownCardsFirst)
{
    ColumnLayout column;
    column.codes = {CARDSORT_BACK, CARDSORT_BACK, CARDSORT_RUN};
    column.gaps = {8, 8, 26};
    // The portrait table hands back the gaps it is given, so they are filled in here along with
    // the codes.
    EXPECT_EQ(TableLayout(1).fitGaps(column), column.gaps);

    const TableLayout wide = TableLayout::forSurface(1, shownBy(1280, 720), engine::Size(48, 66));
    const float ch = 66 * wide.cardScale();
    // Thirty face-down cards and twelve face-up ones: the backs give way, the faces keep their full gaps.
    column.codes.assign(30, CARDSORT_BACK);
    column.codes.insert(column.codes.end(), 12, CARDSORT_UNSORT_LONG);
    const std::vector<float> gaps = wide.fitGaps(column);
    // The face-down gaps fall below their full tenth of a card but stop at kBackShare, while the
    // last open gap stays at its full 0.30.
    EXPECT_LT(gaps[0], 0.10f * ch);
    EXPECT_GE(gaps[0], TableLayout::kBackShare * ch - 0.01f);
    EXPECT_NEAR(gaps.back(), 0.30f * ch, 0.01f);
    // Starts with one card height because gaps run from centre to centre: the upper half of the
    // first card and the lower half of the last are added to their sum.
    float total = ch;
    for (float g : gaps)
        total += g;
    EXPECT_LE(total, wide.basePoint(0).y + ch / 2 - wide.columnFloor() + 0.01f);
}
