/*
 * Works out where columns, stock piles and completed runs stand and how a column's cards are
 * spaced and tinted, without touching a sprite. A table is either portrait, answering from fixed
 * formulas, or wide, answering from measures that forSurface computes once and stores; the place
 * methods branch on m_wide. For spacing, layoutPass picks the columns whose count changed and
 * colourColumn turns their cards into codes, dim flags and portrait gaps. On a wide table fitGaps
 * works out its own gaps from those codes, and positions adds gaps up into points.
 */
#include "rules/TableLayout.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>

// Leaves m_wide false and m_columnX empty, so a table built directly answers with the portrait
// formulas; only forSurface fills in the wide measures.
TableLayout::TableLayout(int homeCellSide, float width, float height, float cardWidth)
    : m_homeCellSide(homeCellSide), m_width(width), m_height(height), m_cardWidth(cardWidth)
{
}

namespace {
// The wide table's measures, in design units or shares of a card's size.
constexpr float kBarHeight = 50;       // the top bar's picture
constexpr float kMargin = 8;           // between the bar, the cards and the table's edges
constexpr float kButtonWidth = 48;     // the hint and undo buttons' pictures
constexpr float kButtonHeight = 40;
constexpr float kLeastGap = 0.12f;     // between columns, of a card's width
constexpr float kMostGap = 0.5f;
constexpr float kPad = 0.15f;          // around the piles beside the columns, of a card's width
constexpr float kHomeStepBeside = 0.2f;  // completed runs fanned down, of a card's height
constexpr float kDeckStepBeside = 0.12f; // stock piles fanned up
constexpr float kPileStepBelow = 0.25f;  // both fanned across in the row below, of a card's width
// Nominal gaps by spacing code, of a card's height; the room left may close them up.
constexpr float kBackGap = 0.10f, kShortGap = 0.17f, kLongGap = 0.30f, kRunGap = 0.30f;

// The height a column of the long count takes at its least gaps, in card heights.
constexpr float longColumnHeights()
{
    // 28 cards have 27 gaps, here 5 of face-down and 22 of face-up cards: 1 + 5 * 0.05 + 22 *
    // 0.245 = 6.64 card heights, the 1 being the last card, shown whole.
    return 1 + 5 * TableLayout::kBackShare + float(TableLayout::kLongColumn - 6) * TableLayout::kLabelShare;
}
} // namespace

