#pragma once
// What the game control object reads from the live game table. The table implements it and registers itself
// in LiveTable while it exists; hGameControl::gameTable reaches it there.
class GameTableState {
public:
    virtual ~GameTableState() = default;
    virtual int gameLevel() const = 0;       // 1..3
    virtual int playSeconds() const = 0;     // the clock
    virtual int moveCount() const = 0;
    virtual int score() const = 0;
    // True while any card sprite of the table's sprite matrix (8 rows of up to 13, a row ending at its first
    // empty entry) runs an action: saves are skipped then.
    virtual bool isAnyCardSpriteMoving() const = 0;
};
