/*
 * Turns the stage table's text into rows of integers and tells whether a row describes a full deck
 * that can be dealt. splitRows() does no checking of its own; problem() tests a row in steps and
 * uses cardCount() for the last one. No state is kept between calls.
 */
#include "records/StageTableReader.h"

#include "records/RecordFiles.h"

#include <array>

namespace {

int digitCount(int value)
{
    int digits = 0;
    for (; value > 0; value /= 10)
        ++digits;
    return digits;
}

} // namespace

std::vector<std::vector<int>> StageTableReader::splitRows(std::string_view text)
{
    std::vector<std::vector<int>> rows;
    size_t start = 0;
    // A last line without a line feed moves start to the text's end, which ends the loop.
    while (text.size() - start >= 4) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        std::vector<int> row;
        size_t from = 0;
        for (;;) {
            size_t comma = line.find(',', from);
            row.push_back(RecordFiles::parseInt(
                line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from)));
            if (comma == std::string_view::npos)
                break;
            from = comma + 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

long long StageTableReader::cardCount(const std::vector<int>& row)
{
    // Positions the row lacks count as 0, so a row can be totalled before its length is checked.
    auto at = [&](size_t i) { return i < row.size() ? static_cast<long long>(row[i]) : 0LL; };
    // With row[1] = 12, row[2] = 3 and 48 cards in the columns: 30 + 26 + 48 = 104.
    long long total = at(2) * 10 + digitCount(static_cast<int>(at(1))) * 13LL;
    for (size_t i = 3; i <= 12; ++i)
        total += at(i);
    return total;
}

std::string StageTableReader::problem(const std::vector<int>& row)
{
    // Must come first: the checks below index the row directly.
    if (row.size() != kRowValues)
        return std::to_string(row.size()) + " values, expected 16";
    const int level = row[0];
    if (level < 1 || level > 3)
        return "level " + std::to_string(level) + " is not 1..3";
    // Suits of the level (1, 2 or 4), each eight runs of the deck shared among them.
    const int suits = level == 3 ? 4 : level;
    std::array<int, 4> runs {};
    if (row[1] < 0)
        return "negative completed runs";
    for (int digits = row[1]; digits > 0; digits /= 10) {
        const int suit = digits % 10 - 1;
        if (suit < 0 || suit >= suits)
            return "completed run of suit digit " + std::to_string(digits % 10) + " at level " + std::to_string(level);
        // At level 2 each suit has 8 / 2 = 4 runs, so 11111 fails on its fifth 1.
        if (++runs[static_cast<size_t>(suit)] > 8 / suits)
            return "more completed runs of suit " + std::to_string(suit) + " than the deck holds";
    }
    if (row[2] < 0 || row[2] > kMaxPiles)
        return std::to_string(row[2]) + " stock piles, expected 0..11";
    for (size_t i = 3; i <= 12; ++i)
        if (row[i] < 0)
            return "negative card count for column " + std::to_string(i - 3);
    if (long long total = cardCount(row); total != 104)
        return std::to_string(total) + " cards, expected 104";
    return {};
}
