/*
 * Makes an OpenGL ES 2 context on Mesa's surfaceless platform and reads back what is drawn in it.
 * The constructor finds a display and a config once; createContext() builds the pbuffer and
 * context from them, and recreate() repeats only that second half. A step that fails during either
 * leaves its reason in m_error and m_context null, which is what isValid() tests. GL calls go to
 * whichever context is current, so makeCurrent() has to come before drawing and before
 * readPixels().
 */
#include "engine/gles/offscreen/EglOffscreen.h"

#include "engine/Log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

namespace engine {

namespace {
std::string eglFailure(const char* what) { return std::string(what) + " failed (EGL error " + std::to_string(eglGetError()) + ")"; }
} // namespace

EglOffscreen::EglOffscreen(int width, int height) : m_width(width), m_height(height)
{
    // Client extensions are asked for without a display. An EGL that cannot answer returns null,
    // so that is tested before the search.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        m_error = "EGL has no surfaceless platform (Mesa's libegl-mesa0 missing?)";
        return;
    }
    // An extension's entry point need not be exported by the library, so it is fetched by name at
    // run time.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        m_error = "EGL has no eglGetPlatformDisplayEXT";
        return;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        m_error = eglFailure("eglInitialize on the surfaceless platform");
        return;
    }
    // Stored only once initialised: destroyContext() takes a null display to mean there is nothing
    // to undo.
    m_display = display;
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) {
        m_error = eglFailure("eglChooseConfig for an RGBA8 pbuffer with OpenGL ES 2");
        return;
    }
    // recreate() takes a non-null config as the sign that a display and a config were found.
    m_config = config;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        m_error = eglFailure("eglBindAPI(OpenGL ES)");
        return;
    }
    createContext();
}

EglOffscreen::~EglOffscreen()
{
    // The display is not terminated: every offscreen context of the process shares that one display.
    destroyContext();
}

bool EglOffscreen::createContext()
{
    const EGLint surfaceAttributes[] = {EGL_WIDTH, m_width, EGL_HEIGHT, m_height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(m_display, m_config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
        m_error = eglFailure("eglCreatePbufferSurface");
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(m_display, m_config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        m_error = eglFailure("eglCreateContext for OpenGL ES 2");
        // The surface is still only a local here, so destroyContext() would not find it.
        eglDestroySurface(m_display, surface);
        return false;
    }
    // Both members are set before makeCurrent(), which reads them; if that fails, destroyContext()
    // clears them again.
    m_surface = surface;
    m_context = context;
    if (!makeCurrent()) {
        destroyContext();
        return false;
    }
    return true;
}

void EglOffscreen::destroyContext()
{
    if (!m_display)
        return;
    // EGL puts off destroying a context or surface that is still current, so both are unbound
    // first.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_context)
        eglDestroyContext(m_display, m_context);
    if (m_surface)
        eglDestroySurface(m_display, m_surface);
    m_context = m_surface = nullptr;
}

bool EglOffscreen::makeCurrent()
{
    if (!m_context)
        return false;
    if (!eglMakeCurrent(m_display, m_surface, m_surface, m_context)) {
        m_error = eglFailure("eglMakeCurrent");
        logf("%s", m_error.c_str());
        return false;
    }
    return true;
}

bool EglOffscreen::recreate()
{
    if (!m_config)
        return false;
    destroyContext();
    return createContext();
}

Image EglOffscreen::readPixels() const
{
    Image image(m_width, m_height);
    // Without a context the caller gets an untouched image of the full size, not an empty one.
    if (!m_context || image.empty())
        return image;
    glFinish();
    // Holds the frame in GL's row order. With a height of 800, picture row 0 is copied from buffer
    // row 799 and row 799 from buffer row 0.
    std::vector<uint8_t> rows(size_t(m_width) * m_height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(image.row(y), rows.data() + size_t(m_height - 1 - y) * image.stride(), image.stride());
    return image;
}

} // namespace engine
