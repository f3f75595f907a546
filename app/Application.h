#pragma once
// Sets up the engine's services from the options and runs the game's lifecycle; shared by both front ends.
#include "app/AppOptions.h"

#include <memory>

class AppDelegate;

namespace host {
class Host;
}

namespace app {

class FrontEnd;

class Application {
public:
    // frontEnd (kept, not owned) sets up the host and draws screenshots; without one the game talks to the host
    // given to setHost, else the default recording host, and draws no screenshots.
    explicit Application(AppOptions options, FrontEnd* frontEnd = nullptr);
    ~Application();

    // The host to talk to instead of the one the options pick (the phone library's JNI host). Before setUp.
    void setHost(host::Host* host) { m_host = host; }
    // Search path, writable directory, seed, log, content server, host and audio.
    bool setUp();
    // What the phone does when the host has loaded the game: the game control object and the first screen.
    void launch();
    void enterBackground();
    void enterForeground();
    // The program ends: the window closed, SIGTERM or SIGINT, or the exit dialog's Yes.
    void terminate();
    void screenSizeChanged(int widthPixels, int heightPixels);

    const AppOptions& options() const { return m_options; }
    FrontEnd* frontEnd() const { return m_frontEnd; }

    static constexpr float kFrameInterval = 1.0f / 60.0f;

private:
    AppOptions m_options;
    FrontEnd* m_frontEnd;
    host::Host* m_host = nullptr;
    std::unique_ptr<AppDelegate> m_delegate;
};

} // namespace app
