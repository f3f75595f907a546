#include "solver/StageTable.h"

#include "records/RecordFiles.h"

#include <fstream>
#include <sstream>

namespace solver {

std::vector<std::vector<int>> StageTable::parse(const std::string& text)
{
    std::vector<std::vector<int>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 4)
            continue;
        std::vector<int> row;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ','))
            row.push_back(RecordFiles::parseInt(field));
        rows.push_back(row);
    }
    return rows;
}

std::optional<std::vector<std::vector<int>>> StageTable::read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str());
}

std::string StageTable::shippedPath()
{
    return std::string(SPIDER_ASSETS_DIR) + "/stageinfotxt/stagedata.txt";
}

} // namespace solver
