#pragma once
// One game as it stands: the live board, its history, the clock, the move count and the score, where the game
// is between its level choice and its end, and its level. The table's heads-up display holds the one there is;
// the table changes it, the saves, the bridge and the dumps read it. A change to the board books its cost in
// the same call, so board, history and counters never disagree.
#include "engine/Ref.h"
#include "rules/BoardLook.h"
#include "rules/CardStep.h"
#include "rules/GameOrder.h"
#include "rules/PosInfo.h"
#include "rules/ScoreRules.h"
#include "rules/SettleRules.h"
#include "rules/StackGameData.h"
#include "rules/StockRules.h"
#include "rules/UndoRules.h"

class GameState {
public:
    engine::RefPtr<PosInfo> board;
    StackGameDataArray history; // newest last
    int seconds = 0;
    int moves = 0;
    int score = ScoreRules::kStartScore;
    _gameOrder order = eGameOrder_Create;
    int level = 1; // 1..3

    // Clock, moves and score as a game starts.
    void resetCounters();
    // Clock, moves and score as a saved game left them.
    void restoreCounters(int savedSeconds, int savedMoves, int savedScore);
    // One second more, stopping at the counter limit.
    void tick() { seconds = ScoreRules::countUp(seconds); }

    // A move, a deal or an undo: one more move, one point less.
    void chargeMove() { ScoreRules::chargeMove(moves, score); }
    // A run completed, or its completion taken back; the score never falls below 0.
    void addRunBonus() { score = ScoreRules::addRunBonus(score); }
    void takeBackRunBonus() { score = ScoreRules::takeBackRunBonus(score); }

    // The run from index of column onto target, recorded and charged; no steps (nothing charged) when refused.
    CardSteps playMove(int column, int index, int target);
    // The next stock pile dealt, recorded and charged when the deal goes ahead.
    DealResult dealStock(bool emptyDealAllowed);
    // The settle step; a removed run earns its bonus.
    SettleResult settle(BoardLook& look);
    // Takes the newest step back; a card coming back out of a completed-run cell takes its bonus with it.
    UndoResult undoStep();
};
