/*
 * Loads a whole stage table file as raw bytes and leaves the row splitting to StageTableReader;
 * the shipped path hangs off a directory fixed at compile time.
 */
#include "solver/StageTable.h"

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
    return std::string(SPIDER_ASSETS_DIR) + "/stageinfotxt/stagedata.txt";
}

} // namespace solver
