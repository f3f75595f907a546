// The stage table's text, from an asset folder given with --assets: every row the reader accepts can be
// dealt, into 104 distinct cards on a board that holds them.
#include "engine/FileUtils.h"
#include "fuzz/FuzzSupport.h"
#include "records/StageTableReader.h"
#include "records/hGameControl.h"
#include "rules/OpeningDeal.h"
#include "rules/RandomLayout.h"

#include <bitset>
#include <filesystem>

namespace {

// Deals the row from a generator that depends on the seed alone, so an input that fails once fails
// the same way again, then tallies the cards across run cells, stock piles and columns before
// putting them on a board.
void checkDeal(const std::vector<int>& row, uint32_t seed)
{
    // Xorshift never leaves zero, so the lowest bit is forced on: seed 0 starts from 1, and seeds
    // 6 and 7 both start from 7.
    uint32_t state = seed | 1;
    DealLayout layout = RandomLayout::make(row, [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    });
    if (layout.deckPiles.size() > static_cast<size_t>(PosInfo::kDeckCount) || layout.homeCells.size() > 8)
        fuzz::broken("an accepted row deals more piles or runs than the board holds");
    std::bitset<104> seen;
    size_t cards = 0;
    auto count = [&](const CardRowInfo* cardRow) {
        for (int i = 0; cardRow && i < cardRow->count(); ++i) {
            const int idx = cardRow->getCardInfo(i)->m_nIdxNumber;
            // The range is tested before the lookup because bitset's operator[] does not check its
            // index.
            if (idx < 0 || idx > 103 || seen[static_cast<size_t>(idx)])
                fuzz::broken("an accepted row dealt a card twice or out of the deck");
            seen[static_cast<size_t>(idx)] = true;
            ++cards;
        }
    };
    for (auto& cell : layout.homeCells)
        count(cell.get());
    for (auto& pile : layout.deckPiles) {
        if (pile->count() != 10)
            fuzz::broken("an accepted row dealt a stock pile without 10 cards");
        count(pile.get());
    }
    for (auto& column : layout.fieldColumns)
        count(column.get());
    // With repeats and foreign indexes ruled out above, a total of 104 means that each index from
    // 0 to 103 came up once.
    if (cards != 104)
        fuzz::broken("an accepted row did not deal 104 cards");

    auto board = PosInfo::create();
    OpeningDeal::Columns columns = layout.fieldColumns;
    OpeningDeal::deal(*board, layout.homeCells, layout.deckPiles, columns);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUpProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = fuzz::bytesOf(data, size);
    uint32_t seed = 0;
    // At most 16 bytes are mixed in, wrapping as unsigned arithmetic does; the text "AB" gives 65
    // * 31 + 66 = 2081.
    for (auto c : text.substr(0, 16))
        seed = seed * 31 + static_cast<unsigned char>(c);
    // A deal costs far more than reading a row: a few accepted rows per input tell as much.
    int line = 0;
    int dealt = 0;
    for (const auto& row : StageTableReader::splitRows(text)) {
        ++line;
        // The counter moves only when the row is accepted, so refused rows do not use up the four
        // deals.
        if (StageTableReader::problem(row).empty() && dealt++ < 4)
            checkDeal(row, seed + static_cast<uint32_t>(line));
    }

    // And through the game control object, as --assets DIR would give it.
    static const std::string folder = [] {
        std::string dir = fuzz::setUpProcess() + "assets/";
        // Done once per process, as part of a static's initializer; the folder written below is
        // listed ahead of the real assets.
        engine::FileUtils::getInstance().setSearchPaths({dir, SPIDER_ASSETS_DIR});
        return dir;
    }();
    fuzz::clearWritableFolder();
    // The folder has to exist before the write, and this comes after the clearing; an existing
    // folder is no error here.
    std::filesystem::create_directories(folder + "stageinfotxt");
    fuzz::writeFile("assets/stageinfotxt/stagedata.txt", text);
    hGameControl* control = hGameControl::shareInstance();
    // The control object outlives a single input, so rows kept from the previous one are dropped
    // before the table is loaded again.
    control->m_aStageInfo.clear();
    control->stageDataInit();
    for (const auto& row : control->m_aStageInfo)
        if (!StageTableReader::problem(row).empty())
            fuzz::broken("the game control object kept a row the reader refuses");
    return 0;
}
