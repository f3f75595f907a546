#include "app/jni/GlesSurface.h"

#include "engine/Director.h"

namespace app {

void GlesSurface::contextCreated() { m_renderer.contextLost(); }

bool GlesSurface::drawFrame(int widthPixels, int heightPixels)
{
    // With no context current (the view not yet created, or between surfaces) GL answers no version.
    if (!glGetString(GL_VERSION))
        return false;
    if (!m_renderer.beginFrame(widthPixels, heightPixels))
        return false;
    m_renderer.drawSceneBars();
    engine::Director::getInstance().drawScene(m_renderer);
    m_renderer.endFrame();
    return true;
}

} // namespace app
