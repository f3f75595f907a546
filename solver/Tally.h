#pragma once
// Figures over many decided boards: shares decided and won, median and 99th percentile of time and nodes,
// median solution length.
#include "solver/Solver.h"

#include <cstddef>
#include <string>
#include <vector>

namespace solver {

class Tally {
public:
    void add(const Result& result);

    size_t count() const { return m_ms.size(); }
    size_t won() const { return m_won; }
    size_t lost() const { return m_lost; }
    double decidedShare() const;
    double wonShare() const;
    double millisecondsAt(double quantile) const; // 0.5 median, 0.99 the 99th percentile
    double nodesAt(double quantile) const;
    double medianSolutionLength() const; // over won boards; 0 when none

    std::string summary() const; // one line of the figures above

private:
    static double at(std::vector<double> values, double quantile);

    std::vector<double> m_ms;
    std::vector<double> m_nodes;
    std::vector<double> m_lengths;
    size_t m_won = 0;
    size_t m_lost = 0;
};

} // namespace solver
