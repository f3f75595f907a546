/*
 * Builds records that pair a card with a position, holding both by value so that later moves on
 * the board do not alter them.
 */
#include "rules/CardMoveInfo.h"

engine::RefPtr<CardMoveInfo> CardMoveInfo::create()
{
    engine::RefPtr<CardMoveInfo> record(new CardMoveInfo());
    record->init();
    return record;
}

engine::RefPtr<CardMoveInfo> CardMoveInfo::createWithCardMoveInfo(const CardInfo* card, const PosData* pos, bool open)
{
    engine::RefPtr<CardMoveInfo> record(new CardMoveInfo());
    record->initWithCardMoveInfo(card, pos, open);
    return record;
}

bool CardMoveInfo::init()
{
    return initWithCardMoveInfo(nullptr, nullptr, false);
}

bool CardMoveInfo::initWithCardMoveInfo(const CardInfo* card, const PosData* pos, bool open)
{
    // The two objects are made once and refilled on a later init, so a pointer taken from the
    // record sees the new values.
    if (!m_CCardInfo)
        m_CCardInfo = CardInfo::create();
    if (!m_CPosData)
        m_CPosData = PosData::create();
    m_CCardInfo->setCardInfo(card);
    m_CPosData->setPosData(pos);
    m_bOpen = open;
    return true;
}
