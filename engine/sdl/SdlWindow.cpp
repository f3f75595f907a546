#include "engine/sdl/SdlWindow.h"

#include "engine/Director.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/TextureCache.h"
#include "engine/Texture.h"
#include "engine/sdl/RendererChoice.h"
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace engine {

namespace {
// A sleep toward a timer ends this much after it is due: SDL counts its wait in whole milliseconds and may end
// it a little early, and a wake just before the timer would cost a second wake for it.
constexpr double kLateMargin = 0.002;
// After a long stall (a dragged window, a debugger) the lost time is dropped rather than replayed.
constexpr int kMaxFramesPerWake = 120;
} // namespace

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow()
{
    if (m_window)
        Director::setWakeHandler({});
    // SdlRenderer was built on m_sdlRenderer, so it goes first; the window outlives both.
    m_renderer.reset();
    if (m_sdlRenderer)
        SDL_DestroyRenderer(m_sdlRenderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_ownsVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::open(const std::string& title, int width, int height)
{
    return open(title, WindowRect{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), width, height}, false);
}

bool SdlWindow::open(const std::string& title, const WindowRect& placement, bool fullscreen)
{
    if (!startVideo()) {
        logf("window: video start failed: %s", SDL_GetError());
        return false;
    }
    m_ownsVideo = true;
    // Hidden until its renderer is made: a GL renderer on a window made without GL would make it again.
    std::string why;
    const RendererChoice::Kind kind = RendererChoice::decide(m_rendererKind, why);
    m_window = SDL_CreateWindow(title.c_str(), placement.x, placement.y, placement.width, placement.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN |
                                    RendererChoice::windowFlags(kind));
    if (!m_window) {
        logf("window: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, WindowGeometry::kMinimumWidth, WindowGeometry::kMinimumHeight);
    m_windowed = windowedPlacement();
    if (fullscreen)
        setFullscreen(true);
    m_sdlRenderer = RendererChoice::create(m_window, kind, why);
    if (!m_sdlRenderer)
        return false;
    SDL_ShowWindow(m_window);
    if (!fullscreen)
        placeFrame(placement);
    // One renderer draws everything here: a decoded picture need not stay beside its copy.
    Texture::setReleasePixelsAfterUpload(true);
    m_renderer = std::make_unique<SdlRenderer>(m_sdlRenderer, Director::getInstance().getWinSize());
    m_renderer->setPartialAllowed(true);
    // A host message from another thread wakes the sleeping loop.
    Director::setWakeHandler([] {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    });
    m_lastCounter = SDL_GetPerformanceCounter();
    Node::setRedrawNeeded(true);
    return true;
}

bool SdlWindow::startVideo()
{
    // The game takes no text: an empty compose table spares the X input method's start-up parse of the
    // locale's table. Put back at once, so programs we start (the URL opener) keep the user's.
    const char* previous = std::getenv("XCOMPOSEFILE");
    std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    // A click that gives the window its focus back is a click on the game, as in every card game beside it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (saved)
        setenv("XCOMPOSEFILE", saved->c_str(), 1);
    else
        unsetenv("XCOMPOSEFILE");
    if (started)
        SDL_StopTextInput();
    return started;
}

Vec2 SdlWindow::windowToDesign(int x, int y, int windowWidth, int windowHeight, Size design)
{
    return WindowGeometry(design).windowToDesign(float(x), float(y), windowWidth, windowHeight);
}

Vec2 SdlWindow::toDesign(int x, int y) const
{
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return windowToDesign(x, y, w, h, Director::getInstance().getWinSize());
}

void SdlWindow::setFullscreen(bool on)
{
    if (!m_window || on == isFullscreen())
        return;
    // This must come before the switch: once full screen, windowedPlacement() only gives back
    // m_windowed.
    if (on)
        m_windowed = windowedPlacement();
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        logf("window: full screen %s failed: %s", on ? "on" : "off", SDL_GetError());
    if (!on && !m_windowed.empty()) {
        SDL_SetWindowSize(m_window, m_windowed.width, m_windowed.height);
        SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
    }
    Node::setRedrawNeeded(true);
}

bool SdlWindow::isFullscreen() const
{
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

WindowRect SdlWindow::windowedPlacement() const
{
    if (!m_window)
        return {};
    // In these states the window's own position and size are not the ones to restore, so the last
    // ordinary placement is returned instead.
    if (isFullscreen() || (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
        return m_windowed;
    WindowRect rect;
    SDL_GetWindowPosition(m_window, &rect.x, &rect.y);
    SDL_GetWindowSize(m_window, &rect.width, &rect.height);
    return rect;
}

WindowRect SdlWindow::windowedFramePlacement() const
{
    WindowRect rect = windowedPlacement();
    if (!rect.empty()) {
        rect.x -= m_borderLeft;
        rect.y -= m_borderTop;
    }
    return rect;
}

void SdlWindow::noteBorders()
{
    int top = 0, left = 0, bottom = 0, right = 0;
    if (isFullscreen() || (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
        return;
    // No window manager, or one that does not say: the frame is the client area.
    if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0)
        return;
    m_borderTop = std::max(0, top);
    m_borderLeft = std::max(0, left);
}

void SdlWindow::placeFrame(const WindowRect& placement)
{
    const auto special = [](int value) { return SDL_WINDOWPOS_ISUNDEFINED(value) || SDL_WINDOWPOS_ISCENTERED(value); };
    if (special(placement.x) || special(placement.y))
        return;
    // What the window manager made of the window (its frame, where it put it) is known once its answers are in.
    SDL_PumpEvents();
    noteBorders();
    const int x = placement.x + m_borderLeft, y = placement.y + m_borderTop;
    int nowX = 0, nowY = 0;
    SDL_GetWindowPosition(m_window, &nowX, &nowY);
    if (nowX != x || nowY != y)
        SDL_SetWindowPosition(m_window, x, y);
    m_windowed = windowedPlacement();
}

float SdlWindow::pixelScale() const
{
    // The renderer's output size is in real pixels, while SDL_GetWindowSize() may count in larger
    // units on a high-density screen. Without a renderer the scale falls back to 1.
    int w = 0, h = 0;
    if (!m_sdlRenderer || SDL_GetRendererOutputSize(m_sdlRenderer, &w, &h) != 0)
        return 1;
    return WindowGeometry(Director::getInstance().getWinSize()).scale(w, h);
}

int SdlWindow::keyCodeFor(int sdlKeycode)
{
    switch (sdlKeycode) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return KEY_BACK;
    default:
        return 0;
    }
}

void SdlWindow::handleKey(const SDL_Event& event)
{
    Director& director = Director::getInstance();
    const int code = keyCodeFor(event.key.keysym.sym);
    // Releases are dealt with first: only the back key has one to report, while F11 and the
    // shortcuts act on the press alone.
    if (event.type == SDL_KEYUP) {
        if (code)
            director.queueKeyReleased(code);
        return;
    }
    // A held key sends further key-down events; without this check, holding F11 would flip full
    // screen back and forth.
    if (event.key.repeat)
        return;
    if (code) {
        director.queueKeyPressed(code);
    } else if (event.key.keysym.sym == SDLK_F11) {
        toggleFullscreen();
    } else if (onShortcut) {
        onShortcut(event.key.keysym.sym, event.key.keysym.mod);
    }
}

void SdlWindow::handle(const SDL_Event& event)
{
    Director& director = Director::getInstance();
    switch (event.type) {
    case SDL_QUIT:
        m_quit = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && !m_mouseDown) {
            // The bars are not part of the table: a press there touches nothing.
            const Vec2 point = toDesign(event.button.x, event.button.y);
            const bool inside = director.runningSceneFillsSurface()
                                    ? director.getSurfaceRect().containsPoint(point)
                                    : WindowGeometry(director.getWinSize()).insideDesign(point);
            if (!inside)
                break;
            m_mouseDown = true;
            director.queueTouch(TouchPhase::Began, point);
        }
        break;
    case SDL_MOUSEMOTION:
        if (m_mouseDown)
            director.queueTouch(TouchPhase::Moved, toDesign(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
            m_mouseDown = false;
            director.queueTouch(TouchPhase::Ended, toDesign(event.button.x, event.button.y));
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event);
        break;
    case SDL_MOUSEWHEEL:
        if (onWheel && event.wheel.y != 0) {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            const int steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            onWheel(float(steps), toDesign(x, y));
        }
        break;
    case SDL_WINDOWEVENT:
        // Uncovered, resized, shown again: what the window shows may not be the last frame any more.
        if (m_renderer && event.window.event != SDL_WINDOWEVENT_MOVED)
            m_renderer->forgetLastFrame();
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MOVED:
            if (!isFullscreen() && !(SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) {
                m_windowed = windowedPlacement();
                noteBorders();
            }
            if (event.window.event == SDL_WINDOWEVENT_MOVED)
                break;
            Node::setRedrawNeeded(true);
            if (onResize)
                onResize(event.window.data1, event.window.data2);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            Node::setRedrawNeeded(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!m_minimised) {
                m_minimised = true;
                if (onEnterBackground)
                    onEnterBackground();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (m_minimised) {
                m_minimised = false;
                if (onEnterForeground)
                    onEnterForeground();
                Node::setRedrawNeeded(true);
            }
            break;
        }
        break;
    default:
        break;
    }
}

void SdlWindow::stepDueFrames(bool wasIdle)
{
    Director& director = Director::getInstance();
    uint64_t now = SDL_GetPerformanceCounter();
    m_pendingSeconds += double(now - m_lastCounter) / double(SDL_GetPerformanceFrequency());
    m_lastCounter = now;
    double interval = director.getAnimationInterval();
    int frames = int(m_pendingSeconds / interval);
    if (wasIdle && m_pendingSeconds > interval) {
        // Nothing ran per frame while asleep: the slept time is one frame, not dozens, and all of it counts, so
        // the timer the sleep was for is due in this frame.
        const double slept = m_pendingSeconds;
        m_pendingSeconds = 0;
        director.stepFrame(float(slept));
        return;
    }
    if (frames > kMaxFramesPerWake) {
        frames = kMaxFramesPerWake;
        m_pendingSeconds = frames * interval;
    }
    for (int i = 0; i < frames && !m_quit; ++i)
        director.stepFrame(float(interval));
    m_pendingSeconds -= frames * interval;
}

void SdlWindow::drawIfNeeded()
{
    Director& director = Director::getInstance();
    if (!m_renderer || m_minimised || !director.needsRedraw())
        return;
    const Color4B black(0, 0, 0, 255);
    int outputWidth = 0, outputHeight = 0;
    if (SDL_GetRendererOutputSize(m_sdlRenderer, &outputWidth, &outputHeight) == 0)
        director.setSurfaceSize(outputWidth, outputHeight);
    auto drawWhole = [&] {
        m_renderer->drawSceneBars();
        director.drawScene(*m_renderer);
    };
    m_renderer->beginFrame(black);
    if (m_renderer->canDrawPartially()) {
        m_renderer->beginNoting();
        drawWhole();
        // What the noting pass asked for (another frame) must outlive the drawing pass.
        const bool again = Node::isRedrawNeeded();
        const bool draw = m_renderer->drawChangedOnly(black);
        if (draw)
            drawWhole();
        Node::setRedrawNeeded(again || Node::isRedrawNeeded());
        if (!draw)
            return;
    } else {
        drawWhole();
    }
    m_renderer->present();
}

void SdlWindow::runOnce(double maxWaitSeconds)
{
    Director& director = Director::getInstance();
    double interval = director.getAnimationInterval();
    double wait = director.secondsUntilNextWork();
    // Work to do: wake at the next frame boundary. Otherwise sleep until the next timer, an event or a call
    // from another thread (each wakes the loop through an SDL event): nothing else needs a wake.
    bool idle = wait > interval && !director.needsRedraw();
    if (wait <= 0 || director.needsRedraw())
        wait = std::max(0.0, interval - m_pendingSeconds);
    else if (idle && wait < Director::kIdleWait)
        wait += kLateMargin;
    wait = std::clamp(wait, 0.0, std::min(maxWaitSeconds, Director::kIdleWait));

    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, int(std::ceil(wait * 1000)))) {
        handle(event);
        while (SDL_PollEvent(&event))
            handle(event);
    }
    stepDueFrames(idle);
    drawIfNeeded();
}

void SdlWindow::run()
{
    if (!m_window)
        return;
    m_lastCounter = SDL_GetPerformanceCounter();
    m_pendingSeconds = 0;
    while (!m_quit)
        runOnce(Director::kIdleWait);
}

} // namespace engine
