#pragma once
// The player's hand: which run a touch lifts, where a dragged or tapped run goes, and the move itself.
// The scene hit-tests its sprites, asks these functions, then animates the returned steps; a refused drop
// slides the cards back (first to imgPos of its own place, each further card 26 points lower).
#include "engine/Geometry.h"
#include "rules/BoardLook.h"
#include "rules/CardStep.h"
#include "rules/PosInfo.h"
#include "rules/StackGameData.h"

#include <array>
#include <vector>

enum class PickUpKind {
    Refused,    // not a face-up column card, or the cards above it do not follow it
    DimmedTap,  // a dimmed card: held without dragging; its release toggles the column's short spacing
    Run,        // the card and every card above it are lifted
};

struct PickUp {
    PickUpKind kind = PickUpKind::Refused;
    int column = -1;
    int index = -1; // the touched card, the bottom of the lifted run
    int count = 0;  // cards lifted (1 for a dimmed tap)
};

// Hit boxes of the drop targets as drawn: each column's top card, and each column's empty-cell marker.
struct DropBoxes {
    std::array<engine::Rect, PosInfo::kFieldCount> topCard;
    std::array<engine::Rect, PosInfo::kFieldCount> marker;
};

// A card sprite under a touch, in the order the scene scans its sprites.
struct TouchHit {
    int cardIdx = -1;
    _posData kind = ePosData_None;
    int x = -1;
    int y = -1;
    bool open = false;
};

struct TouchPick {
    bool onStock = false; // the touch began on a stock card
    int cardIdx = -1;     // else the face-up column card taken, -1 when none
    int column = -1;
    int index = -1;
};

class MoveRules {
public:
    static constexpr float kDragThreshold = 12;  // farther than this from the start, a touch is a drag
    static constexpr float kDragStep = 22;       // spacing of a dragged run under the finger
    static constexpr float kCardDelay = 0.05f;   // between the cards of a moving run

    // Which card a touch takes: any stock card makes it a stock touch; else the face-up column card with the
    // greatest index (drawn on top; the first in scan order on a tie); cards in completed-run cells are ignored.
    static TouchPick touchedCard(const std::vector<TouchHit>& hits);
    // What a touch on the column card (column, index) picks up.
    static PickUp pickUp(const PosInfo& board, const BoardLook& look, int column, int index);
    // The number of cards lifted from index to the top, or 0 when a card above does not follow the one
    // under it (face up, same suit, one rank lower).
    static int liftCount(const CardRowInfo& column, int index);

    // Tap-to-move: the other columns from column + 1 round to column - 1, first a same-suit card one rank
    // higher, then an empty column or any card one rank higher. -1 when none.
    static int tapTarget(const PosInfo& board, int column, int index);
    // Drop test of a run whose bottom card is (column, index) and whose sprite box is runBox. A column takes
    // it when its top card box overlaps and is one rank higher (any suit), or when it is empty with its marker
    // overlapping. The other column the box overlaps most, when it takes the run; else the first that does in
    // index order. -1 when none.
    static int dropTarget(const PosInfo& board, int column, int index, const engine::Rect& runBox,
                          const DropBoxes& boxes);
    // Where a released run goes: an undragged release tries tap-to-move first, then the drop test.
    static int pasteTarget(const PosInfo& board, int column, int index, bool dragged, const engine::Rect& runBox,
                           const DropBoxes& boxes);

    // Moves the run from (column, index) up onto target and pushes its undo step. The steps travel onto the
    // target column, 0.05 s apart; the last one settles. Empty (nothing changed) for a bad move.
    static CardSteps moveRun(PosInfo& board, int column, int index, int target, StackGameDataArray& undo);
};
