#pragma once
// One card of the 104-card set: identity = row * 13 + rank; the row's suit depends on the level.
#include "engine/Ref.h"

#include <cstddef>

class CardInfo : public engine::Ref {
public:
    static engine::RefPtr<CardInfo> create(); // the empty card
    static engine::RefPtr<CardInfo> createWithCardInfo(int idx, int color, int number, bool open);

    bool init();
    bool initWithCardInfo(int idx, int color, int number, bool open);
    CardInfo* setCardInfoZero();
    void setCardInfo(const CardInfo* other);

    bool isCardInfo() const;
    // `this` lies lower in the column, `upper` would be placed on it.
    bool isNextCard(const CardInfo* upper) const;
    bool isNextCard_Color(const CardInfo* upper) const;
    bool isEqualCardInfo(const CardInfo* other) const;

    // Suit of identity idx at a level (1 one suit, 2 two suits, 3 four suits); -1 for a bad identity or level.
    static int suitFor(int idx, int level);

    int m_nIdxNumber = -1;
    int m_nColor = -1;
    int m_nNumber = -1;
    bool m_bOpen = false;

private:
    CardInfo() = default;
};
