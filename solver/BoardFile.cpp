#include "solver/BoardFile.h"

#include "engine/PropertyList.h"
#include "records/RecordFiles.h"
#include "records/SavedBoardCodec.h"
#include "solver/ClassicDeal.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace solver {

namespace {

// A saved board is a few kilobytes; anything far larger is not one.
constexpr std::streamoff kMaxFileBytes = 1 << 20;

// The file at `path` as the command line names it: relative to the working directory, never an asset name.
std::optional<engine::Dictionary> readFile(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    const std::streamoff size = file.tellg();
    if (size < 0 || size > kMaxFileBytes) {
        error = path + " is not a saved board (larger than 1 MB)";
        return std::nullopt;
    }
    file.seekg(0);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::optional<engine::Dictionary> dictionary = engine::PropertyList::parseDictionary(text);
    if (!dictionary)
        error = "cannot read a saved board from " + path;
    return dictionary;
}

int suitsShown(const PosInfo& board)
{
    int highest = 0;
    auto scan = [&](const CardRowInfo* row) {
        for (int i = 0; row && i < row->count(); ++i)
            highest = std::max(highest, row->getCardInfo(i)->m_nColor);
    };
    for (const auto& column : board.m_CFieldCell)
        scan(column.get());
    for (const auto& row : board.m_aHomeCell)
        scan(row.get());
    for (const auto& row : board.m_aDeckCell)
        scan(row.get());
    return highest == 0 ? 1 : highest == 1 ? 2 : 4;
}

} // namespace

LoadedBoard BoardFile::read(const std::string& path)
{
    LoadedBoard loaded;
    std::optional<engine::Dictionary> dictionary = readFile(path, loaded.error);
    if (!dictionary)
        return loaded;
    // The unfinished game's file names its level; the replay files do not, and their cards tell.
    int level = 0;
    if (auto lv = dictionary->find("lv"); lv != dictionary->end())
        level = RecordFiles::parseInt(lv->second);
    if (level < 0 || level > 3)
        level = 0;
    loaded.board = SavedBoardCodec::readBoard(*dictionary, level);
    if (!loaded.board) {
        loaded.error = path + " does not hold a valid board";
        return loaded;
    }
    // The game empties these files rather than deleting them: an empty one is no game.
    size_t cards = 0;
    for (const auto& column : loaded.board->m_CFieldCell)
        cards += static_cast<size_t>(column->count());
    for (const auto& pile : loaded.board->m_aDeckCell)
        cards += static_cast<size_t>(pile->count());
    if (cards == 0) {
        loaded.board = nullptr;
        loaded.error = path + " holds no game";
        return loaded;
    }
    loaded.suits = level > 0 ? ClassicDeal::suitsForLevel(level) : suitsShown(*loaded.board);
    return loaded;
}

} // namespace solver
