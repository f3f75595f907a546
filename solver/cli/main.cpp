// spider-solve: decides Classic deals by seed, stage deals or a saved board, and checks every won answer by
// playing it through the game's own rules.
#include "records/StageTableReader.h"
#include "solver/BoardFile.h"
#include "solver/ClassicDeal.h"
#include "solver/Replay.h"
#include "solver/Solver.h"
#include "solver/StageTable.h"
#include "solver/Tally.h"
#include "solver/cli/SolveOptions.h"

#include <sys/resource.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

using namespace solver;

// Writes the solution as nested arrays, each move in the order from, count, to. A stock deal
// followed by two cards going from column 3 to column 5 gives [["deal"],["move",3,2,5]], and an
// empty list gives [].
std::string movesJson(const MoveList& moves)
{
    std::string out = "[";
    for (size_t i = 0; i < moves.size(); ++i) {
        if (i)
            out += ",";
        const Move& m = moves[i];
        if (m.kind == Move::Kind::Deal)
            out += "[\"deal\"]";
        else
            out += "[\"move\"," + std::to_string(m.from) + "," + std::to_string(m.count) + "," + std::to_string(m.to) + "]";
    }
    return out + "]";
}

// Prints one result line per decided board. A board loaded from a file has no seed: JSON then
// shows null, and the text form shows the file's path in the seed's place.
void print(const SolveOptions& options, std::optional<uint32_t> seed, int suits, const Result& r)
{
    if (options.json) {
        // The c_str() pointers come from temporary strings that live until the end of this full
        // expression, so they stay valid during the call. Moving one into a pointer variable
        // beforehand would leave it dangling.
        std::printf("{\"seed\":%s,\"suits\":%d,%s\"result\":\"%s\",\"nodes\":%llu,\"ms\":%.2f,\"moves\":%s}\n",
                    seed ? std::to_string(*seed).c_str() : "null", suits,
                    options.stage ? ("\"stage\":" + std::to_string(options.stage) + ",").c_str() : "",
                    outcomeName(r.outcome), static_cast<unsigned long long>(r.nodes), r.milliseconds,
                    movesJson(r.moves).c_str());
    } else {
        std::string what = seed ? "seed " + std::to_string(*seed) : options.boardPath;
        // Stage 3 with seed 7 reads "stage 3 seed 7".
        if (options.stage)
            what = "stage " + std::to_string(options.stage) + " " + what;
        std::printf("%s suits %d: %s nodes %llu ms %.1f moves %zu\n", what.c_str(), suits, outcomeName(r.outcome),
                    static_cast<unsigned long long>(r.nodes), r.milliseconds, r.moves.size());
    }
    // Flushed per result, so a reader on a pipe sees each answer as soon as it is decided, not
    // when the buffer fills.
    std::fflush(stdout);
}

// A null row is written as [], the same as a row without cards.
std::string rowJson(const CardRowInfo* row)
{
    std::string out = "[";
    for (int i = 0; row && i < row->count(); ++i) {
        const CardInfo* c = row->getCardInfo(i);
        out += (i ? ",[" : "[") + std::to_string(c->m_nIdxNumber) + "," + std::to_string(c->m_nColor) + "," +
               std::to_string(c->m_nNumber) + "," + (c->m_bOpen ? "true" : "false") + "]";
    }
    return out + "]";
}

// A template because the board keeps its columns in a fixed array and its cells and piles in
// vectors; size(), indexing and get() on the elements are what it needs.
template <typename Rows>
std::string rowsJson(const Rows& rows)
{
    std::string out = "[";
    for (size_t i = 0; i < rows.size(); ++i)
        out += (i ? "," : "") + rowJson(rows[i].get());
    return out + "]";
}

// The deal as the headless runner's dump shows the table: [idx, color, number, open] per card.
void showDeal(std::optional<uint32_t> seed, int suits, const PosInfo& board)
{
    std::printf("{\"seed\":%s,\"suits\":%d,\"field\":%s,\"home\":%s,\"deck\":%s}\n",
                seed ? std::to_string(*seed).c_str() : "null", suits, rowsJson(board.m_CFieldCell).c_str(),
                rowsJson(board.m_aHomeCell).c_str(), rowsJson(board.m_aDeckCell).c_str());
}

