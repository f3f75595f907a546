// Kills a long Classic game with SIGKILL in the middle of its saves, a few hundred times, and checks after each
// kill that the files on disk are the last whole save or the one under way, board and history in step, and
// that the game is offered, loads equal to its file and undoes.
//
// The child is this program again (KillTest.ChildPlays, skipped unless SPIDER_KILLTEST_CHILD names the data
// folder). It continues the saved game (or deals one), plays and saves the pair after every move, and tells
// the parent over a pipe what each save is about to write and when it is done. Half of the kills come from
// the writer's own kill hook (SPIDER_KILL_AT, a chosen step of the save path: mid-write, before and after each
// rename, during the next start's recovery), half at a random moment.
//
// SPIDER_KILLTEST_KILLS sets the number of kills (default 40); scripts/killtest N runs N of them.
#include "engine/AudioPlayer.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/RecordingAudioBackend.h"
#include "records/GameTableState.h"
#include "records/SavedBoardCodec.h"
#include "records/SaveWriter.h"
#include "records/hGameControl.h"
#include "records/hSound.h"
#include "rules/RandomLayout.h"
#include "rules/ScoreRules.h"
#include "rules/UndoRules.h"
#include "tests/support/RandomPlay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSavesPerChild = 120;
constexpr size_t kLongestHistory = 400;
// Kill points one pair save passes: three per file written (mid-write, before, after its rename) for the two
// staged halves and the commit mark, and one after each of the two renames into place.
constexpr int kPointsPerSave = 11;

// The table as the saves see it: the game being played.
struct PlayingTable : GameTableState {
    const GameState& gameState() const override { return game; }
    bool isAnyCardSpriteMoving() const override { return false; }
    GameState game;
};

void quietWorld(const std::string& dir)
{
    engine::Log::setQuiet(true);
    engine::FileUtils::getInstance().setWritablePath(dir);
    engine::AudioPlayer::getInstance().setBackend(std::make_unique<engine::RecordingAudioBackend>());
    hGameControl::destroyInstance();
    hSound::destroyInstance();
}

// ---- The pipe between the child and the parent: a type byte, a length, the text.

void sendFrame(int fd, char type, const std::string& text)
{
    uint32_t length = static_cast<uint32_t>(text.size());
    std::string frame(1, type);
    frame.append(reinterpret_cast<const char*>(&length), sizeof length);
    frame += text;
    for (size_t done = 0; done < frame.size();) {
        ssize_t n = ::write(fd, frame.data() + done, frame.size() - done);
        if (n <= 0)
            std::_Exit(3); // the parent is gone
        done += static_cast<size_t>(n);
    }
}

