// The unfinished game and its history as one pair, and what a board and its counters must be to be offered.
#include "RecordsFixture.h"

#include "records/SaveWriter.h"
#include "records/SavedBoardCodec.h"
#include "records/UndoDictionaryCache.h"
#include "rules/UndoRules.h"
#include "rules/SettleRules.h"
#include "rules/StockRules.h"
#include "tests/support/FullBoard.h"
#include "tests/support/RandomPlay.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <future>
#include <thread>

using SavedGamePair = RecordsFixture;

namespace {

// Gives the dictionary that a saved game with these counters should have, so tests can both write
// it as a file and compare it whole with what the game wrote. The board keys come from the codec
// and the counters are added as decimal strings.
engine::Dictionary savedAs(const PosInfo& board, int level, int points, int seconds, int moves)
{
    engine::Dictionary d;
    auto copy = PosInfo::create();
    copy->setPosInfo(&board);
    SavedBoardCodec::writeBoard(*copy, false, d);
    d.insert({ { "score", std::to_string(points) }, { "time", std::to_string(seconds) }, { "move", std::to_string(moves) },
               { "lv", std::to_string(level) } });
    return d;
}

// Fixed counters (480 points, 95 s, 20 moves) mean that two boards passed through here at the same
// level differ only in their cards.
engine::Dictionary nowClassic(const PosInfo& board, int level = 1) { return savedAs(board, level, 480, 95, 20); }

// Encodes the steps in full, with no byte cap, which also makes it the measure for the size of an
// uncut history.
engine::Dictionary undoOf(const StackGameDataArray& steps)
{
    engine::Dictionary d;
    SavedBoardCodec::writeUndo(steps, d);
    return d;
}

} // namespace

// Each case damages a copy of one good save and writes it to all three board files, then checks
// that none of them yields a board after a restart. The second half goes the other way and tries
// to save an empty table over good files.
TEST_F(SavedGamePair, ABoardWithoutItsHundredAndFourCardsIsNeitherOfferedNorReplayed)
{
    auto full = fullClassicBoard(1);
    const engine::Dictionary whole = nowClassic(*full);
    struct Case {
        const char* what;
        std::function<void(engine::Dictionary&)> change;
    };
    const Case cases[] = {
        { "one card", [](engine::Dictionary& d) { d = { { "m_CFieldCell[0][0]", "5,0,5,1" }, { "score", "480" } }; } },
        { "only the score", [](engine::Dictionary& d) { d = { { "score", "480" } }; } },
        { "a card missing", [](engine::Dictionary& d) { d.erase("m_aDeckCell[4][9]"); } },
        { "a completed cell of one card", [](engine::Dictionary& d) {
             // The card is moved, not dropped, so the number of card keys stays the same. This
             // case fails only because a completed cell must hold a full run.
             d["m_aHomeCell[0][0]"] = d.at("m_aDeckCell[4][9]");
             d.erase("m_aDeckCell[4][9]");
         } },
    };
    // The undamaged save must be offered first, or the null checks below would prove nothing. The
    // comma makes sure the file is written before control() looks for it.
    ASSERT_TRUE((writePlist(hGameControl::kNowClassicFile, whole), control().m_CNowClassicPosInfo)) << "base case";
    for (const auto& k : cases) {
        engine::Dictionary d = whole;
        k.change(d);
        writePlist(hGameControl::kNowClassicFile, d);
        // The retry files hold the same board without the four counters, so a refusal there can
        // only come from the cards.
        engine::Dictionary retry = d;
        for (auto* counter : { "score", "time", "move", "lv" })
            retry.erase(counter);
        writePlist(hGameControl::kRetryClassicFile, retry);
        writePlist(hGameControl::kRetryStageFile, retry);
        restart();
        EXPECT_EQ(control().m_CNowClassicPosInfo, nullptr) << k.what;
        EXPECT_EQ(control().m_CRetryClassicPosInfo, nullptr) << k.what;
        EXPECT_EQ(control().m_CRetryStagePosInfo, nullptr) << k.what;
    }

    // Nor is one ever written: an empty table saves nothing over the unfinished game or the retry deal.
    restart();
    // One file is filled and the other left empty, so the checks below show both that an old save
    // is kept and that no new one appears.
    writePlist(hGameControl::kNowClassicFile, whole);
    writePlist(hGameControl::kRetryClassicFile, {});
    restart();
    auto empty = PosInfo::create();
    StackGameDataArray none;
    // Both ways of saving are tried: the board together with its history, and the board alone by
    // its kind.
    control().saveNowClassicGame(&none, empty.get());
    control().savePosInfo(eSaveKind_NowClassicMode, empty.get());
    control().savePosInfo(eSaveKind_RetryClassicMode, empty.get());
    EXPECT_EQ(plist(hGameControl::kNowClassicFile), whole);
    EXPECT_TRUE(plist(hGameControl::kRetryClassicFile).empty());
    EXPECT_TRUE(control().m_CNowClassicPosInfo);
    EXPECT_FALSE(exists(hGameControl::kUndoFile));
}

