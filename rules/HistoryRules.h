#pragma once
// Whether a history could have been played: each step one the rules make forward (a run moved, the next stock
// pile dealt, a completed run removed, with the cards turned over after it), and its oldest position a deal.
#include "rules/PosInfo.h"
#include "rules/StackGameData.h"

#include <string>
#include <vector>

class HistoryRules {
public:
    // Taken forward by the rules from `before`, the step gives `after`: a run from a column's top onto an empty
    // column or a card one rank higher, the highest stock pile dealt whole, or the first completed run removed;
    // then each card its turn records name turned up, a face-down column top. Cards and their order are
    // compared everywhere, faces in the columns.
    static bool redoes(const StackGameData& step, const PosInfo& before, const PosInfo& after);
    // Empty when the board is one the description deals: its completed-run cells, piles 0.. of ten cards each,
    // and the ten columns of its counts with only each top card face up; otherwise what differs.
    static std::string dealProblem(const PosInfo& board, const std::vector<int>& description);
};
