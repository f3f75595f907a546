/*
 * Passes each event from the game table on to the shared redo, statistics and deal-number objects,
 * and keeps no state of its own.
 */
#include "app/desktop/DesktopTableObserver.h"

#include "app/desktop/DesktopDealNumbers.h"
#include "app/desktop/DesktopRedo.h"
#include "app/desktop/DesktopStatistics.h"

namespace app {

DesktopTableObserver& DesktopTableObserver::shared()
{
    static DesktopTableObserver observer;
    return observer;
}

std::optional<uint32_t> DesktopTableObserver::classicDealNumber()
{
    return DesktopDealNumbers::shared().numberForNewDeal();
}

void DesktopTableObserver::dealStarted(DealKind kind)
{
    DesktopRedo::shared().forget();
    DesktopDealNumbers::shared().dealStarted(kind);
    DesktopStatistics::shared().dealStarted(kind);
}

void DesktopTableObserver::movePlayed()
{
    // What can be redone belongs to the board before this move, so it is dropped before the
    // statistics hear of the move.
    DesktopRedo::shared().forget();
    DesktopStatistics::shared().movePlayed();
}

void DesktopTableObserver::undoStarting(const StackGameDataArray& stack)
{
    DesktopRedo::shared().undoStarting(stack);
}

void DesktopTableObserver::hintShown() { DesktopStatistics::shared().hintShown(); }

void DesktopTableObserver::gameWon()
{
    DesktopRedo::shared().forget();
    DesktopStatistics::shared().gameWon();
}

void DesktopTableObserver::tableCleared()
{
    // The statistics are not told here: of the two ways a game ends in this class, only gameWon
    // reaches them.
    DesktopRedo::shared().forget();
    DesktopDealNumbers::shared().tableCleared();
}

} // namespace app
