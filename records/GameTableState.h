#pragma once
// What the game control object and the bridge read from the live game table: its game, and whether its cards
// are moving. The table implements it and registers itself in LiveTable while it exists;
// hGameControl::gameTable reaches it there.
#include "rules/GameState.h"

class GameTableState {
public:
    virtual ~GameTableState() = default;
    // The board, history, counters, state and level of the game on the table.
    virtual const GameState& gameState() const = 0;
    // True while any card sprite of the table's sprite matrix (8 rows of up to 13, a row ending at its first
    // empty entry) runs an action: saves are skipped then.
    virtual bool isAnyCardSpriteMoving() const = 0;
};
