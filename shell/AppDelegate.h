#pragma once
// The application object: launch, background and foreground, screen size changes and the process-end
// releases. The front end creates exactly one and drives it.
#include <functional>

class AppDelegate {
public:
    AppDelegate();
    // Process end: releases the process-wide objects. Destroy it after the running scene is gone.
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The drawing surface the front end opened, in pixels (none until told).
    void setFrameSize(int width, int height);
    int frameWidth() const { return m_nFrameWidth; }
    int frameHeight() const { return m_nFrameHeight; }

    // The process-wide objects (game control, bridge, sound, consent and promo managers), in that order, on
    // the game loop's thread, before anything can ask for them. Once; the launch calls it too.
    static void createProcessObjects();

    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    // The program is about to end (the window closed, SIGTERM or SIGINT, the exit dialog): an unfinished
    // Classic game is saved as for the background, paused ones too.
    void applicationWillTerminate();
    void applicationScreenSizeChanged(int width, int height);

    // The exit dialog's Yes. The front end says how it ends (the desktop closes its window); with no handler
    // the request is only logged.
    static void setEndHandler(std::function<void()> handler);
    static void endApplication();

private:
    static void saveClassicGame(bool alsoPaused);

    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
};
