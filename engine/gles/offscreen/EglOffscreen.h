#pragma once
// An OpenGL ES 2 context with no display at all (Mesa's surfaceless EGL platform, software rendering) drawing
// into a pbuffer of a fixed size: where the GLES renderer draws in tests and headless screenshots.
#include "engine/Image.h"

#include <string>

namespace engine {

class EglOffscreen {
public:
    EglOffscreen(int width = 480, int height = 800);
    ~EglOffscreen();
    EglOffscreen(const EglOffscreen&) = delete;
    EglOffscreen& operator=(const EglOffscreen&) = delete;

    bool isValid() const { return m_context != nullptr; }
    // Why EGL could not start, when it could not.
    const std::string& error() const { return m_error; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Makes the context current on the calling thread.
    bool makeCurrent();
    // Destroys the context and its surface and makes new ones, as a phone does when its surface is re-created:
    // every GL object of the old context is gone.
    bool recreate();
    // What has been drawn, top row first.
    Image readPixels() const;

private:
    bool createContext();
    void destroyContext();

    int m_width, m_height;
    void* m_display = nullptr; // EGLDisplay, EGLConfig, EGLContext, EGLSurface: kept out of this header
    void* m_config = nullptr;
    void* m_context = nullptr;
    void* m_surface = nullptr;
    std::string m_error;
};

} // namespace engine
