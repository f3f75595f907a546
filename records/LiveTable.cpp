/*
 * Keeps one unowned pointer to the newest table, cleared only by that same table.
 */
#include "records/LiveTable.h"

namespace {
LiveTable* s_current = nullptr;
} // namespace

LiveTable* LiveTable::current() { return s_current; }

LiveTable::LiveTable() { s_current = this; }

LiveTable::~LiveTable() { leave(); }

void LiveTable::leave()
{
    if (s_current == this)
        s_current = nullptr;
}
