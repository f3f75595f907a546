#pragma once
// One card with one place and the face state that goes with that place (undo and hint records).
#include "engine/Ref.h"
#include "rules/CardInfo.h"
#include "rules/PosData.h"

#include <vector>

class CardMoveInfo : public engine::Ref {
public:
    static engine::RefPtr<CardMoveInfo> create(); // a blank record (card and position empty)
    // Copies card and pos; a null pos gives the empty position, a null card the empty card.
    static engine::RefPtr<CardMoveInfo> createWithCardMoveInfo(const CardInfo* card, const PosData* pos, bool open);

    bool init();
    bool initWithCardMoveInfo(const CardInfo* card, const PosData* pos, bool open);

    engine::RefPtr<CardInfo> m_CCardInfo; // own copy
    engine::RefPtr<PosData> m_CPosData;   // own copy
    bool m_bOpen = false;

private:
    CardMoveInfo() = default;
};

using CardMoveInfoArray = std::vector<engine::RefPtr<CardMoveInfo>>;
