#pragma once
// The one place that moves a card in the board model, and finding where a card lies.
#include "engine/Ref.h"
#include "rules/PosInfo.h"
#include "rules/PosData.h"

class BoardEdit {
public:
    // Where the card identity lies now; the empty position when it is on no row.
    static engine::RefPtr<PosData> locate(const PosInfo& board, int cardIdx);
    static CardRowInfo* row(const PosInfo& board, _posData kind, int x);
    static CardInfo* cardAt(const PosInfo& board, const PosData* pos);

    // Takes the card out of the row from names (column, completed-run cell or stock pile) and puts it on the
    // target: appended as a copy to a column, or the object itself inserted at target's index into a cell or
    // pile. A null target changes nothing. False for a bad target.
    static bool moveCard(PosInfo& board, CardInfo* card, const PosData* from, const PosData* target);
    // Sets the face state of the card where it lies.
    static bool setOpen(PosInfo& board, int cardIdx, bool open);
};