// Finds the largest card width for each of the two pile arrangements, keeps the arrangement with
// the larger cards and derives every other measure from that width.
TableLayout TableLayout::forSurface(int homeCellSide, const engine::Rect& shown, engine::Size card)
{
    TableLayout portrait(homeCellSide, kDesignWidth, kDesignHeight, card.width);
    // The half unit absorbs rounding, so a surface of the design width counts as portrait. A card
    // without a size also ends here, before its width is used as a divisor.
    if (card.width <= 0 || card.height <= 0 || shown.size.width <= kDesignWidth + 0.5f)
        return portrait;
    const float aspect = card.height / card.width;
    const float vw = shown.size.width;
    const float top = kDesignHeight - kBarHeight - kMargin; // a column's first card's top edge
    // Beside: the columns reach down to the table's edge, the piles stand in a card-wide lane each side.
    const float besideHeight = (top - kMargin) / longColumnHeights();
    // Ten cards, nine gaps, two lanes of 1.3 and a gap to each lane come to 13.92 card widths. The
    // smaller of the height and width limits decides.
    const float besideWidth = vw / (10 + 9 * kLeastGap + 2 * (1 + 2 * kPad) + 2 * kLeastGap);
    const float beside = std::min(besideHeight / aspect, besideWidth);
    // Below: the piles and the buttons in a row under the columns, which then have a card's height less.
    const float belowHeight = (top - 3 * kMargin) / (longColumnHeights() + 1);
    // Without lanes the row needs ten cards and eleven gaps, 11.32 card widths.
    const float belowWidth = vw / (10 + 11 * kLeastGap);
    const float below = std::min(belowHeight / aspect, belowWidth);
    // Rounding goes down so that the card still fits: 61.9 becomes 61.75.
    const float cw = std::floor(std::max(beside, below) * 4) / 4; // quarter units: steady pixel sizes
    if (cw <= card.width)
        return portrait;

    TableLayout t(homeCellSide, shown.size.width, kDesignHeight, cw);
    t.m_wide = true;
    t.m_beside = beside >= below;
    t.m_scale = cw / card.width;
    t.m_cardHeight = cw * aspect;
    t.m_shown = shown;
    t.m_barY = kDesignHeight - kBarHeight / 2;
    const float ch = t.m_cardHeight;
    t.m_columnTop = top - ch / 2;
    const float left = shown.minX(), right = shown.maxX();
    if (t.m_beside) {
        const float lane = cw * (1 + 2 * kPad);
        // The cap keeps columns from drifting apart on a very wide surface; what it leaves over is
        // split evenly outside the lanes through x0.
        float gap = std::min((vw - 2 * lane - 10 * cw) / 11, kMostGap * cw);
        const float used = 2 * lane + 10 * cw + 11 * gap;
        const float x0 = left + (vw - used) / 2;
        for (int i = 0; i < 10; ++i)
            t.m_columnX.push_back(x0 + lane + gap + cw / 2 + float(i) * (cw + gap));
        t.m_floor = kMargin;
        const float leftLane = x0 + lane / 2, rightLane = x0 + used - lane / 2;
        t.m_hintButton = {leftLane, kMargin + kButtonHeight / 2};
        t.m_undoButton = {rightLane, kMargin + kButtonHeight / 2};
        t.m_homeFirst = {leftLane, t.m_columnTop};
        t.m_homeStep = {0, -kHomeStepBeside * ch};
        // The first pile's bottom edge lies one margin above the button in the same lane, and
        // further piles fan upward, away from it.
        t.m_deckFirst = {rightLane, 2 * kMargin + kButtonHeight + ch / 2};
        t.m_deckStep = {0, kDeckStepBeside * ch};
    } else {
        const float gap = (vw - 10 * cw) / 11;
        for (int i = 0; i < 10; ++i)
            t.m_columnX.push_back(left + gap + cw / 2 + float(i) * (cw + gap));
        const float row = kMargin + ch / 2;
        // The pile row ends at kMargin + ch; one more margin keeps the columns clear of it.
        t.m_floor = 2 * kMargin + ch;
        t.m_hintButton = {left + kMargin + kButtonWidth / 2, kMargin + kButtonHeight / 2};
        t.m_undoButton = {right - kMargin - kButtonWidth / 2, kMargin + kButtonHeight / 2};
        t.m_homeFirst = {left + 2 * kMargin + kButtonWidth + cw / 2, row};
        t.m_homeStep = {kPileStepBelow * cw, 0};
        // Stock and runs start at opposite ends and fan towards each other, hence the negative
        // deck step.
        t.m_deckFirst = {right - 2 * kMargin - kButtonWidth - cw / 2, row};
        t.m_deckStep = {-kPileStepBelow * cw, 0};
    }
    return t;
}

// With a card height of 100 and room for 500, 10 face-down gaps (100) and 14 run gaps (420)
// overrun by 20, so the face-down gaps shrink from 10 to 8. With 5 face-down and 20 run gaps (50 +
// 600), the face-down ones drop to 5 and the run gaps scale by 475 / 600, from 30 to 23.75.
std::vector<float> TableLayout::fitGaps(const ColumnLayout& column) const
{
    if (!m_wide)
        return column.gaps;
    std::vector<float> gaps;
    float backs = 0, faces = 0;
    for (int code : column.codes) {
        float share = 0;
        switch (code) {
        case CARDSORT_BACK: share = kBackGap; break;
        case CARDSORT_UNSORT_SHORT: share = kShortGap; break;
        case CARDSORT_UNSORT_LONG: share = kLongGap; break;
        default: share = kRunGap; break;
        }
        gaps.push_back(share * m_cardHeight);
        (code == CARDSORT_BACK ? backs : faces) += gaps.back();
    }
    // The sum of gaps is the distance between the first and last card's centres, so half a card is
    // taken off at the bottom.
    const float room = std::max(0.0f, m_columnTop - m_cardHeight / 2 - m_floor);
    if (backs + faces <= room)
        return gaps;
    // Face-down cards close up first, to a sliver each; then every face-up gap alike.
    const float leastBack = kBackShare * m_cardHeight;
    float backGap = -1, faceScale = 1;
    // Recovers the number of face-down gaps from their sum, as each added the same amount.
    const float nBacks = backs / (kBackGap * m_cardHeight);
    if (faces + nBacks * leastBack <= room) {
        backGap = nBacks > 0 ? (room - faces) / nBacks : 0;
    } else {
        backGap = leastBack;
        faceScale = faces > 0 ? std::max(0.0f, room - nBacks * leastBack) / faces : 0;
    }
    for (size_t j = 0; j < gaps.size(); ++j)
        gaps[j] = column.codes[j] == CARDSORT_BACK ? backGap : gaps[j] * faceScale;
    return gaps;
}

engine::Vec2 TableLayout::basePoint(int column) const
{
    // Clamped because the column indexes m_columnX; the portrait formula below takes the number as
    // it comes.
    if (m_wide)
        return {m_columnX[static_cast<size_t>(std::clamp(column, 0, 9))], m_columnTop};
    return {m_width / 2 + (static_cast<float>(column) - 4.5f) * m_cardWidth, m_height - 102 - 58};
}

