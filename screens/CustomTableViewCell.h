#pragma once
// One row of the stage list. It draws exactly as the engine's cell; it has its own name in state dumps.
#include "engine/TableViewCell.h"

class CustomTableViewCell : public engine::TableViewCell {
public:
    static engine::RefPtr<CustomTableViewCell> create();
    const char* typeName() const override { return "CustomTableViewCell"; }

protected:
    CustomTableViewCell() = default;
    template <typename T>
    friend engine::RefPtr<T> engine::createNode();
};
