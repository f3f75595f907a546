/*
 * Copies the game's board records into the solver's plain Position, checking card values and pile
 * sizes on the way. The columns come first, then the stock, then the completed cells, and a bad
 * card or pile ends the conversion with no position.
 */
#include "solver/Position.h"

namespace solver {

namespace {

// Cards read before a bad one stay in the output, so a caller must discard it on false. The error
// text is optional.
bool readRow(const CardRowInfo& row, std::vector<Card>& out, std::string* error)
{
    for (int i = 0; i < row.count(); ++i) {
        const CardInfo* c = row.getCardInfo(i);
        if (c->m_nColor < 0 || c->m_nColor > 3 || c->m_nNumber < 0 || c->m_nNumber >= Position::kRunLength) {
            if (error)
                *error = "card " + std::to_string(c->m_nIdxNumber) + " has suit " + std::to_string(c->m_nColor) +
                         " and rank " + std::to_string(c->m_nNumber);
            return false;
        }
        out.push_back({c->m_nColor, c->m_nNumber, c->m_bOpen});
    }
    return true;
}

} // namespace

std::optional<Position> Position::fromBoard(const PosInfo& board, bool emptyDeal, std::string* error)
{
    Position p;
    p.emptyDeal = emptyDeal;
    for (size_t c = 0; c < kColumns; ++c) {
        if (!board.m_CFieldCell[c] || !readRow(*board.m_CFieldCell[c], p.columns[c], error))
            return std::nullopt;
    }
    for (const auto& pile : board.m_aDeckCell) {
        // The slot is added before the null test, so a missing pile becomes an empty one and the
        // stock keeps the indices of the game's piles.
        p.stock.emplace_back();
        if (!pile)
            continue;
        if (pile->count() > kColumns) {
            if (error)
                *error = "a stock pile holds " + std::to_string(pile->count()) + " cards";
            return std::nullopt;
        }
        if (!readRow(*pile, p.stock.back(), error))
            return std::nullopt;
    }
    p.cells = static_cast<int>(board.m_aHomeCell.size());
    p.completedRuns = 0;
    // A cell counts as filled once it holds any card; a null cell counts as unfilled.
    for (const auto& cell : board.m_aHomeCell)
        p.completedRuns += cell && cell->count() > 0;
    return p;
}

int Position::stockDeals() const
{
    int n = 0;
    for (const auto& pile : stock)
        n += !pile.empty();
    return n;
}

} // namespace solver
