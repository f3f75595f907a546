#pragma once
// What a TableView tells its owner. Every call has an empty default.

namespace engine {

class TableView;
class TableViewCell;

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    // A tap (not a drag) on a cell.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    virtual void scrollViewDidScroll(TableView* table) { (void)table; }
    virtual void scrollViewDidZoom(TableView* table) { (void)table; }
};

} // namespace engine
