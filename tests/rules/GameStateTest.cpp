/*
 * Plays short games on boards written as text and checks what each action does to the board, the
 * history and the counters. Moves and stock deals are charged only when they go ahead, and a
 * refused one leaves the counters alone. A completed run is removed by repeated settle calls after
 * the move, and undoing it means calling undoStep until the chain ends. The score is kept from
 * falling below 0 during play, while a restored one is taken as it is.
 */
#include "rules/GameState.h"

#include "tests/tablerules/BoardText.h"

#include <gtest/gtest.h>

using namespace tablerules;

namespace {

GameState gameOn(BoardText& text)
{
    GameState game;
    game.board = text.ptr();
    return game;
}

// Everything a change may touch, to show that a refused one touches nothing.
std::string everything(const GameState& game)
{
    return boardDump(*game.board) + "history " + std::to_string(game.history.size()) + " seconds "
        + std::to_string(game.seconds) + " moves " + std::to_string(game.moves) + " score "
        + std::to_string(game.score);
}

TEST(GameStateTest, APlayedMoveIsRecordedAndChargedARefusedOneChangesNothing)
{
    BoardText text(1);
    text.column(0, "-90 50").column(1, "60");
    GameState game = gameOn(text);

    const std::string before = everything(game);
    // Three ways to be refused: a card index past the end of the column, the column itself as
    // target, and a target beyond the ten columns. A refused move returns an empty result.
    for (auto [column, index, target] : { std::tuple{ 0, 5, 1 }, std::tuple{ 0, 1, 0 }, std::tuple{ 0, 1, 12 } }) {
        EXPECT_TRUE(game.playMove(column, index, target).empty());
        EXPECT_EQ(everything(game), before) << column << "/" << index << " -> " << target;
    }

    EXPECT_FALSE(game.playMove(0, 1, 1).empty());
    EXPECT_EQ(columnText(*game.board, 1), "60 50");
    EXPECT_EQ(game.history.size(), 1u);
    EXPECT_EQ(game.moves, 1);
    EXPECT_EQ(game.score, 499);

    // The score stops at 0; the move count goes on.
    game.score = 0;
    EXPECT_FALSE(game.playMove(1, 1, 0).empty());
    EXPECT_EQ(game.moves, 2);
    EXPECT_EQ(game.score, 0);
}

TEST(GameStateTest, AStockDealIsChargedOnlyWhenItGoesAhead)
{
    BoardText text(1);
    // Columns 0 to 8 get one card each, from King down to 5, so c = 3 gives "T0". Column 9 is left
    // empty on purpose for the refusal below.
    for (int c = 0; c < 9; ++c)
        text.column(c, std::string(1, "KQJT98765"[c]) + "0");
    text.fullPile(0);
    GameState game = gameOn(text);

    // Column 9 is empty: refused unless empty columns may be dealt onto.
    EXPECT_EQ(game.dealStock(false).check, DealCheck::EmptyColumn);
    EXPECT_EQ(game.moves, 0);
    EXPECT_TRUE(game.history.empty());

    EXPECT_EQ(game.dealStock(true).check, DealCheck::Ok);
    EXPECT_EQ(game.moves, 1);
    EXPECT_EQ(game.score, 499);
    EXPECT_EQ(game.history.size(), 1u);

    // The single pile was used up by the deal before, so this one is refused and the move count
    // stays at 1.
    EXPECT_EQ(game.dealStock(true).check, DealCheck::NoStock);
    EXPECT_EQ(game.moves, 1);
}

// From the start score, and from a long game's 0: the score never falls below 0 (a saved negative score would
// be refused when the game is continued).
TEST(GameStateTest, ACompletedRunEarnsItsBonusAndOneUndoPressTakesItAllBack)
{
    struct Case {
        int startScore, afterRun, afterUndo;
    };
    // From 500: the move costs 1 and the run earns 100, giving 599; the undo costs 1 and takes
    // back 100, giving 498. From 0: the move's charge stops at 0, the bonus gives 100, the undo's
    // charge leaves 99, and taking back 100 stops at 0 instead of -1.
    for (const Case c : { Case{ 500, 599, 498 }, Case{ 0, 100, 0 } }) {
        SCOPED_TRACE(c.startScore);
        BoardText text(1);
        text.column(0, "-50 K0 Q0 J0 T0 90 80 70 60 50 40 30 20").column(1, "A0");
        GameState game = gameOn(text);
        game.restoreCounters(0, 0, c.startScore);
        const std::string before = boardDump(*game.board);

        ASSERT_FALSE(game.playMove(1, 0, 0).empty());
        BoardLook look;
        SettleAction action = game.settle(look).action;
        ASSERT_EQ(action, SettleAction::RunRemoved);
        // Each settle call does one step and reports it, so it is called again until the board is
        // at rest or the game is over. The same look is passed every time.
        while (action != SettleAction::LaidOut && action != SettleAction::GameOver)
            action = game.settle(look).action;
        EXPECT_EQ(game.board->m_aHomeCell[0]->count(), 13);
        EXPECT_EQ(game.moves, 1);
        EXPECT_EQ(game.score, c.afterRun);

        // One press, as the Classic table books it: one charge, the removal and the move that completed it.
        game.chargeMove();
        UndoResult undo;
        do {
            // Each step takes back one history record, and chained says that the next one belongs
            // to the same press. The step does not touch the bonus itself; the caller has to take
            // it back when runRemoval is set.
            undo = game.undoStep();
            ASSERT_TRUE(undo.undone);
            if (undo.runRemoval)
                game.takeBackRunBonus();
        } while (undo.chained);
        EXPECT_EQ(boardDump(*game.board), before);
        EXPECT_TRUE(game.history.empty());
        EXPECT_EQ(game.moves, 2);
        EXPECT_EQ(game.score, c.afterUndo);
        EXPECT_FALSE(game.undoStep().undone);
    }
}

TEST(GameStateTest, CountersStartAgainOrComeBackAsSavedAndTheClockStopsAtItsLimit)
{
    BoardText text(1);
    text.column(0, "50").column(1, "60");
    GameState game = gameOn(text);
    game.playMove(0, 0, 1);
    game.tick();
    game.addRunBonus();

    game.resetCounters();
    EXPECT_EQ(game.seconds, 0);
    EXPECT_EQ(game.moves, 0);
    EXPECT_EQ(game.score, ScoreRules::kStartScore);
    EXPECT_EQ(game.history.size(), 1u) << "the history is emptied with the table's cards, not with the counters";

    // The arguments are seconds, moves and score. Starting right at the limit, one more tick must
    // leave the seconds unchanged.
    game.restoreCounters(ScoreRules::kCounterLimit, 45, -20);
    game.tick();
    EXPECT_EQ(game.seconds, ScoreRules::kCounterLimit);
    EXPECT_EQ(game.moves, 45);
    EXPECT_EQ(game.score, -20) << "a saved score is clamped where it is shown";
}

} // namespace
