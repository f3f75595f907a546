#pragma once
// One step of a solution: the top `count` cards of column `from` onto column `to`, or one stock deal.
#include <string>
#include <vector>

namespace solver {

struct Move {
    enum class Kind { Run, Deal };

    Kind kind = Kind::Run;
    int from = -1;
    int count = 0;
    int to = -1;

    static Move run(int from, int count, int to) { return {Kind::Run, from, count, to}; }
    static Move deal() { return {Kind::Deal, -1, 0, -1}; }
    bool operator==(const Move&) const = default;
};

using MoveList = std::vector<Move>;

} // namespace solver
