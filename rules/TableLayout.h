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
    // The table for what a surface shows of design space (Director::getSurfaceRect): the portrait table when
    // that is the design or when a wider table would not have larger cards than it; else the wide table,
    // cards scaled up from `card` (the plain picture's size).
    static TableLayout forSurface(int homeCellSide, const engine::Rect& shown, engine::Size card);

    // ---- The wide table (all of these answer the portrait table's values when it is not wide) ----
    bool isWide() const { return m_wide; }
    // Whether the stock and the completed runs stand beside the columns (else in a row below them).
    bool pilesBeside() const { return m_beside; }
    const engine::Rect& shown() const { return m_shown; }
    // The scale of a card's picture on the table.
    float cardScale() const { return m_scale; }
    float travelStep() const { return kTravelStep * m_scale; }
    float dragStep(float portraitStep) const { return portraitStep * m_scale; }
    // Height of the top information bar's centre line.
    float barY() const { return m_barY; }
    // Where the hint and the undo buttons stand.
    engine::Vec2 hintButtonPoint() const { return m_hintButton; }
    engine::Vec2 undoButtonPoint() const { return m_undoButton; }
    // Lowest y a column's last card may reach with its bottom edge.
    float columnFloor() const { return m_floor; }
    // The gaps of a column laid out for the room between its top and the table's floor: its cards spaced as
    // the codes say, closed up (face-down cards first, down to a sliver; then the rest evenly) when they would
    // run past the floor. The portrait table keeps the gaps the layout pass gave.
    std::vector<float> fitGaps(const ColumnLayout& column) const;
    // The card height the long column is fitted for, and the least gaps a card's corner label needs to show
    // (fractions of the card's height): a 28-card column with five face-down cards fits at them.
    static constexpr float kLabelShare = 0.245f;
    static constexpr float kBackShare = 0.05f;
    static constexpr int kLongColumn = 28;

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
    engine::Vec2 mirrored(engine::Vec2 p) const;

    int m_homeCellSide;
    float m_width;
    float m_height;
    float m_cardWidth;
    bool m_wide = false;
    bool m_beside = false;
    float m_scale = 1;
    float m_cardHeight = 66;
    engine::Rect m_shown{0, 0, kDesignWidth, kDesignHeight};
    float m_barY = kDesignHeight - 102;
    float m_columnTop = 0; // centre of a column's first card
    float m_floor = 0;
    std::vector<float> m_columnX;
    // The completed runs' and the stock's first places and the step to the next (the home side mirrors them).
    engine::Vec2 m_homeFirst, m_homeStep, m_deckFirst, m_deckStep;
    engine::Vec2 m_hintButton, m_undoButton;
};
