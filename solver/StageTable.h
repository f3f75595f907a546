#pragma once
// The shipped stage table read as the game reads it: one row of comma-separated integers a line.
#include <optional>
#include <string>
#include <vector>

namespace solver {

class StageTable {
public:
    static std::vector<std::vector<int>> parse(const std::string& text);
    // Null when the file cannot be read.
    static std::optional<std::vector<std::vector<int>>> read(const std::string& path);
    static std::string shippedPath(); // the stage table in the source tree's assets
};

} // namespace solver
