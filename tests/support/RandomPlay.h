#pragma once
// A plausible player for the save tests: mostly a hinted move, sometimes a stock deal or an undo, each booked
// on the game's state as the table books it.
#include "rules/BoardLook.h"
#include "rules/GameState.h"
#include "rules/HintRules.h"
#include "tests/support/FullBoard.h"

#include <random>

// Settles the board until it lies laid out, completed runs removed and their bonus earned.
inline void settleFully(GameState& game)
{
    BoardLook look = BoardLook::fromBoard(*game.board);
    for (int guard = 0; guard < 100; ++guard) {
        const SettleAction action = game.settle(look).action;
        if (action == SettleAction::LaidOut || action == SettleAction::GameOver)
            return;
    }
}

// One move; false when the game is won or stuck.
inline bool playOneMove(GameState& game, std::mt19937& random)
{
    const int roll = static_cast<int>(random() % 100);
    if (roll < 8 && !game.history.empty()) {
        // As the table charges an undo: a run taken back costs its bonus, and the move below follows.
        game.chargeMove();
        for (UndoResult undo = game.undoStep(); undo.undone && undo.runRemoval; undo = game.undoStep())
            game.takeBackRunBonus();
        return true;
    }
    HintOutcome hints = HintRules::build(*game.board, BoardLook::fromBoard(*game.board), game.level);
    if (roll < 25 || hints.hints.empty()) {
        if (game.dealStock(true).check != DealCheck::Ok)
            return false;
    } else {
        const StackGameData& hint = *hints.hints[random() % hints.hints.size()];
        const PosData& from = *hint.m_aACardPostionInfo.back()->m_CPosData;
        const int target = hint.m_aBCardPostionInfo.front()->m_CPosData->m_nPosX;
        if (game.playMove(from.m_nPosX, from.m_nPosY, target).empty())
            return false;
    }
    settleFully(game);
    return true;
}

// A level-1 Classic game from its deal, after up to `moves` of the player above: a board with the history that
// leads back to its deal, as the game saves them.
inline GameState playedClassicGame(uint32_t seed, int moves)
{
    GameState game;
    game.board = fullClassicBoard(1, seed);
    game.level = 1;
    std::mt19937 random(seed);
    for (int move = 0; move < moves && playOneMove(game, random); ++move) {
    }
    return game;
}

// The unfinished game beside the undo-history fuzz target's inputs; its seed history is that game's own.
inline GameState undoHistoryFuzzGame() { return playedClassicGame(7, 40); }