// Each row spoils or moves one counter of an otherwise good level 2 save. The score is tested on
// both sides of its limit: 1300 is offered and 1301 is not.
TEST_F(SavedGamePair, CountersOutOfRangeAreRefused)
{
    auto full = fullClassicBoard(2);
    // The time 2147483640 is 7 below the largest 32-bit int, so it can still be read as a number
    // and has to be refused by its range.
    const struct {
        const char* key;
        const char* value;
        bool offered;
    } cases[] = {
        { "time", "2147483640", false }, { "time", "-100", false }, { "move", "2147483647", false },
        { "move", "-1", false }, { "lv", "0", false }, { "score", "-5", false }, { "score", "1301", false },
        { "time", "99999999", true }, { "score", "1300", true }, { "score", "0", true },
    };
    for (const auto& k : cases) {
        auto d = nowClassic(*full, 2);
        d[k.key] = k.value;
        writePlist(hGameControl::kNowClassicFile, d);
        restart();
        EXPECT_EQ(control().m_CNowClassicPosInfo != nullptr, k.offered) << k.key << " " << k.value;
        if (!k.offered) {
            // Rows that break another counter still carry time 95, so a loader that stored the
            // time before checking the rest would show 95 here.
            EXPECT_EQ(control().m_nSaveTime, 0) << k.key << " " << k.value; // nothing half-loaded
        }
    }
}

// A crash between the two files of one save leaves the history one save ahead of its board.
TEST_F(SavedGamePair, AHistoryThatDoesNotFitItsBoardIsDroppedAndTheBoardOffered)
{
    // The two boards are one stock deal apart. The deal's step is recorded in steps, so that
    // history fits the board after the deal and not the one before it.
    auto before = fullClassicBoard(1);
    auto after = PosInfo::create();
    after->setPosInfo(before.get());
    StackGameDataArray steps;
    ASSERT_EQ(StockRules::deal(*after, true, steps).check, DealCheck::Ok);

    writePlist(hGameControl::kNowClassicFile, nowClassic(*after));
    writePlist(hGameControl::kUndoFile, undoOf(steps));
    auto fits = control().loadNowClassicUndo();
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->size(), 1u);

    // Only the board file goes back to the state before the deal. The undo file still holds the
    // deal's step.
    writePlist(hGameControl::kNowClassicFile, nowClassic(*before));
    restart();
    // Cleared so that the message looked for below must come from this load.
    m_log.clear();
    ASSERT_TRUE(control().m_CNowClassicPosInfo);
    EXPECT_FALSE(control().loadNowClassicUndo());
    EXPECT_TRUE(logged("does not fit the saved board"));

    // A run removal names the run's column place in both arrays: it fits once the run lies in its cell.
    auto run = PosInfo::create();
    // Builds a full run in column 0 from rank 12 down to rank 0, the order in which a finished run
    // lies on the table.
    for (int rank = 12; rank >= 0; --rank)
        run->m_CFieldCell[0]->addCardInfo(CardInfo::createWithCardInfo(rank, 0, rank, true).get());
    auto unsettled = PosInfo::create();
    unsettled->setPosInfo(run.get());
    StackGameDataArray removal;
    BoardLook look;
    // Settling takes the run off the board and records that in removal. The copy made just before
    // keeps the run in its column, so one step can be judged against both states.
    ASSERT_EQ(SettleRules::settle(*run, look, removal).action, SettleAction::RunRemoved);
    EXPECT_TRUE(SavedBoardCodec::historyFits(removal, *run));
    EXPECT_FALSE(SavedBoardCodec::historyFits(removal, *unsettled));
}

