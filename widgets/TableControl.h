#pragma once
// What the popups and screens above the cards may ask of the game table that exists now. The table implements
// it; a popup never names the table's class.
#include "records/LiveTable.h"
#include "rules/GameOrder.h"

namespace engine {
class EventListenerKeyboard;
}

class TableControl : public LiveTable {
public:
    // The table that exists now, or null.
    static TableControl* current();

    virtual _gameOrder getGameOrder() const = 0;
    virtual void setGameOrder(_gameOrder order) = 0;
    virtual void setLvSelect() = 0;
    virtual void reset_InfoPanel() = 0;
    virtual void resetGameInfo() = 0;  // deal a new game at the current level
    virtual void loadGameInfo() = 0;   // continue the saved Classic game
    virtual void retryGameInfo() = 0;  // the same deal again
    virtual void removeGameInfo() = 0; // drop the cards of the game on the table
    virtual void saveNowClassicGame() = 0;
    virtual engine::EventListenerKeyboard* getKeyListener() const = 0;
    // Drops the table's own reference; it goes once its scene lets it go.
    virtual void releaseOwnership() = 0;

    // Flows that leave the table: the table is let go and the screen replaced (next frame).
    static void leaveToMainMenu();
    static void leaveToStageSelect();

protected:
    TableControl() = default;
    ~TableControl() override = default;
};
