/*
 * Holds the values of a card and the comparisons that the move, hint and row code rest on. Both
 * factories and the resets go through initWithCardInfo(), so the four fields are set together, and
 * -1 in the numbers marks the empty card.
 */
#include "rules/CardInfo.h"

engine::RefPtr<CardInfo> CardInfo::create()
{
    engine::RefPtr<CardInfo> card(new CardInfo());
    card->init();
    return card;
}

engine::RefPtr<CardInfo> CardInfo::createWithCardInfo(int idx, int color, int number, bool open)
{
    engine::RefPtr<CardInfo> card(new CardInfo());
    card->initWithCardInfo(idx, color, number, open);
    return card;
}

bool CardInfo::init()
{
    return initWithCardInfo(-1, -1, -1, false);
}

bool CardInfo::initWithCardInfo(int idx, int color, int number, bool open)
{
    m_nIdxNumber = idx;
    m_nColor = color;
    m_nNumber = number;
    m_bOpen = open;
    return true;
}

CardInfo* CardInfo::setCardInfoZero()
{
    init();
    return this;
}

void CardInfo::setCardInfo(const CardInfo* other)
{
    if (!other) {
        init();
        return;
    }
    initWithCardInfo(other->m_nIdxNumber, other->m_nColor, other->m_nNumber, other->m_bOpen);
}

bool CardInfo::isCardInfo() const
{
    // The identity has no say here: a card counts as empty when both suit and rank are -1.
    return m_nColor != -1 || m_nNumber != -1;
}

bool CardInfo::isNextCard(const CardInfo* upper) const
{
    return upper && m_nNumber == upper->m_nNumber + 1;
}

bool CardInfo::isNextCard_Color(const CardInfo* upper) const
{
    // The face is tested on this card alone; whoever needs upper to be face up must test that
    // separately.
    return upper && m_bOpen && m_nNumber == upper->m_nNumber + 1 && m_nColor == upper->m_nColor;
}

bool CardInfo::isEqualCardInfo(const CardInfo* other) const
{
    // The face state is left out, so a copy turned over since still matches its original.
    return other && m_nIdxNumber == other->m_nIdxNumber && m_nColor == other->m_nColor
        && m_nNumber == other->m_nNumber;
}

int CardInfo::suitFor(int idx, int level)
{
    if (idx < 0 || idx > 103)
        return -1;
    // Identity 40 is in row 3 (40 / 13), which gives suit 1 at level 2 and suit 3 at level 3.
    int row = idx / 13;
    switch (level) {
    case 1: return 0;
    case 2: return row & 1;
    case 3: return row & 3;
    default: return -1;
    }
}
