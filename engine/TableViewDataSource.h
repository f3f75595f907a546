#pragma once
// What a TableView asks of whoever owns its rows.
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
    virtual Size tableCellSizeForIndex(TableView* table, int idx) = 0;
    // A new cell, or one from table->dequeueCell(), filled for row idx.
    virtual RefPtr<TableViewCell> tableCellAtIndex(TableView* table, int idx) = 0;
};

} // namespace engine
