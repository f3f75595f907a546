/*
 * Turns a board into a text key and looks that key up among the boards of a solved line, to give
 * the next step or a verdict.
 */
#include "table/SolverLine.h"

std::string SolverLine::keyOf(const PosInfo& board)
{
    std::string key;
    for (const auto& column : board.m_CFieldCell) {
        for (const auto& c : column->m_aCardInfo) {
            // For suits 0 to 3 and ranks 0 to 12, a closed card gives 1 to 52 and an open one 64
            // to 115, so neither meets the '|' (124) that ends a column.
            key += static_cast<char>(c->m_nColor * 13 + c->m_nNumber + (c->m_bOpen ? 64 : 1));
        }
        key += '|';
    }
    for (const auto& pile : board.m_aDeckCell)
        key += static_cast<char>('0' + pile->count());
    int home = 0;
    for (const auto& cell : board.m_aHomeCell)
        home += cell->count() > 0;
    key += static_cast<char>('a' + home);
    return key;
}

std::optional<SolverLine::Step> SolverLine::stepFrom(const PosInfo& board) const
{
    if (verdict != Verdict::Won)
        return std::nullopt;
    const std::string key = keyOf(board);
    for (size_t i = 0; i < boards.size() && i < steps.size(); ++i) {
        if (boards[i] == key)
            return steps[i];
    }
    return std::nullopt;
}

SolverLine::Verdict SolverLine::verdictFor(const PosInfo& board) const
{
    // A loss is proved for the start board alone, so it says nothing of boards reached from it.
    if (verdict == Verdict::Lost)
        return keyOf(board) == start ? Verdict::Lost : Verdict::Unknown;
    if (verdict == Verdict::Won && stepFrom(board))
        return Verdict::Won;
    return Verdict::Unknown;
}

SolverLine& SolverLine::known()
{
    static SolverLine line;
    return line;
}
