// The solver plays by the game's rules: its moves are the moves the game allows (save the two it leaves out
// as changing nothing, which its exact set keeps while stock is left), its board after each one is the game's board, and taking moves back restores the
// board and its key.
#include "SolverTestSupport.h"

#include "solver/ClassicDeal.h"
#include "solver/MoveGenerator.h"
#include "solver/Solver.h"

#include <gtest/gtest.h>

#include <random>

using namespace solvertest;
using solver::Move;

namespace {

// The rules' moves as the solver offers them: all empty columns are one place (the first), and a whole
// column onto an empty one is left out.
std::set<std::string> rulesMoves(const PosInfo& board, bool emptyDeal)
{
    std::set<std::string> out;
    // Stays -1 when no column is empty. That value never reaches the output, because it is used
    // only for a move whose target column is empty.
    int firstEmpty = -1;
    for (int c = 0; c < PosInfo::kFieldCount && firstEmpty < 0; ++c)
        if (board.m_CFieldCell[static_cast<size_t>(c)]->count() == 0)
            firstEmpty = c;
    for (const Move& m : legalMoves(board, emptyDeal)) {
        // A deal has no target column, so it is handled before m.to is used as an index.
        if (m.kind == Move::Kind::Deal) {
            out.insert("deal");
            continue;
        }
        if (board.m_CFieldCell[static_cast<size_t>(m.to)]->count() == 0) {
            // Lifting all the cards of a column onto an empty one only swaps the two places, so
            // the solver's default set omits it and so must this one.
            if (m.count == board.m_CFieldCell[static_cast<size_t>(m.from)]->count())
                continue;
            // Every empty target is renamed to the first, and the set merges the repeats: with
            // columns 4 and 6 empty, two cards from column 0 give "0/2>4" twice, kept once.
            out.insert(std::to_string(m.from) + "/" + std::to_string(m.count) + ">" + std::to_string(firstEmpty));
        } else {
            out.insert(std::to_string(m.from) + "/" + std::to_string(m.count) + ">" + std::to_string(m.to));
        }
    }
    return out;
}

// Writes moves in the same text form as rulesMoves, with a count of 0 standing for the deal. Being
// a set, it compares which moves are offered, not their order or repeats.
std::set<std::string> solverMoves(const std::vector<solver::Candidate>& moves)
{
    std::set<std::string> out;
    for (const auto& m : moves)
        out.insert(m.count == 0 ? "deal" : std::to_string(m.from) + "/" + std::to_string(m.count) + ">" + std::to_string(m.to));
    return out;
}

// Plays one random game on two boards in lockstep, the game's own and the solver's, comparing
// moves before each step and columns after it. Then only the solver's board is unwound, back to
// the text and key saved at the start.
TEST(GameRulesTest, RandomPlayMatchesTheGameMoveForMoveAndTakesBackToTheDeal)
{
    for (int level = 1; level <= 3; ++level) {
        for (uint32_t seed : {3u, 11u}) {
            for (bool emptyDeal : {true, false}) {
                SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed) +
                             (emptyDeal ? " empty deal on" : " empty deal off"));
                auto board = solver::ClassicDeal::board(level, seed);
                solver::SearchBoard search(positionOf(*board, emptyDeal));
                const solver::SearchBoard::Key start = search.key();
                const std::string startColumns = columnsOf(search);
                // A fixed seed for each level and deal, such as 11 * 7 + 2 = 79, makes a failing
                // step repeatable.
                std::mt19937 pick(seed * 7 + static_cast<uint32_t>(level));
                int steps = 0;
                for (; steps < 400; ++steps) {
                    std::vector<solver::Candidate> moves;
                    solver::MoveGenerator::generate(search, moves);
                    ASSERT_EQ(solverMoves(moves), rulesMoves(*board, emptyDeal)) << "step " << steps;
                    // The exact set, while stock is left: every move the game allows.
                    if (search.dealsLeft() > 0) {
                        // Here the game's moves are compared unmerged: each empty column counts as
                        // its own target and whole-column moves stay in.
                        std::vector<solver::Candidate> exact;
                        solver::MoveGenerator::generate(search, exact, true);
                        std::set<std::string> game;
                        for (const Move& m : legalMoves(*board, emptyDeal))
                            game.insert(m.kind == Move::Kind::Deal ? "deal"
                                                                   : std::to_string(m.from) + "/" + std::to_string(m.count) + ">" +
                                                                         std::to_string(m.to));
                        ASSERT_EQ(solverMoves(exact), game) << "step " << steps;
                    }
                    // Leaving before the increment keeps steps equal to the moves actually played,
                    // which the undo loop relies on.
                    if (moves.empty())
                        break;
                    const solver::Candidate m = moves[pick() % moves.size()];
                    const Move move = m.count == 0 ? Move::deal() : Move::run(m.from, m.count, m.to);
                    // Replay changes the game's board in place, so the same move must then be made
                    // on the search board before the two are compared.
                    ASSERT_TRUE(solver::Replay::play(*board, emptyDeal, {move}).legal) << "step " << steps;
                    if (m.count == 0)
                        search.deal();
                    else
                        search.moveRun(m.from, m.count, m.to);
                    ASSERT_EQ(columnsOf(search), columnsOf(*board)) << "step " << steps;
                    EXPECT_EQ(search.runsLeft(), 8 - RunRules::filledCells(*board));
                    EXPECT_EQ(search.won(), RunRules::allCellsFilled(*board));
                }
                // Guards against a game that ends almost at once and so checks next to nothing.
                EXPECT_GT(steps, 20);
                // One undo per step must also bring back whatever that step set off, such as a
                // completed run or a turned card.
                for (int k = 0; k < steps; ++k)
                    search.undo();
                EXPECT_EQ(columnsOf(search), startColumns);
                EXPECT_EQ(search.key().a, start.a);
                EXPECT_EQ(search.key().b, start.b);
            }
        }
    }
}

TEST(GameRulesTest, TheBoardKeyIgnoresTheOrderOfTheColumns)
{
    auto board = solver::ClassicDeal::board(3, 5);
    solver::Position position = positionOf(*board);
    solver::Position turned = position;
    std::reverse(turned.columns.begin(), turned.columns.end());
    solver::Position swapped = position;
    // Exchanging the last cards of two columns changes their contents, not just their order, so
    // the key must differ. This needs a deal where those two cards are unlike.
    std::swap(swapped.columns[0].back(), swapped.columns[1].back());
    EXPECT_EQ(solver::SearchBoard(position).key().a, solver::SearchBoard(turned).key().a);
    EXPECT_EQ(solver::SearchBoard(position).key().b, solver::SearchBoard(turned).key().b);
    EXPECT_NE(solver::SearchBoard(position).key().a, solver::SearchBoard(swapped).key().a);
}

} // namespace
