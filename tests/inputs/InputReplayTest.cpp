// Replays every input under tests/inputs/<reader>/ through its reader with the checks of its fuzz target.
#include "app/AppOptions.h"
#include "app/Application.h"
#include "app/desktop/DesktopFrontEnd.h"
#include "app/HeadlessRunner.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "records/SavedBoardCodec.h"
#include "records/StageTableReader.h"
#include "rules/HistoryRules.h"
#include "rules/RandomLayout.h"
#include "rules/UndoRules.h"
#include "tests/support/FullBoard.h"
#include "tests/support/RandomPlay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Gives each file's name with its raw bytes. The folder is walked in no fixed order, so no test
// may count on one input coming before another.
std::vector<std::pair<std::string, std::string>> inputsOf(const std::string& reader)
{
    std::vector<std::pair<std::string, std::string>> out;
    const fs::path folder = fs::path(SPIDER_SOURCE_DIR) / "tests/inputs" / reader;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        out.emplace_back(entry.path().filename().string(), bytes.str());
    }
    // An empty folder fails here; otherwise the loops over it would pass without trying anything.
    EXPECT_FALSE(out.empty()) << reader;
    return out;
}

class InputReplay : public ::testing::Test {
protected:
    // Quiet is a switch for the whole process, so TearDown has to turn it off again for the tests
    // that read the log.
    void SetUp() override { engine::Log::setQuiet(true); }
    void TearDown() override { engine::Log::setQuiet(false); }
};

TEST_F(InputReplay, PropertyListsReadAlikeFromFileAndMemory)
{
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array and the
    // path can only be built after the call.
    char pattern[] = "/tmp/spider-inputs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/input.plist";
    for (const auto& [name, bytes] : inputsOf("property_list")) {
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // the file is read. Each input overwrites the last.
        std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_EQ(engine::PropertyList::readDictionary(path), engine::PropertyList::parseDictionary(bytes)) << name;
    }
    fs::remove_all(pattern);
}

TEST_F(InputReplay, UndoHistoriesAreWholeOrRefused)
{
    for (const auto& [name, bytes] : inputsOf("undo_history")) {
        auto dictionary = engine::PropertyList::parseDictionary(bytes);
        auto steps = dictionary ? SavedBoardCodec::readUndo(*dictionary) : std::nullopt;
        // Refusing is a valid outcome; only histories that were accepted have to survive being
        // written and read again.
        if (!steps)
            continue;
        engine::Dictionary written;
        SavedBoardCodec::writeUndo(*steps, written);
        auto again = SavedBoardCodec::readUndo(written);
        ASSERT_TRUE(again) << name;
        EXPECT_EQ(again->size(), steps->size()) << name;
        // Beside the fuzz target's unfinished game: a history taken back to the end keeps every card once and
        // ends on a deal. An empty one takes nothing back, so it stands on any board.
        auto board = undoHistoryFuzzGame().board;
        if (steps->empty() || !SavedBoardCodec::historyReplays(*steps, *board, RandomLayout::classicDescription(1)))
            continue;
        // Each undo takes one step off the history and changes the board, so the cards are checked
        // after every step and not just at the end.
        while (UndoRules::undo(*board, *steps).undone)
            ASSERT_TRUE(SavedBoardCodec::holdsEveryCard(*board)) << name;
        EXPECT_EQ(HistoryRules::dealProblem(*board, RandomLayout::classicDescription(1)), "") << name;
    }
}

TEST_F(InputReplay, AcceptedStageRowsDealAllTheCards)
{
    for (const auto& [name, bytes] : inputsOf("stage_table")) {
        for (const auto& row : StageTableReader::splitRows(bytes)) {
            if (!StageTableReader::problem(row).empty())
                continue;
            uint32_t next = 1;
            // A fixed generator starting from 1 and wrapping at 32 bits, so a row is dealt the
            // same way on every run.
            DealLayout layout = RandomLayout::make(row, [&next] { return next = next * 1664525u + 1013904223u; });
            // A home cell stands for a finished run of 13 cards. With two of them, 26 cards are
            // home and the deck and columns must hold the other 78 of 104.
            size_t cards = layout.homeCells.size() * 13;
            for (auto& pile : layout.deckPiles)
                cards += static_cast<size_t>(pile->count());
            for (auto& column : layout.fieldColumns)
                cards += static_cast<size_t>(column->count());
            EXPECT_EQ(cards, 104u) << name;
        }
    }
}

TEST_F(InputReplay, ScriptsRunOrStopAtABadLine)
{
    const fs::path dir = fs::temp_directory_path() / ("spider-inputs-" + std::to_string(::getpid()));
    engine::Director::getInstance().reset();
    {
        // The inner block ends the application before the director is reset and its data folder
        // removed.
        app::AppOptions options;
        options.headless = true;
        options.dataDirectory = (dir / "data").string();
        app::Application application(options, &app::DesktopFrontEnd::shared());
        ASSERT_TRUE(application.setUp());
        application.launch();
        for (const auto& [name, bytes] : inputsOf("headless_script")) {
            std::vector<std::string> lines;
            std::istringstream text(bytes);
            for (std::string line; std::getline(text, line);)
                lines.push_back(line);
            app::HeadlessRunner runner(application);
            // The budget keeps a script that asks for endless frames from hanging the test.
            runner.setFrameBudget(600);
            const int code = runner.runLines(lines);
            EXPECT_TRUE(code == 0 || code == 2) << name;
            // The director is not reset between scripts here, so the hour is a limit on their time
            // together.
            EXPECT_LT(engine::Director::getInstance().getTotalTime(), 3600) << name;
        }
    }
    engine::Director::getInstance().reset();
    fs::remove_all(dir);
}

} // namespace