engine::Vec2 TableLayout::deckPoint(int pile) const
{
    if (m_wide)
        return mirrored(m_deckFirst + m_deckStep * static_cast<float>(pile));
    // Pile 2 lies 80 units in from its side. homePoint uses the same insets from the opposite
    // side.
    float inset = 25.0f * static_cast<float>(pile) + 30;
    return {m_homeCellSide == 1 ? m_width - inset : inset, static_cast<float>(0.1 * m_height)};
}

engine::Vec2 TableLayout::homePoint(int cell) const
{
    if (m_wide)
        return mirrored(m_homeFirst + m_homeStep * static_cast<float>(cell));
    float inset = 25.0f * static_cast<float>(cell) + 30;
    return {m_homeCellSide == 1 ? inset : m_width - inset, static_cast<float>(0.1 * m_height)};
}

// Reflects x about the middle of the shown area. Only pile places pass through here, so the
// buttons keep their lanes whatever the side setting.
engine::Vec2 TableLayout::mirrored(engine::Vec2 p) const
{
    // The completed runs stand left and the stock right; the other side setting swaps them.
    return m_homeCellSide == 1 ? p : engine::Vec2(m_shown.minX() + m_shown.maxX() - p.x, p.y);
}

engine::Vec2 TableLayout::emptyPoint() const
{
    if (m_wide)
        return {m_shown.midX(), static_cast<float>(0.15 * m_height)};
    return {m_width / 2, static_cast<float>(0.15 * m_height)};
}

engine::Vec2 TableLayout::imgPos(const PosData* pos, const PosInfo& board, const SpritePoint& spritePos) const
{
    if (!pos || pos->m_tPosKind == ePosData_None)
        return emptyPoint();
    switch (pos->m_tPosKind) {
    case ePosData_Deck:
        return deckPoint(pos->m_nPosX);
    case ePosData_Home:
        return homePoint(pos->m_nPosX);
    case ePosData_Field: {
        if (pos->m_nPosX < 0 || pos->m_nPosX >= PosInfo::kFieldCount) {
            engine::logf("imgPos: no column %d ", pos->m_nPosX);
            return {0, 0};
        }
        // The column's own place serves the first card, and stays the base when the card below is
        // face down, absent or has no sprite lookup; each index then adds 8 units, scaled.
        engine::Vec2 base = basePoint(pos->m_nPosX);
        const CardRowInfo* row = board.m_CFieldCell[static_cast<size_t>(pos->m_nPosX)].get();
        if (pos->m_nPosY <= 0 || !row || row->count() == 0)
            return base;
        const CardInfo* below = row->getCardInfo(pos->m_nPosY - 1);
        if (below && below->m_bOpen && spritePos)
            return spritePos(below->m_nIdxNumber) + engine::Vec2(0, -kTravelStep);
        return base + engine::Vec2(0, -8.0f * m_scale * static_cast<float>(pos->m_nPosY));
    }
    default:
        return {0, 0};
    }
}

// With startY 5 and offset 2 the anchor is the sprite of card 4, so the target lies 3 steps under
// it, 78 units at scale 1. With startY 0 the anchor is the column's place, which offset 0 occupies
// itself. If no card is found the column's place stays the anchor.
engine::Vec2 TableLayout::fieldTravelPoint(const PosInfo& board, int column, int startY, int offset,
                                           const SpritePoint& spritePos) const
{
    engine::Vec2 anchor = basePoint(column);
    int steps = offset;
    if (startY != 0) {
        const CardRowInfo* row = (column >= 0 && column < PosInfo::kFieldCount)
                                     ? board.m_CFieldCell[static_cast<size_t>(column)].get()
                                     : nullptr;
        const CardInfo* below = row ? row->getCardInfo(startY - 1) : nullptr;
        if (below && spritePos)
            anchor = spritePos(below->m_nIdxNumber);
        else
            engine::logf("fieldTravelPoint: no card under column %d index %d ", column, startY);
        steps = offset + 1;
    }
    return anchor + engine::Vec2(0, -travelStep() * static_cast<float>(steps));
}

// Gaps shrink linearly as the column grows past 8 cards, or 15 for a run: a run gap is 26 at 15
// cards and 18 at 30. The short code halves the long one, giving 12 at 8 cards.
float TableLayout::spacing(int code, int n)
{
    float count = static_cast<float>(n);
    switch (code) {
    case CARDSORT_BACK:
        return std::min(8.0f, 8.0f - (count - 8) * 0.27272728f);
    case CARDSORT_UNSORT_SHORT:
        return std::min(24.0f, (24.0f - (count - 8) * 0.6875f) * 0.5f);
    case CARDSORT_UNSORT_LONG:
        return std::min(24.0f, 24.0f - (count - 8) * 0.6875f);
    case CARDSORT_RUN:
        return std::min(26.0f, 26.0f - (count - 15) * 0.53333336f);
    default:
        return 0;
    }
}

