/*
 * Keeps the ordered cards of a row and sets who owns them: adding makes a fresh card object, while
 * inserting shares the caller's. Removal goes by card equality instead of by pointer, which lets
 * callers pass a copy.
 */
#include "rules/CardRowInfo.h"

engine::RefPtr<CardRowInfo> CardRowInfo::create()
{
    engine::RefPtr<CardRowInfo> row(new CardRowInfo());
    row->init();
    return row;
}

bool CardRowInfo::init()
{
    m_aCardInfo.clear();
    m_nLayoutCount = 0;
    m_bUnsortShort = false;
    return true;
}

void CardRowInfo::addCardInfo(const CardInfo* card)
{
    if (!card)
        return;
    m_aCardInfo.push_back(
        CardInfo::createWithCardInfo(card->m_nIdxNumber, card->m_nColor, card->m_nNumber, card->m_bOpen));
}

void CardRowInfo::insertCardInfo(CardInfo* card, unsigned index)
{
    if (!card)
        return;
    // Clamped because an iterator beyond end() would be undefined behaviour.
    if (index > m_aCardInfo.size())
        index = static_cast<unsigned>(m_aCardInfo.size());
    m_aCardInfo.insert(m_aCardInfo.begin() + index, engine::RefPtr<CardInfo>(card));
}

CardInfo* CardRowInfo::getCardInfo(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_aCardInfo[static_cast<size_t>(index)].get();
}

CardInfo* CardRowInfo::lastCardInfo() const
{
    return m_aCardInfo.empty() ? nullptr : m_aCardInfo.back().get();
}

void CardRowInfo::removeCardInfo(const CardInfo* card)
{
    if (!card)
        return;
    for (auto it = m_aCardInfo.begin(); it != m_aCardInfo.end(); ++it) {
        if ((*it)->isEqualCardInfo(card)) {
            m_aCardInfo.erase(it);
            // Leaves at once, since erase has invalidated the iterator; a second equal card would
            // stay.
            return;
        }
    }
}

void CardRowInfo::removeAllCardInfo()
{
    m_aCardInfo.clear();
    m_nLayoutCount = 0;
    m_bUnsortShort = false;
}

void CardRowInfo::setCardRowInfo(const CardRowInfo* other)
{
    // Without this test, copying a row onto itself would clear it before its cards were read.
    if (other == this)
        return;
    m_aCardInfo.clear();
    // A null source leaves the row empty.
    if (!other)
        return;
    m_aCardInfo.reserve(other->m_aCardInfo.size());
    for (auto& card : other->m_aCardInfo)
        addCardInfo(card.get());
}
