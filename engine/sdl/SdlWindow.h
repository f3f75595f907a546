#pragma once
// The desktop window: the 480 x 800 design space fitted into the window with bars beside it, the mouse as a
// touch, Esc and Backspace as the back key (no other key reaches the game), F11 for full screen, and a frame
// loop that sleeps while nothing happens.
#include "engine/Geometry.h"
#include "engine/WindowGeometry.h"
#include "engine/sdl/RendererChoice.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class SdlRenderer;

class SdlWindow {
public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL video and opens a resizable window; false (and logged) when that fails.
    bool open(const std::string& title, int width = 480, int height = 800);
    // The same at a place on the screens, full screen or not: placement's corner is where the window's frame
    // (title bar and border) begins, its size the client area's.
    bool open(const std::string& title, const WindowRect& placement, bool fullscreen);
    // Before open(): which renderer to draw with (default: from SPIDER_RENDERER, else chosen by the machine).
    void setRendererKind(RendererChoice::Kind kind) { m_rendererKind = kind; }

    // Runs frames until the window is closed or quit() is called.
    void run();
    void quit() { m_quit = true; }
    // Handles every waiting event, steps the frames that are due and draws if needed; waits at most
    // maxWaitSeconds for the first event. run() is this in a loop.
    void runOnce(double maxWaitSeconds);

    // Window pixels (origin top left) to design units (origin bottom left), through the letterbox.
    static Vec2 windowToDesign(int x, int y, int windowWidth, int windowHeight, Size design = Size(480, 800));
    // The game's key code for an SDL key: the back key (6) for Esc, Backspace and the phone's back key, 0 for
    // every other key (the game never hears of those).
    static int keyCodeFor(int sdlKeycode);

    // Full screen on the window's screen, or back to the window it was.
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }
    bool isFullscreen() const;
    // Where the window's client area is on the screens, when not full screen.
    WindowRect windowedPlacement() const;
    // The same with the corner moved to where the window manager's frame begins (what a restart should hand
    // open): a window manager puts the frame, not the client area, where a new window asks to be.
    WindowRect windowedFramePlacement() const;
    // Window pixels per design unit as drawn now (a high-density screen counts its real pixels).
    float pixelScale() const;

    // Keys other than the back key and F11, as pressed (SDL key code, SDL modifier state); true when used.
    std::function<bool(int sdlKeycode, int sdlModifiers)> onShortcut;
    // The mouse wheel at a point of the design space: steps > 0 rolled away from the player.
    std::function<void(float steps, Vec2 design)> onWheel;

    std::function<void()> onEnterBackground; // window minimised
    std::function<void()> onEnterForeground; // window restored
    std::function<void(int width, int height)> onResize; // window pixels

    SDL_Window* sdlWindow() const { return m_window; }
    SdlRenderer* renderer() const { return m_renderer.get(); }

    // Starts SDL's video without the X input method's compose table (the game takes no text).
    static bool startVideo();

private:
    void handle(const SDL_Event& event);
    void stepDueFrames(bool wasIdle);
    void drawIfNeeded();
    Vec2 toDesign(int x, int y) const;
    void handleKey(const SDL_Event& event);
    // The frame's size above and left of the client area, while the window is neither full screen nor maximised.
    void noteBorders();
    // Moves the client area to where the frame at placement's corner puts it, if the window manager did not.
    void placeFrame(const WindowRect& placement);

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer;
    RendererChoice::Kind m_rendererKind = RendererChoice::fromEnvironment();
    bool m_quit = false;
    bool m_mouseDown = false;
    bool m_minimised = false;
    bool m_ownsVideo = false;
    WindowRect m_windowed; // the last placement seen out of full screen
    int m_borderTop = 0, m_borderLeft = 0;
    uint64_t m_lastCounter = 0;
    double m_pendingSeconds = 0;
};

} // namespace engine