namespace {

void fillGaps(ColumnLayout& layout, int n)
{
    layout.gaps.clear();
    for (int code : layout.codes)
        layout.gaps.push_back(TableLayout::spacing(code, n));
}

} // namespace

// Walks from the top card down while the run holds. For 9♥ 5♠ 4♠ 3♠, all face up and with
// isNextCard_Color accepting the spade pairs, the upper two gaps are run gaps, the lowest is
// unsorted, and only 9♥ is dimmed.
ColumnLayout TableLayout::colourColumn(const CardRowInfo& row)
{
    ColumnLayout layout;
    int n = row.count();
    if (n == 0)
        return layout;
    layout.codes.assign(static_cast<size_t>(n - 1), CARDSORT_BACK);
    layout.dimmed.assign(static_cast<size_t>(n), false);
    bool run = true;
    for (int j = n - 2; j >= 0; --j) {
        const CardInfo* lower = row.getCardInfo(j);
        const CardInfo* upper = row.getCardInfo(j + 1);
        size_t up = static_cast<size_t>(j + 1);
        if (!lower->m_bOpen) {
            layout.codes[static_cast<size_t>(j)] = CARDSORT_BACK;
            layout.dimmed[up] = upper->m_bOpen && !run;
            continue;
        }
        // Set before this gap is judged: the upper card belongs to the run even when the run
        // breaks right below it.
        layout.dimmed[up] = !run && upper->m_bOpen;
        if (run && lower->isNextCard_Color(upper)) {
            layout.codes[static_cast<size_t>(j)] = CARDSORT_RUN;
        } else {
            layout.codes[static_cast<size_t>(j)] = row.m_bUnsortShort ? CARDSORT_UNSORT_SHORT : CARDSORT_UNSORT_LONG;
            // Once broken the run stays broken, so matching pairs further down still get an
            // unsorted gap.
            run = false;
        }
    }
    layout.dimmed[0] = !run && row.getCardInfo(0)->m_bOpen;
    fillGaps(layout, n);
    return layout;
}

std::vector<ColumnLayout> TableLayout::layoutPass(PosInfo& board, BoardLook& look)
{
    std::vector<ColumnLayout> out;
    for (int i = 0; i < PosInfo::kFieldCount; ++i) {
        CardRowInfo* row = board.m_CFieldCell[static_cast<size_t>(i)].get();
        if (!row || row->count() == row->m_nLayoutCount)
            continue;
        // Stored for an emptied column too; otherwise a column refilled to its former count would
        // look unchanged and be skipped.
        row->m_nLayoutCount = row->count();
        if (row->count() == 0)
            continue;
        ColumnLayout layout = colourColumn(*row);
        layout.column = i;
        look.setColumn(i, layout.dimmed);
        out.push_back(std::move(layout));
    }
    return out;
}

ColumnLayout TableLayout::relayoutColumn(const PosInfo& board, const BoardLook& look, int column)
{
    ColumnLayout layout;
    layout.column = column;
    if (column < 0 || column >= PosInfo::kFieldCount)
        return layout;
    const CardRowInfo* row = board.m_CFieldCell[static_cast<size_t>(column)].get();
    int n = row ? row->count() : 0;
    for (int j = 0; j < n; ++j)
        layout.dimmed.push_back(look.isDimmed(column, j));
    // The codes can be read back from the tint because colourColumn dims a face-up card below the
    // top exactly when the gap above it is not a run gap.
    for (int j = 0; j + 1 < n; ++j) {
        const CardInfo* card = row->getCardInfo(j);
        int code = CARDSORT_RUN;
        if (!card->m_bOpen)
            code = CARDSORT_BACK;
        else if (look.isDimmed(column, j))
            code = row->m_bUnsortShort ? CARDSORT_UNSORT_SHORT : CARDSORT_UNSORT_LONG;
        layout.codes.push_back(code);
    }
    fillGaps(layout, n);
    return layout;
}

// Gives one point more than there are gaps, so a single card with no gaps still gets its place.
std::vector<engine::Vec2> TableLayout::positions(engine::Vec2 card0, const std::vector<float>& gaps)
{
    std::vector<engine::Vec2> out{card0};
    for (float gap : gaps)
        out.push_back(out.back() + engine::Vec2(0, -gap));
    return out;
}
