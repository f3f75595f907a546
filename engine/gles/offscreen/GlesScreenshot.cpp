/*
 * Draws a node tree through the GLES renderer into an offscreen context and keeps the frame read
 * back in memory, where pixel() and savePng() look at it. Each draw makes the context current
 * first, since GL calls go to whatever context the thread has. save() does the whole trip for the
 * running scene with one shared instance.
 */
#include "engine/gles/offscreen/GlesScreenshot.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/headless/Screenshot.h"


#include <cstdio>

namespace engine {

GlesScreenshot::GlesScreenshot(int width, int height) : m_context(width, height)
{
    if (!m_context.isValid())
        logf("GLES screenshot: %s", m_context.error().c_str());
}

GlesScreenshot::~GlesScreenshot()
{
    // GL names can only be deleted while their context is current; if it cannot be made so, they
    // are left to go with it.
    if (m_context.makeCurrent())
        m_renderer.releaseGlObjects();
}

bool GlesScreenshot::draw(Node& root, Color4B clearColor)
{
    if (!m_context.makeCurrent() || !m_renderer.beginFrame(m_context.width(), m_context.height(), clearColor))
        return false;
    const auto* scene = dynamic_cast<const Scene*>(&root);
    // Set on each draw because the renderer outlives it: a plain node drawn after a scene gets
    // false here and a steady scale of 1 below.
    m_renderer.setFillsOutput(scene && scene->fillsSurface());
    // The running scene is shown as the phone shows it, bars and all.
    if (scene && scene == Director::getInstance().getRunningScene())
        m_renderer.drawSceneBars();
    m_renderer.setSteadyScale(scene ? scene->steadyScale() : 1);
    root.visit(m_renderer, AffineTransform::identity(), 255, Color3B::WHITE);
    m_renderer.endFrame();
    m_image = m_context.readPixels();
    return true;
}

Color4B GlesScreenshot::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height())
        return Color4B(0, 0, 0, 0);
    const uint8_t* p = m_image.row(y) + size_t(x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

bool GlesScreenshot::savePng(const std::string& path) const
{
    return !m_image.empty() && Screenshot::savePng(m_image, path);
}

bool GlesScreenshot::loseContext()
{
    if (!m_context.recreate())
        return false;
    // Only once the new context exists: the renderer forgets its old GL names, and the next draw
    // uploads the pictures again.
    m_renderer.contextLost();
    return true;
}

bool GlesScreenshot::save(const std::string& path)
{
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) {
        logf("screenshot %s: no running scene", path.c_str());
        return false;
    }
    // One context for every screenshot of a run, never destroyed (like the director), so the pictures are
    // uploaded once and nothing at exit depends on destruction order.
    static GlesScreenshot* shared = nullptr;
    int width = 0, height = 0;
    Screenshot::surfaceSize(width, height);
    if (!shared || shared->m_context.width() != width || shared->m_context.height() != height) {
        delete shared;
        shared = new GlesScreenshot(width, height);
    }
    return shared->isValid() && shared->draw(*scene) && shared->savePng(path);
}

} // namespace engine
