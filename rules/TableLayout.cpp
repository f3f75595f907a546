/*
 * Computes where cards sit on the table and how far apart the cards of a column lie. The point
 * functions turn a position into coordinates, and cards further up a column's order get smaller y
 * values. The column functions give each gap a code and each card a dimmed flag, then spacing
 * turns the codes into distances, which positions adds up from the bottom card. layoutPass stores
 * the dimming in BoardLook, and relayoutColumn reads it back from there.
 */
#include "rules/TableLayout.h"

#include "engine/Log.h"

#include <algorithm>

TableLayout::TableLayout(int homeCellSide, float width, float height, float cardWidth)
    : m_homeCellSide(homeCellSide), m_width(width), m_height(height), m_cardWidth(cardWidth)
{
}

engine::Vec2 TableLayout::basePoint(int column) const
{
    // 4.5 is the middle of columns 0 to 9: with a card width of 60, columns 4 and 5 lie 30 to the
    // left and right of the centre.
    return {m_width / 2 + (static_cast<float>(column) - 4.5f) * m_cardWidth, m_height - 102 - 58};
}

engine::Vec2 TableLayout::deckPoint(int pile) const
{
    float inset = 25.0f * static_cast<float>(pile) + 30;
    // Stock and completed cells mirror each other. With m_homeCellSide 1 the stock is on the
    // right, and pile 2 lies 25 x 2 + 30 = 80 from that edge.
    return {m_homeCellSide == 1 ? m_width - inset : inset, static_cast<float>(0.1 * m_height)};
}

engine::Vec2 TableLayout::homePoint(int cell) const
{
    float inset = 25.0f * static_cast<float>(cell) + 30;
    return {m_homeCellSide == 1 ? inset : m_width - inset, static_cast<float>(0.1 * m_height)};
}

engine::Vec2 TableLayout::emptyPoint() const
{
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
        engine::Vec2 base = basePoint(pos->m_nPosX);
        const CardRowInfo* row = board.m_CFieldCell[static_cast<size_t>(pos->m_nPosX)].get();
        // Index 0 has no card beneath it and an empty column has none to measure from, so both use
        // the base point.
        if (pos->m_nPosY <= 0 || !row || row->count() == 0)
            return base;
        const CardInfo* below = row->getCardInfo(pos->m_nPosY - 1);
        // The gaps between face-up cards vary, so the place is measured from the sprite of the
        // card below. Otherwise a fixed step of 8 per index applies: index 3 lies 24 below the
        // base.
        if (below && below->m_bOpen && spritePos)
            return spritePos(below->m_nIdxNumber) + engine::Vec2(0, -kTravelStep);
        return base + engine::Vec2(0, -8.0f * static_cast<float>(pos->m_nPosY));
    }
    default:
        return {0, 0};
    }
}

engine::Vec2 TableLayout::fieldTravelPoint(const PosInfo& board, int column, int startY, int offset,
                                           const SpritePoint& spritePos) const
{
    engine::Vec2 anchor = basePoint(column);
    int steps = offset;
    // At startY 0 the base point is itself the first card's place, so offset is used as it is.
    // Above that the anchor is the card under the group, which costs one more step: offset 2 gives
    // 3 steps. If that card can't be located, the base point stays the anchor.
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
    return anchor + engine::Vec2(0, -kTravelStep * static_cast<float>(steps));
}

float TableLayout::spacing(int code, int n)
{
    // Gaps shrink as the column grows, and min caps them for small columns. With 24 cards a long
    // unsorted gap is 24 - 16 x 0.6875 = 13 and a short one half of that, 6.5; with 30 cards a run
    // gap is about 18.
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

ColumnLayout TableLayout::colourColumn(const CardRowInfo& row)
{
    ColumnLayout layout;
    int n = row.count();
    if (n == 0)
        return layout;
    // n cards have n - 1 gaps, and the return above keeps n - 1 from going below 0.
    layout.codes.assign(static_cast<size_t>(n - 1), CARDSORT_BACK);
    layout.dimmed.assign(static_cast<size_t>(n), false);
    bool run = true;
    // Walks down from the top card. Once a pair breaks the sequence, run stays false, so a
    // matching pair deeper in the column still counts as unsorted. With 9, 5, 4 of one suit face
    // up, 5-4 is a run gap, 9-5 breaks the run and only the 9 is dimmed.
    for (int j = n - 2; j >= 0; --j) {
        const CardInfo* lower = row.getCardInfo(j);
        const CardInfo* upper = row.getCardInfo(j + 1);
        size_t up = static_cast<size_t>(j + 1);
        if (!lower->m_bOpen) {
            layout.codes[static_cast<size_t>(j)] = CARDSORT_BACK;
            layout.dimmed[up] = upper->m_bOpen && !run;
            continue;
        }
        // Must use run as it stands before this pair is judged, because card j + 1 still belongs
        // to the run when only the pair below it fails.
        layout.dimmed[up] = !run && upper->m_bOpen;
        if (run && lower->isNextCard_Color(upper)) {
            layout.codes[static_cast<size_t>(j)] = CARDSORT_RUN;
        } else {
            layout.codes[static_cast<size_t>(j)] = row.m_bUnsortShort ? CARDSORT_UNSORT_SHORT : CARDSORT_UNSORT_LONG;
            run = false;
        }
    }
    // The loop sets the flag of the upper card in each pair, so the bottom card is left for this
    // line. A lone card keeps run true and is not dimmed.
    layout.dimmed[0] = !run && row.getCardInfo(0)->m_bOpen;
    fillGaps(layout, n);
    return layout;
}

std::vector<ColumnLayout> TableLayout::layoutPass(PosInfo& board, BoardLook& look)
{
    std::vector<ColumnLayout> out;
    for (int i = 0; i < PosInfo::kFieldCount; ++i) {
        CardRowInfo* row = board.m_CFieldCell[static_cast<size_t>(i)].get();
        // A column is redone only when its count differs from the one stored at its last layout. A
        // change that leaves the count alone, such as a card turning over, is not noticed unless
        // m_nLayoutCount is altered as well.
        if (!row || row->count() == row->m_nLayoutCount)
            continue;
        // Stored before the empty check, so an emptied column remembers 0 and is laid out again
        // once it receives a card.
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
    // Codes come from the stored dimming instead of a new comparison of cards. This matches
    // colourColumn, where a face-up card below the top is dimmed exactly when the gap above it is
    // unsorted.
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

std::vector<engine::Vec2> TableLayout::positions(engine::Vec2 card0, const std::vector<float>& gaps)
{
    // The result has one point more than there are gaps: a card0 at y 500 with gaps 8 and 26 gives
    // 500, 492 and 466.
    std::vector<engine::Vec2> out{card0};
    for (float gap : gaps)
        out.push_back(out.back() + engine::Vec2(0, -gap));
    return out;
}