// A history cut to the file's cap keeps its newest steps: the game is offered with them, and they undo the
// saved board back as far as they reach.
TEST_F(SavedGamePair, AHistoryCutToTheCapLoadsAndUndoesAsFarAsItsSteps)
{
    auto board = fullClassicBoard(1);
    StackGameDataArray steps;
    for (int deal = 0; deal < 5; ++deal)
        ASSERT_EQ(StockRules::deal(*board, true, steps).check, DealCheck::Ok);
    UndoDictionaryCache cache;
    // Half the size of the full encode forces some steps out. The two assertions on kept make sure
    // the cut really falls inside the history.
    cache.setByteCap(engine::PropertyList::serialize(undoOf(steps)).size() / 2);
    // The same steps are passed twice, here and in the write below, yet the notice about unsaved
    // steps may be logged only once.
    cache.update(steps);
    ASSERT_TRUE(SaveWriter::writeText(cache.update(steps), path(hGameControl::kUndoFile)));
    EXPECT_EQ(std::count_if(m_log.begin(), m_log.end(),
                            [](const std::string& line) { return line.find("are not saved") != std::string::npos; }),
              1);
    // The cut takes the oldest steps, so kept counts from the newest end. With 5 steps and 3 left
    // out, the file would hold the last 2.
    const size_t kept = steps.size() - cache.stepsLeftOut();
    ASSERT_GT(kept, 0u);
    ASSERT_LT(kept, steps.size());
    writePlist(hGameControl::kNowClassicFile, nowClassic(*board));

    restart();
    ASSERT_TRUE(control().m_CNowClassicPosInfo);
    auto loaded = control().loadNowClassicUndo();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), kept);
    auto replayed = PosInfo::create();
    replayed->setPosInfo(control().m_CNowClassicPosInfo.get());
    // Undoes until no step is left to take back. Every board on the way must still hold all the
    // cards of a level 1 game.
    while (UndoRules::undo(*replayed, *loaded).undone)
        ASSERT_TRUE(SavedBoardCodec::holdsEveryCard(*replayed, 1));
    // Back where the live game stood before its first kept step.
    StackGameDataArray live = steps;
    // Takes the live board back by the same number of steps. With 5 steps and 2 kept, the loop
    // stops when live is down to 3; steps keeps its length, so the bound does not move.
    while (live.size() > steps.size() - kept)
        UndoRules::undo(*board, live);
    EXPECT_EQ(nowClassic(*replayed), nowClassic(*board));
}

// First makes a complete save to learn the old contents, then lays out by hand the files of a
// second save that broke off, once without and once with the commit mark. After a restart the
// board and history must be both old or both new.
TEST_F(SavedGamePair, APairIsWrittenWholeAndAnInterruptedOneIsFinishedOrDropped)
{
    FakeTable table;
    table.seconds = 40;
    control().setGameTable(&table);
    auto board = fullClassicBoard(1);
    StackGameDataArray steps;
    control().saveNowClassicGame(&steps, board.get());
    const auto oldBoard = plist(hGameControl::kNowClassicFile);
    const auto oldUndo = plist(hGameControl::kUndoFile);
    EXPECT_EQ(oldBoard.at("time"), "40");
    for (auto* staged : { hGameControl::kNowClassicNextFile, hGameControl::kUndoNextFile, hGameControl::kNowClassicCommitFile })
        EXPECT_FALSE(exists(staged)) << staged;

    // The next save, staged as a crash would leave it: before its commit mark it is dropped, after it finished.
    ASSERT_EQ(StockRules::deal(*board, true, steps).check, DealCheck::Ok);
    // This board carries time 95 against the 40 of the first save, so the two differ in their
    // counters as well as their cards.
    const auto newBoard = nowClassic(*board);
    const auto newUndo = undoOf(steps);
    for (bool committed : { false, true }) {
        writePlist(hGameControl::kNowClassicFile, oldBoard);
        writePlist(hGameControl::kUndoFile, oldUndo);
        writePlist(hGameControl::kNowClassicNextFile, newBoard);
        writePlist(hGameControl::kUndoNextFile, newUndo);
        if (committed) {
            // With the mark present and the history already in place, only the staged board is
            // left to move. Recovery must therefore accept that one staged file is gone.
            writeText(hGameControl::kNowClassicCommitFile, "");
            // The history was already renamed into place when the crash came.
            std::filesystem::rename(path(hGameControl::kUndoNextFile), path(hGameControl::kUndoFile));
        }
        restart();
        // Called for its effect alone: creating the instance runs the recovery, which has to
        // happen before the files are read below.
        control();
        EXPECT_EQ(plist(hGameControl::kNowClassicFile), committed ? newBoard : oldBoard);
        EXPECT_EQ(plist(hGameControl::kUndoFile), committed ? newUndo : oldUndo);
        for (auto* staged : { hGameControl::kNowClassicNextFile, hGameControl::kUndoNextFile, hGameControl::kNowClassicCommitFile })
            EXPECT_FALSE(exists(staged)) << staged;
        ASSERT_TRUE(control().m_CNowClassicPosInfo);
        // Even an empty history that belongs to its board loads as an array, here with 0 steps,
        // and not as null.
        EXPECT_EQ(control().loadNowClassicUndo()->size(), committed ? 1u : 0u);
    }
}

