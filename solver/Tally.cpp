/*
 * Collects one time and node count per result, and a solution length per win, then derives shares
 * and quantiles on request. Nothing is cached, so figures may be asked for between calls to add().
 */
#include "solver/Tally.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace solver {

void Tally::add(const Result& result)
{
    m_ms.push_back(result.milliseconds);
    m_nodes.push_back(static_cast<double>(result.nodes));
    // Unknown outcomes raise neither counter but still count as boards, so they lower both shares.
    if (result.outcome == Outcome::Won) {
        ++m_won;
        m_lengths.push_back(static_cast<double>(result.moves.size()));
    } else if (result.outcome == Outcome::Lost) {
        ++m_lost;
    }
}

double Tally::decidedShare() const
{
    return m_ms.empty() ? 0 : static_cast<double>(m_won + m_lost) / static_cast<double>(m_ms.size());
}

double Tally::wonShare() const
{
    return m_ms.empty() ? 0 : static_cast<double>(m_won) / static_cast<double>(m_ms.size());
}

double Tally::at(std::vector<double> values, double quantile)
{
    // The values come in as a copy, so sorting leaves the members in the order they were added.
    if (values.empty())
        return 0;
    // Nearest rank: the smallest value with at least `quantile` of the values at or below it.
    std::sort(values.begin(), values.end());
    // For 5 values and 0.5, the rank is ceil(2.5) = 3, so index 2. The clamp keeps quantile 0 at
    // rank 1, where the subtraction would otherwise wrap.
    const double rank = std::ceil(quantile * static_cast<double>(values.size()));
    const size_t index = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size()))) - 1;
    return values[index];
}

double Tally::millisecondsAt(double quantile) const { return at(m_ms, quantile); }
double Tally::nodesAt(double quantile) const { return at(m_nodes, quantile); }
double Tally::medianSolutionLength() const { return at(m_lengths, 0.5); }

std::string Tally::summary() const
{
    char line[320];
    std::snprintf(line, sizeof line,
                  "%zu boards: %.1f%% decided (%zu won, %zu lost), %.1f%% won; ms median %.1f p99 %.1f; "
                  "nodes median %.0f p99 %.0f; solution median %.0f moves",
                  count(), 100 * decidedShare(), m_won, m_lost, 100 * wonShare(), millisecondsAt(0.5),
                  millisecondsAt(0.99), nodesAt(0.5), nodesAt(0.99), medianSolutionLength());
    return line;
}

} // namespace solver
