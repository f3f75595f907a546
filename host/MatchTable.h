#pragma once
// What the bridge reads from and asks of the live game table. The table implements it and registers itself
// in LiveTable while it exists; hNetworkMessage::matchTable reaches it there.
class MatchTable {
public:
    virtual ~MatchTable() = default;
    virtual int currentGameOrder() const = 0; // the table's _gameOrder value
    virtual void setGameOnStop() = 0;         // pause the game (the pause popup follows)
};
