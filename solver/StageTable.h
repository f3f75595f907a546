#pragma once
// A stage table file read as the game reads its asset (the game's own stage table reader).
#include <optional>
#include <string>
#include <vector>

namespace solver {

class StageTable {
public:
    // Null when the file cannot be read.
    static std::optional<std::vector<std::vector<int>>> read(const std::string& path);
    static std::string shippedPath(); // the stage table in the running program's assets folder, or empty
};

} // namespace solver
