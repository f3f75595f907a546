#pragma once
// Where cards lie on the table, in design units (origin bottom left), and the column layout pass that spaces
// and tints the cards of a column once the board has settled. The scene places and tints its sprites from the
// results; nothing here touches a sprite.
#include "engine/DesignSize.h"
#include "engine/Geometry.h"
#include "rules/BoardLook.h"
#include "rules/PosData.h"
#include "rules/PosInfo.h"

#include <functional>
#include <vector>

// Spacing codes between a card and the next card of its column.
enum CardSort {
    CARDSORT_BACK = 0,         // the lower card is face down
    CARDSORT_UNSORT_SHORT = 1, // face up, outside the run, column toggled to short spacing
    CARDSORT_UNSORT_LONG = 2,  // face up, outside the run
    CARDSORT_RUN = 3,          // face up, in the movable top run
};

struct ColumnLayout {
    int column = -1;
    std::vector<int> codes;   // codes[j] spaces card j + 1 from card j
    std::vector<float> gaps;  // the spacing of codes[j] at this column's count
    std::vector<bool> dimmed; // one flag per card
};

class TableLayout {
public:
    static constexpr float kDesignWidth = engine::kDesignWidth;
    static constexpr float kDesignHeight = engine::kDesignHeight;
    static constexpr float kCardWidth = 48;
    static constexpr float kTravelStep = 26; // card-to-card step while travelling, before the layout pass

    // The sprite position of a card identity; the scene answers from its sprites.
    using SpritePoint = std::function<engine::Vec2(int cardIdx)>;

    explicit TableLayout(int homeCellSide = 1, float width = kDesignWidth, float height = kDesignHeight,
                         float cardWidth = kCardWidth);

    int homeCellSide() const { return m_homeCellSide; }
    void setHomeCellSide(int side) { m_homeCellSide = side; }

    engine::Vec2 basePoint(int column) const;
    engine::Vec2 deckPoint(int pile) const;
    engine::Vec2 homePoint(int cell) const;
    engine::Vec2 emptyPoint() const; // parking place of a card with no position

    // Screen point of a position. A column place below a face-up card hangs off that card's sprite.
    engine::Vec2 imgPos(const PosData* pos, const PosInfo& board, const SpritePoint& spritePos) const;
    // Travelling target of a card put onto a column at startY + offset.
    engine::Vec2 fieldTravelPoint(const PosInfo& board, int column, int startY, int offset,
                                  const SpritePoint& spritePos) const;

    // Spacing of a code in a column of n cards; no lower bound.
    static float spacing(int code, int n);
    // Colours and codes of a column from its cards, as the layout pass works them out.
    static ColumnLayout colourColumn(const CardRowInfo& row);
    // The layout pass over the ten columns: only columns whose count changed since their last pass are laid
    // out again (their layout count is updated and their colours written to look). Empty columns give nothing.
    static std::vector<ColumnLayout> layoutPass(PosInfo& board, BoardLook& look);
    // Lays one column out again from its present colours (after a tap toggled its short spacing); colours
    // and the layout count stay.
    static ColumnLayout relayoutColumn(const PosInfo& board, const BoardLook& look, int column);
    // Card positions of a column laid out from card 0's place downward.
    static std::vector<engine::Vec2> positions(engine::Vec2 card0, const std::vector<float>& gaps);

private:
    int m_homeCellSide;
    float m_width;
    float m_height;
    float m_cardWidth;
};
