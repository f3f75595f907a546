#pragma once
// A window-sized node at the origin, the usual base of screens and popups.
#include "engine/Node.h"

namespace engine {

class Layer : public Node {
public:
    static RefPtr<Layer> create();
    const char* typeName() const override { return "Layer"; }

protected:
    Layer();
    template <typename T>
    friend RefPtr<T> createNode();
};

} // namespace engine
