/*
 * Keeps one list of dimmed flags per column, lined up with the card indexes of that column.
 * fromBoard() fills the lists from the layout rules, and readers get harmless defaults for places
 * outside them.
 */
#include "rules/BoardLook.h"

#include "rules/TableLayout.h"

bool BoardLook::isDimmed(int column, int index) const
{
    if (column < 0 || column >= PosInfo::kFieldCount || index < 0)
        return false;
    const auto& flags = m_dimmed[static_cast<size_t>(column)];
    // The list may be shorter than the column; a card past its end counts as not dimmed.
    return static_cast<size_t>(index) < flags.size() && flags[static_cast<size_t>(index)];
}

void BoardLook::setColumn(int column, std::vector<bool> dimmed)
{
    if (column < 0 || column >= PosInfo::kFieldCount)
        return;
    m_dimmed[static_cast<size_t>(column)] = std::move(dimmed);
}

const std::vector<bool>& BoardLook::column(int column) const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<bool> none;
    if (column < 0 || column >= PosInfo::kFieldCount)
        return none;
    return m_dimmed[static_cast<size_t>(column)];
}

BoardLook BoardLook::fromBoard(const PosInfo& board)
{
    BoardLook look;
    for (int i = 0; i < PosInfo::kFieldCount; ++i) {
        const CardRowInfo* row = board.m_CFieldCell[static_cast<size_t>(i)].get();
        if (row)
            look.setColumn(i, TableLayout::colourColumn(*row).dimmed);
    }
    return look;
}
