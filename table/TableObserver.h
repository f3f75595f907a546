#pragma once
// What a front end may want to hear from the game table beyond the phone's own screens (the desktop keeps its
// statistics, deal numbers and redo from it). None is installed on the phone; every call is then nothing.
#include "rules/StackGameData.h"

#include <cstdint>
#include <optional>

class TableObserver {
public:
    enum class DealKind {
        New,     // a fresh deal (a level chosen, new game, next stage)
        Retry,   // the same deal again
        Resumed, // the saved Classic game taken up again
    };

    virtual ~TableObserver() = default;
    // The number a new Classic deal is drawn from (the shared generator is seeded with it first); none draws
    // from the generator as it stands.
    virtual std::optional<uint32_t> classicDealNumber() { return std::nullopt; }
    // A deal is on the table (Classic or Stage; a race's deals are not reported).
    virtual void dealStarted(DealKind) {}
    // The player's own move or stock deal went through and was counted.
    virtual void movePlayed() {}
    // A hint was shown for the position (the table's, the solver's, or the demo's moves).
    virtual void hintShown() {}
    // The undo button is about to take back the newest step of this stack (and whatever chains below it).
    virtual void undoStarting(const StackGameDataArray&) {}
    // The game on the table was won (once per game).
    virtual void gameWon() {}
    // The table's cards were cleared (a new game's level choice, leaving the table).
    virtual void tableCleared() {}

    // Not owned; null removes it.
    static void install(TableObserver* observer) { s_installed = observer; }
    static TableObserver* installed() { return s_installed; }
    // The installed one, else one that does nothing.
    static TableObserver& current()
    {
        static TableObserver none;
        return s_installed ? *s_installed : none;
    }

private:
    static inline TableObserver* s_installed = nullptr;
};
