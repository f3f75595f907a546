// The breadth-limited pass: the moves it tries, how it ranks boards, and wins the depth-first search does
// not reach within the same small budget.
#include "SolverTestSupport.h"

#include "solver/BeamPass.h"
#include "solver/ClassicDeal.h"
#include "solver/SearchPass.h"
#include "tests/tablerules/BoardText.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace solvertest;
using solver::Candidate;
using solver::SearchBoard;
using tablerules::BoardText;

namespace {

std::vector<std::string> usefulMoves(const PosInfo& board)
{
    SearchBoard b(positionOf(board));
    std::vector<Candidate> moves;
    solver::MoveGenerator::useful(b, moves);
    std::vector<std::string> out;
    for (const Candidate& c : moves)
        out.push_back(c.count == 0 ? "deal"
                                   : std::to_string(c.from) + ":" + std::to_string(c.count) + ">" + std::to_string(c.to));
    std::sort(out.begin(), out.end());
    return out;
}

TEST(BeamPassTest, OnlyUsefulMovesAreTried)
{
    // Column 0 holds the run 5-4-3 of spades. Column 1 a heart six takes the whole run; column 2 a spade four
    // takes the split three (its run grows); column 3 a heart four would take the three too, but only by
    // splitting a run without lengthening one. Columns 4 and 6 to 9 are empty.
    auto board = [](bool stock) {
        BoardText t(2);
        t.column(0, "-K1 50 40 30").column(1, "61").column(2, "-Q1 40").column(3, "-J1 41").column(5, "K0");
        if (stock)
            t.pile(0, "-A1 -A1 -A1 -A1 -21 -21 -21 -31 -31 -31");
        return t;
    };
    BoardText withStock = board(true);
    BoardText t = board(false);
    // With the stock left: every tail of the run may go into the empty column (the King's column never
    // moves whole there), and the stock deals (the empty-column deal option is on).
    EXPECT_EQ(usefulMoves(withStock.board()),
              (std::vector<std::string>{"0:1>2", "0:1>4", "0:2>4", "0:3>1", "0:3>4", "2:1>4", "3:1>4", "deal"}));
    // Without it: into the empty column only whole runs.
    EXPECT_EQ(usefulMoves(t.board()), (std::vector<std::string>{"0:1>2", "0:3>1", "0:3>4", "2:1>4", "3:1>4"}));
}

TEST(BeamPassTest, OrderlyBoardsRankFirst)
{
    auto score = [](BoardText& t) { return solver::BeamPass::disorder(SearchBoard(positionOf(t.board()))); };
    BoardText run(1), broken(1), hidden(1), empty(1);
    run.column(0, "K0 Q0 J0").column(1, "T0 90").column(2, "80");
    broken.column(0, "K0 J0 Q0").column(1, "T0 90").column(2, "80");
    hidden.column(0, "K0 Q0 J0").column(1, "-T0 90").column(2, "80");
    empty.column(0, "K0 Q0 J0 T0 90").column(2, "80");
    EXPECT_LT(score(run), score(broken)) << "a break in a run";
    EXPECT_LT(score(run), score(hidden)) << "a face-down card is a break";
    EXPECT_LT(score(empty), score(run)) << "an empty column and one run less";
}

TEST(BeamPassTest, WinsWhereTheDepthFirstSearchRunsOutOfTheSameBudget)
{
    const auto deal = solver::ClassicDeal::board(3, 3);
    const solver::Position position = positionOf(*deal);
    solver::Budget budget;
    budget.nodes = 400000;
    budget.boards = 1 << 20;
    const auto started = std::chrono::steady_clock::now();
    const std::function<double()> elapsed = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    };

    SearchBoard board(position);
    solver::Result depthFirst;
    solver::SearchPass pass(board, budget, depthFirst, elapsed);
    EXPECT_EQ(pass.run({-1, 0, 3}), solver::PassEnd::OutOfBudget);
    solver::Result quick;
    solver::SearchPass quickPass(board, budget, quick, elapsed);
    EXPECT_NE(quickPass.run({1, 20000, 3}), solver::PassEnd::Won);

    solver::Result beam;
    solver::BeamPass beamPass(board, budget, beam, elapsed);
    solver::BeamPass::End end = solver::BeamPass::End::DeadEnd;
    for (int width = 25; end == solver::BeamPass::End::DeadEnd && width <= 400; width *= 2)
        end = beamPass.run(width, budget.nodes, 0);
    ASSERT_EQ(end, solver::BeamPass::End::Won);
    EXPECT_EQ(columnsOf(board), columnsOf(SearchBoard(position))) << "the board is as given";
    auto copy = copyOf(*deal);
    const solver::ReplayResult replay = solver::Replay::play(*copy, true, beam.moves);
    EXPECT_TRUE(replay.legal) << "step " << replay.failedStep << ": " << replay.reason;
    EXPECT_TRUE(replay.won);
}

} // namespace
