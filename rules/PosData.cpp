/*
 * Creates, resets, copies and compares positions. Creation, reset and copying all end in
 * initWithPosData, so the three fields are written together, and the empty position is kind None
 * with both coordinates -1.
 */
#include "rules/PosData.h"

engine::RefPtr<PosData> PosData::create()
{
    engine::RefPtr<PosData> pos(new PosData());
    pos->init();
    return pos;
}

engine::RefPtr<PosData> PosData::createWithPosData(_posData kind, int x, int y)
{
    engine::RefPtr<PosData> pos(new PosData());
    pos->initWithPosData(kind, x, y);
    return pos;
}

bool PosData::init()
{
    return initWithPosData(ePosData_None, -1, -1);
}

bool PosData::initWithPosData(_posData kind, int x, int y)
{
    m_tPosKind = kind;
    m_nPosX = x;
    m_nPosY = y;
    return true;
}

PosData* PosData::setPosInfoZero()
{
    init();
    return this;
}

void PosData::setPosData(const PosData* other)
{
    if (!other) {
        init();
        return;
    }
    initWithPosData(other->m_tPosKind, other->m_nPosX, other->m_nPosY);
}

bool PosData::isPosData() const
{
    // The kind is not looked at; a single coordinate of -1 is enough for the position to count as
    // empty.
    return m_nPosX != -1 && m_nPosY != -1;
}

bool PosData::isEqualInfo(const PosData* other) const
{
    return other && m_tPosKind == other->m_tPosKind && m_nPosX == other->m_nPosX && m_nPosY == other->m_nPosY;
}
