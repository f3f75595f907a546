/*
 * Builds a step from two record lists by copying references, not records, so a later change to a
 * record shows in each list that holds it.
 */
#include "rules/StackGameData.h"

engine::RefPtr<StackGameData> StackGameData::createWithUndoData(const CardMoveInfoArray* a, const CardMoveInfoArray* b)
{
    engine::RefPtr<StackGameData> step(new StackGameData());
    step->initWithCardInfo(a, b);
    return step;
}

namespace {

CardMoveInfoArray sharedUntilNull(const CardMoveInfoArray* source)
{
    CardMoveInfoArray out;
    if (!source)
        return out;
    for (auto& record : *source) {
        if (!record)
            break;
        out.push_back(record);
    }
    return out;
}

} // namespace

bool StackGameData::initWithCardInfo(const CardMoveInfoArray* a, const CardMoveInfoArray* b)
{
    // Each list is cut at its own first null, so A and B can differ in length.
    m_aACardPostionInfo = sharedUntilNull(a);
    m_aBCardPostionInfo = sharedUntilNull(b);
    return true;
}