// Decides one board; false when a won answer does not replay to a win through the game's rules.
bool decide(const SolveOptions& options, const PosInfo& board, std::optional<uint32_t> seed, int suits, Tally& tally)
{
    const bool emptyDeal = options.emptyDeal.value_or(true);
    std::string error;
    std::optional<Position> position = Position::fromBoard(board, emptyDeal, &error);
    // A board the solver cannot take counts as a failure for the exit code and does not enter the
    // tally.
    if (!position) {
        std::fprintf(stderr, "spider-solve: the board cannot be played: %s\n", error.c_str());
        return false;
    }
    Budget budget;
    budget.milliseconds = options.budgetMs;
    budget.nodes = options.budgetNodes;
    Result result = Solver::solve(*position, budget);
    // Tallied and printed before the replay check, so a solution that fails to replay still
    // appears as won on standard output; the failure shows on standard error and in the exit code.
    tally.add(result);
    print(options, seed, suits, result);
    // Lost and unknown answers carry no solution to check. True here means that nothing went
    // wrong, not that the deal is won.
    if (result.outcome != Outcome::Won)
        return true;
    // The replay plays on a copy, so the caller's board stays as it was passed in.
    auto copy = PosInfo::create();
    copy->setPosInfo(&board);
    ReplayResult replay = Replay::play(*copy, emptyDeal, result.moves);
    // Both are needed: a run of legal moves may still end on a board that is not won. The message
    // below tells the two cases apart.
    if (replay.legal && replay.won)
        return true;
    std::fprintf(stderr, "spider-solve: %s: the solution does not replay to a win: %s\n",
                 seed ? ("seed " + std::to_string(*seed)).c_str() : options.boardPath.c_str(),
                 replay.legal ? "the board is not won at the end"
                              : ("step " + std::to_string(replay.failedStep) + ": " + replay.reason).c_str());
    return false;
}

} // namespace

// Exit codes: 2 for a bad command line; 1 for a board or stage that cannot be read or dealt, or
// when decide reports a failure; 0 otherwise. Lost and unknown deals still exit with 0.
int main(int argc, char** argv)
{
    std::string error;
    std::optional<SolveOptions> parsed = SolveOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::fprintf(stderr, "spider-solve: %s\n%s", error.c_str(), SolveOptions::usage());
        return 2;
    }
    const SolveOptions& options = *parsed;
    if (options.help) {
        std::fputs(SolveOptions::usage(), stdout);
        return 0;
    }

    Tally tally;
    bool ok = true;
    // A saved board is decided once, with the suits its file reports; --suits, --seed and --count
    // play no part.
    if (!options.boardPath.empty()) {
        LoadedBoard loaded = BoardFile::read(options.boardPath);
        if (!loaded.board) {
            std::fprintf(stderr, "spider-solve: %s\n", loaded.error.c_str());
            return 1;
        }
        if (options.showDeal)
            showDeal(std::nullopt, loaded.suits, *loaded.board);
        else
            ok = decide(options, *loaded.board, std::nullopt, loaded.suits, tally);
    } else {
        std::vector<int> description;
        // For a stage deal this level is replaced below by the first number of the stage's
        // description.
        int level = ClassicDeal::levelForSuits(options.suits);
        if (options.stage) {
            const std::string path = options.stagesPath.empty() ? StageTable::shippedPath() : options.stagesPath;
            auto table = StageTable::read(path);
            if (!table) {
                std::fprintf(stderr, "spider-solve: cannot read the stage table %s\n", path.c_str());
                return 1;
            }
            // Stages count from 1 and parse refuses less, so with this upper check stage - 1 is a
            // valid index: stage 1 reads entry 0.
            if (options.stage > static_cast<int>(table->size())) {
                std::fprintf(stderr, "spider-solve: the stage table has %zu stages, not %d\n", table->size(), options.stage);
                return 1;
            }
            description = (*table)[static_cast<size_t>(options.stage - 1)];
            // Checked before dealing, so a malformed description ends with a message instead of
            // reaching ClassicDeal.
            const std::string problem = StageTableReader::problem(description);
            if (!problem.empty()) {
                std::fprintf(stderr, "spider-solve: stage %d cannot be dealt: %s\n", options.stage, problem.c_str());
                return 1;
            }
            level = description.empty() ? 1 : description[0];
        }
        // The counter has 64 bits because the range may end at 4294967295. A 32-bit counter would
        // wrap to 0 there and never reach the bound of 4294967296. The cast to 32 bits loses
        // nothing, since parse refuses ranges that run further.
        for (uint64_t s = options.seed; s < uint64_t(options.seed) + options.count; ++s) {
            const uint32_t seed = static_cast<uint32_t>(s);
            auto board = options.stage      ? ClassicDeal::board(description, seed)
                         : options.winnable ? ClassicDeal::winnableBoard(level, seed, options.emptyDeal.value_or(true))
                                            : ClassicDeal::board(level, seed);
            // decide stands to the left of &&, so the remaining seeds are still decided after one
            // has failed, while ok stays false.
            if (options.showDeal)
                showDeal(seed, ClassicDeal::suitsForLevel(level), *board);
            else
                ok = decide(options, *board, seed, ClassicDeal::suitsForLevel(level), tally) && ok;
        }
    }
    // Several deals in text form get the closing line unasked. With --json it goes to standard
    // error, so standard output holds nothing but one object a line.
    if (options.summary || (!options.json && tally.count() > 1)) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage); // ru_maxrss in kilobytes
        std::fprintf(options.json ? stderr : stdout, "%s; peak memory %.1f MB\n", tally.summary().c_str(),
                     static_cast<double>(usage.ru_maxrss) / 1024.0);
    }
    return ok ? 0 : 1;
}
