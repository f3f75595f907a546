#pragma once
// A whole Classic deal (all 104 cards) for tests that need a board the game would save and offer.
#include "rules/PosInfo.h"
#include "rules/RandomLayout.h"

#include <cstdint>

inline engine::RefPtr<PosInfo> fullClassicBoard(int level, uint32_t seed = 0)
{
    auto layout = RandomLayout::make(RandomLayout::classicDescription(level),
                                     [n = seed]() mutable { return n += 2654435761u; });
    auto board = PosInfo::create();
    for (size_t c = 0; c < 10; ++c)
        board->m_CFieldCell[c]->setCardRowInfo(layout.fieldColumns[c].get());
    board->m_aDeckCell = layout.deckPiles;
    return board;
}
