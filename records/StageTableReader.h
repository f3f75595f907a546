#pragma once
// The stage table's text: one row of comma-separated integers a line, and the test that a row can be dealt.
#include <string>
#include <string_view>
#include <vector>

class StageTableReader {
public:
    static constexpr size_t kRowValues = 16;
    static constexpr int kMaxPiles = 11; // the board's stock has 11 pile rows of 10 cards

    // Every line of the text as a row, values by leading-integer parsing. A rest of fewer than 4 characters
    // after the last line feed is no row; a blank line is skipped.
    static std::vector<std::vector<int>> splitRows(std::string_view text);
    // 13 per completed run (one decimal digit each in position 1), 10 per stock pile, and the column counts.
    static long long cardCount(const std::vector<int>& row);
    // Empty when the row can be dealt: 16 values, level 1..3, completed runs only of suits the level has (and
    // no more of a suit than the deck holds), 0..11 stock piles, no negative column, 104 cards in all.
    // Otherwise what is wrong, for the log.
    static std::string problem(const std::vector<int>& row);
};
