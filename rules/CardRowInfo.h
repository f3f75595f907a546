#pragma once
// An ordered list of cards: one field column, completed-run cell or stock pile. Index 0 is the bottom card.
#include "engine/Ref.h"
#include "rules/CardInfo.h"

#include <vector>

class CardRowInfo : public engine::Ref {
public:
    static engine::RefPtr<CardRowInfo> create();

    bool init();
    int count() const { return static_cast<int>(m_aCardInfo.size()); }
    // Appends a copy: later changes to `card` do not reach the row.
    void addCardInfo(const CardInfo* card);
    // Stores `card` itself (shared with the caller). An index past the end appends.
    void insertCardInfo(CardInfo* card, unsigned index);
    CardInfo* getCardInfo(int index) const;
    CardInfo* lastCardInfo() const;
    // Removes the first card with the same identity, suit and rank; the face state is not compared.
    void removeCardInfo(const CardInfo* card);
    void removeAllCardInfo();
    // Copies other's cards in; the layout fields stay.
    void setCardRowInfo(const CardRowInfo* other);

    std::vector<engine::RefPtr<CardInfo>> m_aCardInfo;
    int m_nLayoutCount = 0;
    bool m_bUnsortShort = false;

private:
    CardRowInfo() = default;
};
