#pragma once
// The root of a screen's node tree; the director runs one at a time.
#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    const char* typeName() const override { return "Scene"; }

protected:
    Scene();
    template <typename T>
    friend RefPtr<T> createNode();
};

} // namespace engine
