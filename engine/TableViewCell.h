#pragma once
// One row of a TableView; the data source fills it with nodes.
#include "engine/Node.h"

namespace engine {

class TableViewCell : public Node {
public:
    static RefPtr<TableViewCell> create();
    const char* typeName() const override { return "TableViewCell"; }

    int getIdx() const { return m_idx; }
    void setIdx(int idx) { m_idx = idx; }
    // Back to an unused cell before it is offered for reuse.
    virtual void reset() { m_idx = -1; }

protected:
    TableViewCell() = default;
    template <typename T>
    friend RefPtr<T> createNode();

    int m_idx = -1;
};

} // namespace engine
