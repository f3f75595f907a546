#pragma once
// The solver's hint, with its option on: the next move of a winning line from the position on the table,
// searched on the solver's worker thread when no known line passes through the position; "no winning line"
// when the position is proved lost; the table's own hint when neither is found within the budget.
#include "table/SolverLink.h"

#include <memory>
#include <optional>

class SpiderGameScene;

class SolverHint {
public:
    // Boards the hint's search may enter: at four suits nearly every deal is won within a quarter of it
    // (half a second here at most).
    static constexpr uint64_t kNodes = 1500000;

    // Answers the hint button; false when the option is off (the table gives its own hint then).
    bool press(SpiderGameScene& table);
    bool searching() const { return m_search != nullptr; }
    // The step the hint showed last, until the next press.
    const std::optional<SolverLine::Step>& shown() const { return m_shown; }
    void cancel(SpiderGameScene& table);

    // Shows a step of the line as the hint shows a move (a deal makes the pile that deals glow).
    static void show(SpiderGameScene& table, const SolverLine::Step& step);

private:
    void answer(SpiderGameScene& table, const SolverLine& line);

    std::unique_ptr<SolverLink::Search> m_search;
    std::optional<SolverLine::Step> m_shown;
};
