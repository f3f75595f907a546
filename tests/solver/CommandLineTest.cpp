// spider-solve as a player or a script runs it: seeded Classic deals in JSON, a saved-game file, the
// empty-column deal option, and bad command lines.
#include "SolverTestSupport.h"

#include "engine/PropertyList.h"
#include "records/SavedBoardCodec.h"
#include "solver/ClassicDeal.h"
#include "tests/tablerules/BoardText.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace solvertest;

namespace {

struct ToolRun {
    // Stays -1 when the tool could not be started.
    int status = -1;
    std::vector<std::string> lines; // standard output
};

// Run from `directory` when one is given.
ToolRun solve(const std::string& arguments, const std::string& directory = "")
{
    ToolRun run;
    // The && keeps the tool from running in the wrong place if cd fails. After the cd,
    // SPIDER_SOLVE_PATH must still lead to the tool, so a path relative to the test's own
    // directory would not do. The arguments are split into words by the shell, and standard error
    // is dropped so that it cannot mix with the answers.
    const std::string command = (directory.empty() ? "" : "cd '" + directory + "' && ") +
                                std::string(SPIDER_SOLVE_PATH) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[1 << 16];
    std::string text;
    // Reads to the end of the output before pclose, so the tool can finish writing however much it
    // prints.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    const int status = pclose(pipe);
    // WEXITSTATUS has a meaning only after a normal exit. Anything else becomes -1, which matches
    // none of the statuses the tests expect.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(text);
    // A final newline adds no extra entry, and empty output gives no lines, which is what the
    // bad-input test relies on. A blank line in between would count as a line.
    for (std::string line; std::getline(in, line);)
        run.lines.push_back(line);
    return run;
}

Json::Value parse(const std::string& line)
{
    Json::Value value;
    std::istringstream in(line);
    Json::CharReaderBuilder builder;
    std::string errors;
    // Bad JSON is recorded as a failure without stopping; the value is returned all the same and
    // the caller's checks run on it.
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << line;
    return value;
}

solver::MoveList movesOf(const Json::Value& moves)
{
    solver::MoveList out;
    for (const auto& m : moves) {
        // A move is an array whose first entry names its kind. "deal" needs nothing more; any
        // other word is read as a run, with the next three integers handed to Move::run in the
        // order printed.
        if (m[0].asString() == "deal")
            out.push_back(solver::Move::deal());
        else
            out.push_back(solver::Move::run(m[1].asInt(), m[2].asInt(), m[3].asInt()));
    }
    return out;
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name holds only the process id, so the tests of one process use the same directory
        // in turn, and TearDown has to empty it between them.
        m_dir = std::filesystem::temp_directory_path() / ("spider-solve-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // The board as the game saves an unfinished game.
    std::string savedGame(PosInfo& board, int level)
    {
        engine::Dictionary d;
        SavedBoardCodec::writeBoard(board, false, d);
        // The game's figures are stored as strings beside the board's own entries. The file name
        // is fixed, so a second call in the same test overwrites the first file.
        d["score"] = "480";
        d["time"] = "60";
        d["move"] = "20";
        d["lv"] = std::to_string(level);
        const std::string path = (m_dir / "SaveKind_NowClassicMode.plist").string();
        EXPECT_TRUE(engine::PropertyList::writeDictionary(d, path));
        return path;
    }

    std::filesystem::path m_dir;
};

TEST_F(CommandLineTest, SeededDealsAnswerOneJsonObjectALineWithMovesThatWin)
{
    // All three deals must be won with --budget-ms 0, so zero cannot mean that no time is allowed;
    // the node budget is the limit that counts.
    ToolRun run = solve("--suits 2 --seed 7 --count 3 --json --budget-ms 0 --budget-nodes 3000000");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    for (size_t i = 0; i < run.lines.size(); ++i) {
        Json::Value answer = parse(run.lines[i]);
        // Answers come in seed order: 7, 8, 9.
        EXPECT_EQ(answer["seed"].asUInt(), 7 + i);
        EXPECT_EQ(answer["suits"].asInt(), 2);
        ASSERT_EQ(answer["result"].asString(), "won");
        EXPECT_GT(answer["nodes"].asUInt64(), 0u);
        EXPECT_TRUE(answer["ms"].isNumeric());
        // The moves as printed win the game's own deal for that seed.
        auto board = solver::ClassicDeal::board(2, static_cast<uint32_t>(7 + i));
        solver::ReplayResult replay = solver::Replay::play(*board, true, movesOf(answer["moves"]));
        EXPECT_TRUE(replay.legal && replay.won) << run.lines[i];
    }
}

TEST_F(CommandLineTest, StagesAreDealtFromTheShippedTable)
{
    // Both seeds must give an answer for the same stage. Only the result is checked; the moves are
    // not replayed here.
    ToolRun run = solve("--stage 1 --seed 3 --count 2 --json");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    for (const std::string& line : run.lines) {
        Json::Value answer = parse(line);
        EXPECT_EQ(answer["stage"].asInt(), 1);
        EXPECT_EQ(answer["suits"].asInt(), 1);
        EXPECT_EQ(answer["result"].asString(), "won");
    }
}

TEST_F(CommandLineTest, ASavedGameIsDecidedWithTheOptionGiven)
{
    // Three cards out and one pile: won only when the stock deals onto empty columns.
    tablerules::BoardText t(1);
    // Seven finished runs are 91 cards; with 3 on the columns and 10 in the pile that makes the
    // full 104.
    for (int j = 0; j < 7; ++j)
        t.home(j, 0);
    // The last run is split: ace, two and three lie open on columns 0 to 2, king down to four face
    // down in the pile. Seven columns are empty, so if the option forbids dealing onto them the
    // pile can never come out and the run stays incomplete.
    t.column(0, "A0").column(1, "20").column(2, "30").pile(0, "-K0 -Q0 -J0 -T0 -90 -80 -70 -60 -50 -40");
    const std::string path = savedGame(t.board(), 1);

    struct Case {
        const char* option;
        const char* result;
    };
    // The empty option has to behave like "on", which pins the default.
    for (const Case c : {Case{"", "won"}, Case{"--empty-deal on", "won"}, Case{"--empty-deal off", "lost"}}) {
        SCOPED_TRACE(c.option);
        ToolRun run = solve("--board " + path + " --json " + c.option);
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.lines.size(), 1u);
        Json::Value answer = parse(run.lines[0]);
        // No seed made this board. jsoncpp gives null for a missing member too, so leaving the key
        // out also passes.
        EXPECT_TRUE(answer["seed"].isNull());
        EXPECT_EQ(answer["suits"].asInt(), 1);
        EXPECT_EQ(answer["result"].asString(), c.result);
    }
}

TEST_F(CommandLineTest, ARelativeBoardPathIsReadFromTheWorkingDirectory)
{
    tablerules::BoardText t(1);
    for (int j = 0; j < 7; ++j)
        t.home(j, 0);
    t.column(0, "A0").column(1, "20").column(2, "30").pile(0, "-K0 -Q0 -J0 -T0 -90 -80 -70 -60 -50 -40");
    // The returned absolute path is ignored; the loop names the file relative to m_dir instead.
    savedGame(t.board(), 1);
    // Needed by the last path as well: "saves/.." resolves only if saves exists.
    std::filesystem::create_directories(m_dir / "saves");
    std::filesystem::copy_file(m_dir / "SaveKind_NowClassicMode.plist", m_dir / "saves" / "board.plist");
    for (const char* path : {"SaveKind_NowClassicMode.plist", "./SaveKind_NowClassicMode.plist", "saves/board.plist",
                             "saves/../SaveKind_NowClassicMode.plist"}) {
        SCOPED_TRACE(path);
        ToolRun run = solve(std::string("--board ") + path + " --json", m_dir.string());
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(run.lines.size(), 1u);
        EXPECT_EQ(parse(run.lines[0])["result"].asString(), "won");
    }
}

TEST_F(CommandLineTest, BadInputStopsWithAMessage)
{
    // The arguments are std::string, unlike the literals in the other tables, because several are
    // joined from temporary paths and must outlive the expression that builds them.
    struct Case {
        std::string arguments;
        int status;
    };
    std::filesystem::path broken = m_dir / "broken.plist";
    std::FILE* f = std::fopen(broken.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // A readable file with a card entry that must still be refused, unlike missing.plist, which
    // cannot be opened at all.
    std::fputs("<plist><dict><key>m_CFieldCell[0][0]</key><string>200,0,0,1</string></dict></plist>", f);
    std::fclose(f);
    std::filesystem::path shortRow = m_dir / "stagedata.txt";
    std::FILE* table = std::fopen(shortRow.c_str(), "w");
    ASSERT_NE(table, nullptr);
    // The row for stage 1 stops after five numbers.
    std::fputs("1,0,5,6,6\n", table);
    std::fclose(table);
    std::filesystem::path empty = m_dir / "empty.plist";
    // A valid property list with no board in it.
    ASSERT_TRUE(engine::PropertyList::writeDictionary({}, empty.string()));
    // Status 2 is for a command line that is wrong in itself, 1 for a well-formed one whose file
    // or stage cannot be used. 4294967295 is the largest 32-bit seed, so a count of 2 would run
    // past it. A broken board alone gives 1, but together with --stage it gives 2, so the clash of
    // options must be reported ahead of the file's contents.
    const Case cases[] = {
        {"--suits 3", 2},
        {"--seed minus", 2},
        {"--count 0", 2},
        {"--empty-deal maybe", 2},
        {"--seed 4294967295 --count 2", 2},
        {"--frobnicate", 2},
        {"--board " + (m_dir / "missing.plist").string(), 1},
        {"--board " + broken.string(), 1},
        {"--board " + empty.string(), 1},
        {"--stage 1 --stages " + shortRow.string(), 1},
        {"--stage 121", 1},
        {"--stage 1 --board " + broken.string(), 2},
        {"--winnable --stage 1", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolRun run = solve(c.arguments);
        EXPECT_EQ(run.status, c.status);
        // A refusal must leave standard output empty, so a script reading answers line by line
        // gets none.
        EXPECT_TRUE(run.lines.empty());
    }
}

} // namespace
