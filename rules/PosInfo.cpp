/*
 * Creates, empties and deep-copies a board. init gives each slot its own row object, and the other
 * methods use these rows without a null check, so init must have run first, as create ensures.
 */
#include "rules/PosInfo.h"

engine::RefPtr<PosInfo> PosInfo::create()
{
    engine::RefPtr<PosInfo> board(new PosInfo());
    board->init();
    return board;
}

bool PosInfo::init()
{
    for (auto& column : m_CFieldCell)
        column = CardRowInfo::create();
    // Clearing first keeps the counts at 8 and 11 when init runs again on a used board.
    m_aHomeCell.clear();
    for (int i = 0; i < kHomeCount; ++i)
        m_aHomeCell.push_back(CardRowInfo::create());
    m_aDeckCell.clear();
    for (int i = 0; i < kDeckCount; ++i)
        m_aDeckCell.push_back(CardRowInfo::create());
    return true;
}

void PosInfo::resetPosInfo()
{
    for (auto& row : m_aHomeCell)
        row->removeAllCardInfo();
    for (auto& row : m_aDeckCell)
        row->removeAllCardInfo();
    for (auto& column : m_CFieldCell)
        column->removeAllCardInfo();
}

namespace {

std::vector<engine::RefPtr<CardRowInfo>> copyRows(const std::vector<engine::RefPtr<CardRowInfo>>& rows)
{
    std::vector<engine::RefPtr<CardRowInfo>> out;
    out.reserve(rows.size());
    for (auto& row : rows) {
        auto copy = CardRowInfo::create();
        copy->setCardRowInfo(row.get());
        out.push_back(copy);
    }
    return out;
}

} // namespace

void PosInfo::setPosInfo(const PosInfo* source)
{
    // A self-copy must stop here, because the reset below would empty the source before it is
    // read.
    if (!source || source == this)
        return;
    resetPosInfo();
    for (size_t k = 0; k < m_CFieldCell.size(); ++k)
        m_CFieldCell[k]->setCardRowInfo(source->m_CFieldCell[k].get());
    // Columns keep their row objects and take new contents, but these two vectors get new rows, so
    // a row pointer taken from them earlier no longer belongs to this board.
    m_aHomeCell = copyRows(source->m_aHomeCell);
    m_aDeckCell = copyRows(source->m_aDeckCell);
}
