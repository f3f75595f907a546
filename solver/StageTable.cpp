/*
 * Slurps a stage table file as raw bytes and leaves the splitting into rows to the reader the game
 * uses.
 */
#include "solver/StageTable.h"

#include "engine/AssetFolder.h"
#include "records/StageTableReader.h"

#include <fstream>
#include <sstream>

namespace solver {

std::optional<std::vector<std::vector<int>>> StageTable::read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return StageTableReader::splitRows(text.str());
}

std::string StageTable::shippedPath()
{
    const std::string folder = engine::AssetFolder::forThisProgram();
    // An unknown folder stays empty instead of becoming a path from the root.
    return folder.empty() ? std::string() : folder + "/stageinfotxt/stagedata.txt";
}

} // namespace solver
