#pragma once
// The root of a screen's node tree; the director runs one at a time.
#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    const char* typeName() const override { return "Scene"; }

    // A scene that lays itself out over the whole surface (Director::getSurfaceRect) draws there too: nothing
    // of it is clipped to the design's rectangle, and no bars are drawn beside it.
    void setFillsSurface(bool fills) { m_fillsSurface = fills; }
    bool fillsSurface() const { return m_fillsSurface; }
    // The scale its steady pictures are drawn at (Renderer::setSteadyScale).
    void setSteadyScale(float scale) { m_steadyScale = scale > 0 ? scale : 1; }
    float steadyScale() const { return m_steadyScale; }

protected:
    Scene();
    template <typename T>
    friend RefPtr<T> createNode();

private:
    bool m_fillsSurface = false;
    float m_steadyScale = 1;
};

} // namespace engine
