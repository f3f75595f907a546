#include "widgets/TableControl.h"

#include "widgets/Navigator.h"

namespace {
TableControl* s_current = nullptr;

void leaveTo(ScreenName screen)
{
    if (TableControl* table = TableControl::current())
        table->releaseOwnership();
    Navigator::open(screen);
}
} // namespace

TableControl* TableControl::current() { return s_current; }

TableControl::TableControl() { s_current = this; }

TableControl::~TableControl()
{
    if (s_current == this)
        s_current = nullptr;
}

void TableControl::leaveToMainMenu() { leaveTo(ScreenName::MainMenu); }

void TableControl::leaveToStageSelect() { leaveTo(ScreenName::StageSelect); }
