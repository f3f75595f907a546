#pragma once
// The desktop window: the 480 x 800 design space stretched exactly onto the window, the mouse as a touch,
// key releases (Esc and Backspace are the back key) and a frame loop that sleeps while nothing happens.
#include "engine/Geometry.h"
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
    // Before open(): which renderer to draw with (default: from SPIDER_RENDERER, else chosen by the machine).
    void setRendererKind(RendererChoice::Kind kind) { m_rendererKind = kind; }

    // Runs frames until the window is closed or quit() is called.
    void run();
    void quit() { m_quit = true; }
    // Handles every waiting event, steps the frames that are due and draws if needed; waits at most
    // maxWaitSeconds for the first event. run() is this in a loop.
    void runOnce(double maxWaitSeconds);

    // Window pixels (origin top left) to design units (origin bottom left).
    static Vec2 windowToDesign(int x, int y, int windowWidth, int windowHeight, Size design = Size(480, 800));
    // The game's key code for an SDL key (Esc, Backspace and the phone's back key are 6).
    static int keyCodeFor(int sdlKeycode);

    std::function<void()> onEnterBackground; // window minimised
    std::function<void()> onEnterForeground; // window restored
    std::function<void(int width, int height)> onResize; // window pixels

    SDL_Window* sdlWindow() const { return m_window; }
    SdlRenderer* renderer() const { return m_renderer.get(); }

private:
    bool startVideo();
    void handle(const SDL_Event& event);
    void stepDueFrames(bool wasIdle);
    void drawIfNeeded();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer;
    RendererChoice::Kind m_rendererKind = RendererChoice::fromEnvironment();
    bool m_quit = false;
    bool m_mouseDown = false;
    bool m_minimised = false;
    bool m_ownsVideo = false;
    uint64_t m_lastCounter = 0;
    double m_pendingSeconds = 0;
};

} // namespace engine
