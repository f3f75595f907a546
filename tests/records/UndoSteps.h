/*
 * Builds one undo step from plain numbers: each card gets an A record at place 3 of the column it
 * leaves and a B record at place 5, 6 and so on of its new column, with card numbers wrapping at
 * 104.
 */
#pragma once
// A made-up undo step: count cards moved from one column to another.
#include "rules/StackGameData.h"

inline engine::RefPtr<StackGameData> moveStep(int card, int from, int to, int count)
{
    CardMoveInfoArray a;
    CardMoveInfoArray b;
    for (int i = 0; i < count; ++i) {
        int idx = (card + i) % 104;
        auto c = CardInfo::createWithCardInfo(idx, 0, idx % 13, true);
        auto p = PosData::createWithPosData(ePosData_Field, from, 3);
        auto q = PosData::createWithPosData(ePosData_Field, to, 5 + i);
        a.push_back(CardMoveInfo::createWithCardMoveInfo(c.get(), p.get(), true));
        b.push_back(CardMoveInfo::createWithCardMoveInfo(c.get(), q.get(), true));
    }
    return StackGameData::createWithUndoData(&a, &b);
}