// A folder where the pair's staged or placed files go is cleared away by the next save, which then lands;
// only that save says so.
TEST_F(SavedGamePair, AFolderInTheWayOfThePairIsClearedOnce)
{
    FakeTable table;
    auto board = fullClassicBoard(1);
    StackGameDataArray steps;
    for (auto* name : { hGameControl::kUndoNextFile, hGameControl::kNowClassicNextFile, hGameControl::kNowClassicCommitFile,
             hGameControl::kUndoFile, hGameControl::kNowClassicFile }) {
        for (bool holdsAFile : { false, true }) {
            SCOPED_TRACE(std::string(name) + (holdsAFile ? " (a folder holding a file)" : " (an empty folder)"));
            restart();
            // Every case begins with an empty directory, so the folder made below is the only
            // thing in the way.
            std::filesystem::remove_all(m_dir);
            std::filesystem::create_directories(m_dir);
            control().setGameTable(&table);
            // Made after control() has started up, so it is the save that meets the folder and not
            // the loading.
            std::filesystem::create_directory(path(name));
            // A folder with something in it cannot simply be removed or renamed over like an empty
            // one, so both kinds are tried.
            if (holdsAFile)
                writeText(std::string(name) + "/left.txt", "kept");
            m_log.clear();
            for (int save = 1; save <= 2; ++save) {
                // The times 10 and 20 tell the two saves apart. Without them, a second save that
                // failed would look the same as one that landed.
                table.seconds = 10 * save;
                control().saveNowClassicGame(&steps, board.get());
                EXPECT_EQ(plist(hGameControl::kNowClassicFile), savedAs(*board, 1, table.points, table.seconds, table.moves))
                    << "save " << save;
                EXPECT_TRUE(plist(hGameControl::kUndoFile).empty()) << "save " << save;
                // This call is also true for a folder, so it catches one that was left standing as
                // well as a staged file.
                EXPECT_FALSE(std::filesystem::exists(path(hGameControl::kUndoNextFile)));
                EXPECT_FALSE(std::filesystem::exists(path(hGameControl::kNowClassicCommitFile)));
            }
            // Counted over both saves: the first names the path it cleared, and the second has
            // nothing to report.
            EXPECT_EQ(std::count_if(m_log.begin(), m_log.end(), [&](const std::string& line) { return line.find(name) != std::string::npos; }), 1);
            if (holdsAFile) {
                EXPECT_EQ(readText(std::string(name) + ".corrupt/left.txt"), "kept");
            }
        }
    }
}

