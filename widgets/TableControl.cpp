/*
 * Finds the live table and leaves it: the table's own reference is released first, if one exists,
 * then Navigator opens the next screen.
 */
#include "widgets/TableControl.h"

#include "widgets/Navigator.h"

namespace {
void leaveTo(ScreenName screen)
{
    if (TableControl* table = TableControl::current())
        table->releaseOwnership();
    Navigator::open(screen);
}
} // namespace

TableControl* TableControl::current() { return LiveTable::as<TableControl>(); }

void TableControl::leaveToMainMenu() { leaveTo(ScreenName::MainMenu); }

void TableControl::leaveToStageSelect() { leaveTo(ScreenName::StageSelect); }
