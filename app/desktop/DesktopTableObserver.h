#pragma once
// What the desktop hears from the game table, handed on to its redo, statistics and deal numbers.
#include "table/TableObserver.h"

namespace app {

class DesktopTableObserver : public TableObserver {
public:
    static DesktopTableObserver& shared();

    std::optional<uint32_t> classicDealNumber() override;
    void dealStarted(DealKind kind) override;
    void movePlayed() override;
    void hintShown() override;
    void undoStarting(const StackGameDataArray& stack) override;
    void gameWon() override;
    void tableCleared() override;
};

} // namespace app
