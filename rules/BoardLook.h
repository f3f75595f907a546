#pragma once
// Which face-up column cards are dimmed (grey: face up but not in the column's movable top run). The layout
// pass writes it and the scene tints the sprites from it; picking up and hints read it back.
#include "rules/PosInfo.h"

#include <array>
#include <vector>

class BoardLook {
public:
    bool isDimmed(int column, int index) const;
    void setColumn(int column, std::vector<bool> dimmed);
    const std::vector<bool>& column(int column) const;

    // The colours a fresh layout pass gives every column of the board (after a load, and in tests).
    static BoardLook fromBoard(const PosInfo& board);

private:
    std::array<std::vector<bool>, PosInfo::kFieldCount> m_dimmed;
};
