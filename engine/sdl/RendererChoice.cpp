/*
 * Chooses between SDL's software renderer and an accelerated one in two stages. Before a window
 * exists, decide() settles Auto from the environment, the video driver and then the X server or
 * /dev/dri, and windowFlags() turns the answer into window flags. create() then makes the renderer
 * and may still replace a GPU one when its GL driver turns out to draw on the CPU. The reason text
 * passes from decide() into create(), which joins it to the renderer's name in g_reason. SDL's
 * video must be started before decide(), since the current video driver decides which probe runs.
 */
#include "engine/sdl/RendererChoice.h"

#include "engine/Log.h"

#include <SDL.h>

#include <dlfcn.h>
#include <filesystem>

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
// Written only when create() succeeds, so after a failure it still holds the text of the previous
// success.
std::string g_reason;

// Unset, empty and exactly "0" count as off; any other text, even "false", counts as on.
bool envSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value && std::strcmp(value, "0") != 0;
}

bool hasRenderNode()
{
    std::error_code error;
    // Passing an error code makes a missing /dev/dri an empty range instead of an exception, so
    // the answer is then false. The rfind at position 0 is a prefix test: "renderD128" matches,
    // "card0" does not.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0)
            return true;
    return false;
}

// Whether the X server offers direct rendering (Xvfb and remote displays do not), asked on a connection of
// our own before the window exists. libX11 is already in the process through SDL; it is looked up rather
// than linked.
bool x11HasDirectRendering()
{
    // RTLD_NOLOAD gives a handle only if the library is already loaded, but still takes a
    // reference, which the dlclose below gives back.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11)
        return false;
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
    auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
    auto close = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
    auto query = reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension"));
    bool found = false;
    if (open && close && query) {
        if (void* display = open(nullptr)) {
            int opcode = 0, event = 0, error = 0;
            // Either extension is enough. The three numbers are filled in because the call
            // requires them; only the yes or no is used.
            found = query(display, "DRI3", &opcode, &event, &error) || query(display, "DRI2", &opcode, &event, &error);
            close(display);
        }
    }
    dlclose(x11);
    return found;
}
} // namespace

// Matches whole, lower-case words, so "GPU" is refused. On false, kind is left untouched, and
// fromEnvironment() relies on that to keep Auto.
bool RendererChoice::parse(const std::string& text, Kind& kind)
{
    if (text.empty() || text == "auto")
        kind = Kind::Auto;
    else if (text == "software")
        kind = Kind::Software;
    else if (text == "gpu")
        kind = Kind::Gpu;
    else
        return false;
    return true;
}

RendererChoice::Kind RendererChoice::fromEnvironment()
{
    const char* value = std::getenv("SPIDER_RENDERER");
    Kind kind = Kind::Auto;
    if (value && !parse(value, kind))
        logf("SPIDER_RENDERER=%s is not software, gpu or auto: choosing by itself", value);
    return kind;
}

const std::string& RendererChoice::lastReason() { return g_reason; }

bool RendererChoice::hasHardwareDisplay(std::string& why)
{
    // Mesa's own switches for "draw on the CPU".
    if (envSet("LIBGL_ALWAYS_SOFTWARE")) {
        why = "LIBGL_ALWAYS_SOFTWARE is set";
        return false;
    }
    if (const char* gallium = std::getenv("GALLIUM_DRIVER");
        gallium && (std::strstr(gallium, "llvmpipe") || std::strstr(gallium, "softpipe"))) {
        why = std::string("GALLIUM_DRIVER is ") + gallium;
        return false;
    }
    // On X11 the server's answer is final and /dev/dri is not looked at: a machine can have a GPU
    // while this display, such as Xvfb, cannot reach it.
    const char* video = SDL_GetCurrentVideoDriver();
    if (video && std::strcmp(video, "x11") == 0) {
        if (!x11HasDirectRendering()) {
            why = "the X display has no direct rendering";
            return false;
        }
        why = "the X display renders directly";
        return true;
    }
    // Reached for every driver other than x11, and also when SDL reports no driver.
    if (!hasRenderNode()) {
        why = "no GPU render node";
        return false;
    }
    why = "a GPU render node is present";
    return true;
}

SDL_Renderer* RendererChoice::createSoftware(SDL_Window* window)
{
    // Without the first hint SDL would back the window's surface with a GL texture, loading GL after all.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* RendererChoice::createGpu(SDL_Window* window)
{
    // Hints are process-wide, so those left by an earlier createSoftware() would steer this call
    // to the software renderer too.
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
}

// Checks SDL's own flag first, then the GL renderer string. `name` is filled only when that string
// could be read.
bool RendererChoice::isSoftwareRasterizer(SDL_Renderer* renderer, std::string& name)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0)
        return false;
    if (info.flags & SDL_RENDERER_SOFTWARE)
        return true;
    // Six characters cover "opengl" as well as "opengles2". Renderers with other names have no GL
    // string to ask for and count as hardware.
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kGlRenderer = 0x1F01;
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    if (!text)
        return false;
    name = reinterpret_cast<const char*>(text);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(soft) != std::string::npos)
            return true;
    return false;
}

RendererChoice::Kind RendererChoice::decide(Kind kind, std::string& why)
{
    // create() compares against this exact word to tell a forced choice from an automatic one, so
    // both places must change together.
    if (kind != Kind::Auto) {
        why = "forced";
        return kind;
    }
    return hasHardwareDisplay(why) ? Kind::Gpu : Kind::Software;
}

unsigned RendererChoice::windowFlags(Kind decided) { return decided == Kind::Gpu ? SDL_WINDOW_OPENGL : 0; }

SDL_Renderer* RendererChoice::create(SDL_Window* window, Kind kind, std::string why)
{
    SDL_Renderer* renderer = nullptr;
    if (kind == Kind::Gpu) {
        renderer = createGpu(window);
        std::string name;
        // A forced GPU choice skips this test and keeps even a CPU-backed GL driver.
        if (renderer && why != "forced" && isSoftwareRasterizer(renderer, name)) {
            why = "the GPU driver is a software rasterizer (" + name + ")";
            // A window can have only one renderer, so this one must go before createSoftware()
            // runs on the same window.
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
        if (!renderer)
            kind = Kind::Software;
    }
    if (!renderer)
        renderer = createSoftware(window);
    if (!renderer) {
        logf("window renderer: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    const char* name = SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "?";
    g_reason = std::string(name) + " renderer: " + why;
    logf("%s", g_reason.c_str());
    return renderer;
}

} // namespace engine