bool readAll(int fd, char* out, size_t size)
{
    for (size_t done = 0; done < size;) {
        ssize_t n = ::read(fd, out + done, size - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

engine::Dictionary boardFileOf(const PosInfo& board, const GameState& counters)
{
    auto copy = PosInfo::create();
    copy->setPosInfo(&board);
    engine::Dictionary d;
    SavedBoardCodec::writeBoard(*copy, false, d);
    d["score"] = std::to_string(counters.score);
    d["time"] = std::to_string(counters.seconds);
    d["move"] = std::to_string(counters.moves);
    d["lv"] = std::to_string(counters.level);
    return d;
}

engine::Dictionary undoFileOf(const StackGameDataArray& steps)
{
    engine::Dictionary d;
    SavedBoardCodec::writeUndo(steps, d);
    return d;
}

void newDeal(GameState& game, std::mt19937& random)
{
    game.level = 1 + static_cast<int>(random() % 3);
    game.resetCounters();
    DealLayout layout = RandomLayout::make(RandomLayout::classicDescription(game.level), [&] { return static_cast<uint32_t>(random()); });
    game.board = PosInfo::create();
    for (size_t c = 0; c < PosInfo::kFieldCount; ++c)
        game.board->m_CFieldCell[c]->setCardRowInfo(layout.fieldColumns[c].get());
    game.board->m_aDeckCell = layout.deckPiles;
    game.history.clear();
}

// ---- What the parent keeps of the child's saves and checks after each kill.

struct Pair {
    bool present = false; // false: no save yet (no files, or empty ones)
    engine::Dictionary board;
    engine::Dictionary undo;
    bool operator==(const Pair& other) const
    {
        return present == other.present && (!present || (board == other.board && undo == other.undo));
    }
};

struct ChildReport {
    std::mutex lock;
    std::condition_variable changed;
    bool ready = false;
    bool ended = false;
    Pair committed; // the last save the child finished
    Pair pending;   // the save under way, if any
    bool hasPending = false;
    int saves = 0;
};

void readReports(int fd, ChildReport& report)
{
    Pair staged;
    for (;;) {
        char type = 0;
        uint32_t length = 0;
        if (!readAll(fd, &type, 1) || !readAll(fd, reinterpret_cast<char*>(&length), sizeof length))
            break;
        std::string text(length, '\0');
        if (!readAll(fd, text.data(), length))
            break;
        std::lock_guard<std::mutex> hold(report.lock);
        switch (type) {
        case 'R': report.ready = true; break;
        case 'B': staged.board = engine::PropertyList::parseDictionary(text).value_or(engine::Dictionary{}); break;
        case 'U':
            staged.undo = engine::PropertyList::parseDictionary(text).value_or(engine::Dictionary{});
            staged.present = true;
            report.pending = staged;
            report.hasPending = true;
            break;
        case 'D':
            report.committed = report.pending;
            report.hasPending = false;
            ++report.saves;
            break;
        default: break;
        }
        report.changed.notify_all();
    }
    std::lock_guard<std::mutex> hold(report.lock);
    report.ended = true;
    report.changed.notify_all();
}

std::string dataFile(const std::string& dir, const char* name) { return dir + name; }

Pair pairOnDisk(const std::string& dir)
{
    Pair pair;
    auto board = engine::PropertyList::readDictionary(dataFile(dir, hGameControl::kNowClassicFile));
    auto undo = engine::PropertyList::readDictionary(dataFile(dir, hGameControl::kUndoFile));
    pair.present = board && !board->empty();
    if (pair.present) {
        pair.board = *board;
        pair.undo = undo.value_or(engine::Dictionary{{"<missing>", ""}});
    }
    return pair;
}

} // namespace

TEST(KillTest, ChildPlays)
{
    const char* dir = std::getenv("SPIDER_KILLTEST_CHILD");
    if (!dir)
        GTEST_SKIP() << "run by KillTest.KilledMidSave";
    const int fd = std::atoi(std::getenv("SPIDER_KILLTEST_FD"));
    std::mt19937 random(static_cast<uint32_t>(std::atoi(std::getenv("SPIDER_KILLTEST_SEED"))));
    quietWorld(dir);
    hGameControl& control = *hGameControl::shareInstance(); // finishes or drops an interrupted save
    PlayingTable table;
    control.setGameTable(&table);
    GameState& game = table.game;
    if (control.m_CNowClassicPosInfo) {
        game.board = PosInfo::create();
        game.board->setPosInfo(control.m_CNowClassicPosInfo.get());
        game.history = control.loadNowClassicUndo().value_or(StackGameDataArray{});
        game.level = control.m_nSaveLv;
        game.restoreCounters(control.m_nSaveTime, control.m_nSaveMove, control.m_nSaveScore);
    } else {
        newDeal(game, random);
    }
    sendFrame(fd, 'R', "");
    // As the program saves: on the writer's thread. A save counts as done once the writer has landed it.
    SaveWriter::shared().setBackground(true);
    for (int save = 0; save < kSavesPerChild; ++save) {
        if (game.history.size() > kLongestHistory || !playOneMove(game, random))
            newDeal(game, random);
        game.seconds = ScoreRules::countUp(game.seconds + 9);
        sendFrame(fd, 'B', engine::PropertyList::serialize(boardFileOf(*game.board, game)));
        sendFrame(fd, 'U', engine::PropertyList::serialize(undoFileOf(game.history)));
        control.saveNowClassicGame(game);
        SaveWriter::shared().flush();
        sendFrame(fd, 'D', "");
    }
    control.setGameTable(nullptr);
    std::_Exit(0);
}

TEST(KillTest, KilledMidSave)
{
    const char* wanted = std::getenv("SPIDER_KILLTEST_KILLS");
    const int kills = wanted ? std::max(1, std::atoi(wanted)) : 40;
    char pattern[] = "/tmp/spider_killtest_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = std::string(pattern) + "/";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::mt19937 random(20261223u);

    Pair expected; // what the last check found on disk
    int killed = 0, atChosenPoint = 0, atRandomTime = 0, rolledForward = 0, failures = 0, saves = 0;
    auto fail = [&](int round, const std::string& what) {
        if (++failures <= 10)
            ADD_FAILURE() << "round " << round << ": " << what;
    };

    for (int round = 0; killed < kills && round < kills * 3; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const bool chosen = round % 2 == 0;
        const long killAt = 1 + static_cast<long>(random() % (kPointsPerSave * 40));
        const uint32_t childSeed = static_cast<uint32_t>(random());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            ::setenv("SPIDER_KILLTEST_CHILD", dir.c_str(), 1);
            ::setenv("SPIDER_KILLTEST_FD", std::to_string(fds[1]).c_str(), 1);
            ::setenv("SPIDER_KILLTEST_SEED", std::to_string(childSeed).c_str(), 1);
            if (chosen)
                ::setenv("SPIDER_KILL_AT", std::to_string(killAt).c_str(), 1);
            else
                ::unsetenv("SPIDER_KILL_AT");
            ::execl(self.c_str(), self.c_str(), "--gtest_filter=KillTest.ChildPlays", "--gtest_brief=1",
                    static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(fds[1]);
        ChildReport report;
        std::thread reader([&] { readReports(fds[0], report); });
        if (!chosen) {
            std::unique_lock<std::mutex> hold(report.lock);
            report.changed.wait(hold, [&] { return report.ready || report.ended; });
            hold.unlock();
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        reader.join();
        ::close(fds[0]);
        const bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (!wasKilled && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            fail(round, "the child failed (status " + std::to_string(status) + ")");
            continue;
        }
        killed += wasKilled;
        (chosen ? atChosenPoint : atRandomTime) += wasKilled;
        saves += report.saves;

        // Every file there parses; the commit mark's presence decides between the staged and the placed pair.
        for (auto* name : { hGameControl::kNowClassicFile, hGameControl::kUndoFile, hGameControl::kNowClassicNextFile,
                 hGameControl::kUndoNextFile }) {
            if (std::filesystem::exists(dataFile(dir, name)) && !engine::PropertyList::readDictionary(dataFile(dir, name)))
                fail(round, std::string(name) + " does not parse");
        }
        rolledForward += std::filesystem::exists(dataFile(dir, hGameControl::kNowClassicCommitFile));

        // What a restart sees: the old save or the new one, never a mix.
        quietWorld(dir);
        hGameControl& control = *hGameControl::shareInstance();
        const Pair onDisk = pairOnDisk(dir);
        const Pair old = report.saves > 0 ? report.committed : expected;
        if (!(onDisk == old) && !(report.hasPending && onDisk == report.pending)) {
            fail(round, std::string("the files hold neither the old nor the new save") + (onDisk.present ? "" : " (no game)"));
            expected = onDisk;
            continue;
        }
        expected = onDisk;
        if (!onDisk.present)
            continue;

        // Offered, equal to its file, and the first undo moves cards.
        if (!control.m_CNowClassicPosInfo || !control.isPosInfo(eSaveKind_NowClassicMode)) {
            fail(round, "the saved game is not offered");
            continue;
        }
        GameState saved;
        saved.level = control.m_nSaveLv;
        saved.restoreCounters(control.m_nSaveTime, control.m_nSaveMove, control.m_nSaveScore);
        if (boardFileOf(*control.m_CNowClassicPosInfo, saved) != onDisk.board)
            fail(round, "the loaded game differs from its file");
        auto history = control.loadNowClassicUndo();
        auto written = SavedBoardCodec::readUndo(onDisk.undo);
        if (!history || !written || history->size() != written->size()) {
            fail(round, "the history is out of step with its board");
            continue;
        }
        if (!history->empty()) {
            auto copy = PosInfo::create();
            copy->setPosInfo(control.m_CNowClassicPosInfo.get());
            const engine::Dictionary before = boardFileOf(*copy, saved);
            if (!UndoRules::undo(*copy, *history).undone || boardFileOf(*copy, saved) == before)
                fail(round, "the first undo moves nothing");
        }
    }
    hGameControl::destroyInstance();
    hSound::destroyInstance();
    engine::AudioPlayer::getInstance().setBackend(nullptr);
    std::printf("kill test: %d kills (%d at chosen save steps, %d at random times), %d saves finished, "
                "%d interrupted pairs finished at the next start, %d failures\n",
                killed, atChosenPoint, atRandomTime, saves, rolledForward, failures);
    EXPECT_EQ(failures, 0);
    EXPECT_GE(killed, kills);
    std::error_code error;
    std::filesystem::remove_all(dir, error);
}
