#pragma once
// A board from one of the game's saved-board files (the unfinished game or a replayable deal).
#include "rules/PosInfo.h"

#include <string>

namespace solver {

struct LoadedBoard {
    engine::RefPtr<PosInfo> board; // null when the file is missing or not a valid board
    int suits = 0;                 // 1, 2 or 4: the file's level, else what its cards show
    std::string error;
};

class BoardFile {
public:
    static LoadedBoard read(const std::string& path);
};

} // namespace solver