// A settings file damaged after launch (a bad cloud copy) is set aside; the next save keeps every record.
TEST_F(SavedGamePair, ASettingsFileLostDuringARunIsRewrittenFromMemory)
{
    install("etc_older_build.plist", hGameControl::kEtcFile);
    auto& c = control();
    ASSERT_EQ(c.m_nBestScore[0], 612);
    // Replaces the file under the running game, whose memory still holds the values read at the
    // start.
    install("not_a_plist.txt", hGameControl::kEtcFile);
    c.etcGameData_Load(); // what the host's "c 1" does
    c.etcGameData_Save(eSaveKind_Review, 2);
    restart();
    // These values can only have come from memory, because the file on disk was unreadable when
    // the save was made.
    EXPECT_EQ(control().m_nBestScore, (std::array<int, 3>{ 612, 0, 0 }));
    EXPECT_EQ(control().m_nBestMove[2], 150);
    EXPECT_EQ(control().m_nMultiPoint, 9);
    EXPECT_FALSE(control().m_bEmptyDeal);
    EXPECT_EQ(control().m_nReview, 2);

    // The same when the run itself made the file.
    std::filesystem::remove(path(hGameControl::kEtcFile));
    restart();
    FakeTable table;
    // The best score is kept per level and the level is taken from the table, so one must be set
    // before the save.
    control().setGameTable(&table);
    control().etcGameData_Save(eSaveKind_ClassicBestScore, 777);
    install("not_a_plist.txt", hGameControl::kEtcFile);
    control().etcGameData_Load();
    control().etcGameData_Save(eSaveKind_Review, 1);
    control().setGameTable(nullptr);
    restart();
    EXPECT_EQ(control().m_nBestScore[0], 777);
}

// A retry or a new deal forgets the game while the writer may still hold its last autosave: that save lands
// first, so the files end empty. The writer is held busy until the forget returns, or long enough that a
// forget waiting for it must be waiting; either way the queued save can only land after a forget that does
// not wait.
TEST_F(SavedGamePair, ForgettingTheGameWaitsForTheSaveStillBeingWritten)
{
    FakeTable table;
    control().setGameTable(&table);
    SaveWriter& writer = SaveWriter::shared();
    writer.setBackground(true);
    std::promise<void> open;
    std::shared_future<void> gate = open.get_future().share();
    writer.writeUndoThen({}, [gate](const std::string&) { gate.wait(); });
    GameState game = playedClassicGame(3, 10);
    control().saveNowClassicGame(game);
    std::promise<void> forgotten;
    std::thread opener([&open, returned = forgotten.get_future()] {
        returned.wait_for(std::chrono::milliseconds(300));
        open.set_value();
    });
    control().forgetNowClassicGame();
    forgotten.set_value();
    opener.join();
    writer.flush();
    writer.setBackground(false);
    EXPECT_TRUE(plist(hGameControl::kNowClassicFile).empty());
    EXPECT_TRUE(plist(hGameControl::kUndoFile).empty());
    restart();
    EXPECT_FALSE(control().m_CNowClassicPosInfo);
}

// The table's periodic save leaves the disk alone while only the clock moves, up to a minute of it; any change
// to the game is saved at the next one, and an explicit save always writes the clock as it stands.
TEST_F(SavedGamePair, ThePeriodicSaveWaitsWhileOnlyTheClockMoves)
{
    std::mt19937 random(5);
    GameState game = playedClassicGame(5, 6);
    game.seconds = 100;
    auto savedTime = [this] { return plist(hGameControl::kNowClassicFile)["time"]; };
    control().autosaveNowClassicGame(game);
    ASSERT_EQ(savedTime(), "100") << "the run's first save is written";

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* savedAfter;
    };
    const Step steps[] = {
        { "the clock alone", [&] { game.seconds = 110; }, "100" },
        { "the clock, just under a minute", [&] { game.seconds = 159; }, "100" },
        { "a move", [&] { game.seconds = 160; ASSERT_TRUE(playOneMove(game, random)); }, "160" },
        { "an undo", [&] { game.seconds = 170; ASSERT_TRUE(game.undoStep().undone); }, "170" },
        { "the clock, a minute", [&] { game.seconds = 230; }, "230" },
    };
    for (const auto& step : steps) {
        step.change();
        control().autosaveNowClassicGame(game);
        EXPECT_EQ(savedTime(), step.savedAfter) << step.what;
    }
    game.seconds = 231;
    control().saveNowClassicGame(game);
    EXPECT_EQ(savedTime(), "231") << "an explicit save";
    // A forgotten game's successor is saved at once.
    control().forgetNowClassicGame();
    game.seconds = 232;
    control().autosaveNowClassicGame(game);
    EXPECT_EQ(savedTime(), "232") << "after a forget";
}
