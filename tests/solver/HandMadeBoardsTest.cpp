// Small boards with known answers: one move from a win, a win that needs an empty column, and the
// empty-column deal rule with the option on (a win) and off (a loss proved by trying every line).
#include "SolverTestSupport.h"

#include "solver/ClassicDeal.h"
#include "solver/SearchPass.h"
#include "solver/Solver.h"
#include "tests/tablerules/BoardText.h"

#include <gtest/gtest.h>


using namespace solvertest;
using solver::Move;
using solver::Outcome;
using tablerules::BoardText;

namespace {

// Seven runs already home at one suit: the board holds the last thirteen cards.
BoardText lastRun()
{
    BoardText t(1);
    for (int j = 0; j < 7; ++j)
        t.home(j, 0);
    return t;
}

solver::Result solve(const PosInfo& board, bool emptyDeal = true)
{
    solver::Budget budget;
    budget.nodes = 1000000;
    return solver::Solver::solve(positionOf(board, emptyDeal), budget);
}

void expectReplaysToAWin(const PosInfo& board, const solver::Result& r, bool emptyDeal = true)
{
    ASSERT_EQ(r.outcome, Outcome::Won);
    auto copy = copyOf(board);
    solver::ReplayResult replay = solver::Replay::play(*copy, emptyDeal, r.moves);
    EXPECT_TRUE(replay.legal) << "step " << replay.failedStep << ": " << replay.reason;
    EXPECT_TRUE(replay.won);
}

TEST(HandMadeBoardsTest, OneMoveFromAWin)
{
    BoardText t = lastRun();
    t.column(3, "K0 Q0 J0 T0 90 80 70 60 50 40 30 20").column(7, "A0");
    solver::Result r = solve(t.board());
    ASSERT_EQ(r.outcome, Outcome::Won);
    EXPECT_EQ(r.moves, (solver::MoveList{Move::run(7, 1, 3)}));
    expectReplaysToAWin(t.board(), r);
}

TEST(HandMadeBoardsTest, AWonBoardNeedsNoMoves)
{
    BoardText t(1);
    for (int j = 0; j < 8; ++j)
        t.home(j, 0);
    solver::Result r = solve(t.board());
    EXPECT_EQ(r.outcome, Outcome::Won);
    EXPECT_TRUE(r.moves.empty());
}

TEST(HandMadeBoardsTest, OnlyAMoveOntoAnEmptyColumnWins)
{
    // The King covers the Ace: nothing takes a King but an empty column.
    BoardText t = lastRun();
    t.column(0, "-A0 K0").column(1, "Q0 J0 T0 90 80 70 60 50 40 30 20");
    solver::Result r = solve(t.board());
    expectReplaysToAWin(t.board(), r);

    // The move that uncovers the Ace (the first out of column 0, the King or the run it has become) goes onto
    // a column that is empty at that moment.
    auto board = copyOf(t.board());
    bool uncovered = false;
    for (const Move& m : r.moves) {
        if (m.kind == Move::Kind::Run && m.from == 0) {
            EXPECT_EQ(board->m_CFieldCell[0]->count(), m.count + 1);
            EXPECT_EQ(board->m_CFieldCell[static_cast<size_t>(m.to)]->count(), 0);
            uncovered = true;
            break;
        }
        ASSERT_TRUE(solver::Replay::play(*board, true, {m}).legal);
    }
    EXPECT_TRUE(uncovered);
}

TEST(HandMadeBoardsTest, DealingOntoEmptyColumnsFollowsTheOption)
{
    // Three cards on the table and one pile: only a deal with empty columns brings the run together.
    BoardText t = lastRun();
    t.column(0, "A0").column(1, "20").column(2, "30").pile(0, "-K0 -Q0 -J0 -T0 -90 -80 -70 -60 -50 -40");

    solver::Result on = solve(t.board(), true);
    expectReplaysToAWin(t.board(), on, true);
    const auto deal = std::find(on.moves.begin(), on.moves.end(), Move::deal());
    ASSERT_NE(deal, on.moves.end());
    // The game itself refuses that deal with the option off.
    auto copy = copyOf(t.board());
    solver::ReplayResult refused = solver::Replay::play(*copy, false, on.moves);
    EXPECT_FALSE(refused.legal);
    EXPECT_EQ(refused.failedStep, deal - on.moves.begin());
    EXPECT_EQ(refused.reason, "a column is empty");

    solver::Result off = solve(t.board(), false);
    EXPECT_EQ(off.outcome, Outcome::Lost);
    EXPECT_TRUE(off.moves.empty());
    EXPECT_GT(off.nodes, 0u) << "the moves there are were tried";
}

TEST(HandMadeBoardsTest, LockedColumnsAreAProvedLoss)
{
    // Two suits left. Every card that could go anywhere lies under the other card that could take it (the
    // eights over the nines, the sixes over the sevens, the fours over the fives, the twos over the threes);
    // only the Aces can move, onto the twos, and the Jack they uncover has no Queen to go to. No column ever
    // empties, so the King never moves and no run is ever complete.
    BoardText t(2);
    for (int j = 0; j < 6; ++j)
        t.home(j, j % 2);
    t.column(0, "-90 80").column(1, "-91 81").column(2, "-T0 31 20").column(3, "-T1 30 21")
        .column(4, "-J0 70 61").column(5, "-Q0 71 60").column(6, "-K0 51 40").column(7, "-Q1 50 41")
        .column(8, "-J1 A1 A0").column(9, "K1");
    EXPECT_EQ(judge(t.board(), true), Judged::Lost);
    solver::Result r = solve(t.board());
    EXPECT_EQ(r.outcome, Outcome::Lost);
    EXPECT_GT(r.nodes, 3u) << "the Aces' moves were tried";
}

TEST(HandMadeBoardsTest, AFullTableIsEmptiedAndTheSearchGoesOnToTheSameAnswer)
{
    // A deal whose search enters about a thousand boards, with a table of 300.
    auto deal = solver::ClassicDeal::board(2, 1);
    solver::Budget budget;
    budget.nodes = 1000000;
    budget.boards = 300;
    solver::Result r = solver::Solver::solve(positionOf(*deal), budget);
    EXPECT_GT(r.tableResets, 0u);
    expectReplaysToAWin(*deal, r);
}

// Two runs of one suit left and one pile. Run one (King to Three) wins only where the pile's Two lands, in
// column 0 (its Ace is the pile's last card); run two's King comes with the pile too, and only a column left
// empty for it (`emptyColumn`, not 0) gives it a place of its own. Run two's small cards lie under the pile.
BoardText orderedDeal(int runColumn, int emptyColumn)
{
    BoardText t(1);
    for (int j = 0; j < 6; ++j)
        t.home(j, 0);
    std::string pile;
    std::vector<std::string> cards(10);
    cards[0] = "-20";
    cards[static_cast<size_t>(emptyColumn)] = "-K0";
    const char* rest[] = {"-Q0", "-J0", "-T0", "-90", "-80", "-70", "-60"};
    size_t next = 0;
    for (size_t i = 1; i < 9; ++i) {
        if (cards[i].empty())
            cards[i] = rest[next++];
    }
    cards[9] = "-A0";
    for (const auto& c : cards)
        pile += c + " ";
    t.pile(0, pile);
    t.column(runColumn, "K0 Q0 J0 T0 90 80 70 60 50 40 30");
    // Run two's small cards, under the pile's cards.
    const char* small[] = {"50", "40", "30", "20", "A0"};
    next = 0;
    for (int c = 1; c < 10 && next < 5; ++c) {
        if (c != runColumn && c != emptyColumn && c != 0)
            t.column(c, small[next++]);
    }
    return t;
}

TEST(HandMadeBoardsTest, WhileStockIsLeftTheOrderOfTheColumnsIsPartOfTheBoard)
{
    // The same columns in other orders: the run already where the deal wants it, or where the whole column
    // must first move into the empty column 0, a move the game allows that changes the board while stock is
    // left (and nothing once it is gone).
    struct Case {
        int runColumn;
        int emptyColumn;
    };
    for (const Case& c : {Case{0, 5}, Case{5, 3}, Case{7, 4}}) {
        SCOPED_TRACE("run in column " + std::to_string(c.runColumn) + ", column " + std::to_string(c.emptyColumn) +
                     " empty");
        BoardText t = orderedDeal(c.runColumn, c.emptyColumn);
        expectReplaysToAWin(t.board(), solve(t.board()));
    }
}

TEST(HandMadeBoardsTest, TheBoardKeyKeepsTheColumnOrderOnlyWhileStockIsLeft)
{
    BoardText t = orderedDeal(0, 5);
    solver::Position position = positionOf(t.board());
    solver::Position swapped = position;
    std::swap(swapped.columns[0], swapped.columns[5]);
    const solver::SearchBoard a(position), b(swapped);
    EXPECT_EQ(a.key().a, b.key().a);
    EXPECT_NE(a.key(true).a, b.key(true).a);
    EXPECT_NE(a.key(true).b, b.key(true).b);
    position.stock.clear();
    swapped.stock.clear();
    EXPECT_EQ(solver::SearchBoard(position).key(true).a, solver::SearchBoard(swapped).key(true).a);
    EXPECT_EQ(solver::SearchBoard(position).key(true).b, solver::SearchBoard(swapped).key(true).b);
}

TEST(HandMadeBoardsTest, AWinThatHangsOnTheColumnOrderIsFoundNotCalledLost)
{
    // Two suits left, one pile, two empty columns. Every line that wins puts cards where the pile's cards
    // will cover them: a search that took the same columns in another order for the same board, or only
    // ever used the first empty column, runs out of moves and would have called this board lost.
    BoardText t(2);
    for (int j = 0; j < 6; ++j)
        t.home(j, j % 2);
    t.pile(0, "-A1 -90 -50 -91 -31 -J0 -51 -30 -A0 -J1");
    t.column(0, "20").column(1, "-K1").column(2, "61").column(3, "40").column(4, "K0 80 81").column(5, "Q0")
        .column(6, "60 Q1").column(7, "-70 71").column(8, "T1 41").column(9, "T0 21");
    const solver::Result r = solve(t.board());
    expectReplaysToAWin(t.board(), r);

    solver::SearchBoard board(positionOf(t.board()));
    solver::Budget budget;
    budget.nodes = 1000000;
    budget.boards = 1 << 20;
    for (bool exact : {false, true}) {
        solver::Result result;
        const std::function<double()> elapsed = [] { return 0.0; };
        solver::SearchPass pass(board, budget, result, elapsed);
        const solver::PassEnd end = pass.run(solver::PassLimits{-1, 0, 3, exact});
        EXPECT_EQ(end == solver::PassEnd::Won, exact) << (exact ? "the exact pass wins" : "the order-blind pass cannot");
        EXPECT_NE(end, solver::PassEnd::OutOfBudget);
    }
}

} // namespace
