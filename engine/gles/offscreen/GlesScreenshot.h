#pragma once
// Draws a node tree with the GLES renderer into an offscreen EGL context and reads the frame back: the phone's
// drawing, checked where there is no phone.
#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/gles/offscreen/EglOffscreen.h"

#include <string>
#include <vector>

namespace engine {

class Node;

class GlesScreenshot {
public:
    explicit GlesScreenshot(int width = 480, int height = 800);
    ~GlesScreenshot();
    GlesScreenshot(const GlesScreenshot&) = delete;
    GlesScreenshot& operator=(const GlesScreenshot&) = delete;

    bool isValid() const { return m_context.isValid(); }
    const std::string& error() const { return m_context.error(); }
    // Clears, draws root (design space fitted to the picture and centred) and reads the frame back.
    bool draw(Node& root, Color4B clearColor = Color4B(0, 0, 0, 255));
    const Image& image() const { return m_image; }
    Color4B pixel(int x, int y) const;
    bool savePng(const std::string& path) const;
    // The context dies and a new one takes its place, as when a phone's surface is re-created.
    bool loseContext();
    GlesRenderer& renderer() { return m_renderer; }

    // Draws the running scene into a PNG of the surface's size; false (and logged) when there is none, EGL
    // cannot start or the file cannot be written.
    static bool save(const std::string& path);

private:
    EglOffscreen m_context;
    GlesRenderer m_renderer;
    Image m_image;
};

} // namespace engine
