#pragma once
// One undo step (or one hint): where the cards were (A) and where they are after it (B).
#include "engine/Ref.h"
#include "rules/CardMoveInfo.h"

#include <vector>

class StackGameData : public engine::Ref {
public:
    // The arrays share the caller's record objects; filling stops at the first null; a null array gives none.
    static engine::RefPtr<StackGameData> createWithUndoData(const CardMoveInfoArray* a, const CardMoveInfoArray* b);
    bool initWithCardInfo(const CardMoveInfoArray* a, const CardMoveInfoArray* b);

    CardMoveInfoArray m_aACardPostionInfo;
    CardMoveInfoArray m_aBCardPostionInfo;

private:
    StackGameData() = default;
};

using StackGameDataArray = std::vector<engine::RefPtr<StackGameData>>;
