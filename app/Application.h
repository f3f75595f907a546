#pragma once
// Sets up the engine's services from the options and runs the game's lifecycle; shared by both front ends.
#include "app/AppOptions.h"

#include <memory>

class AppDelegate;

namespace host {
class Host;
}

namespace app {

class Application {
public:
    explicit Application(AppOptions options);
    ~Application();

    // The host to talk to instead of the one the options pick (the phone library's JNI host). Before setUp.
    void setHost(host::Host* host) { m_host = host; }
    // Search path, writable directory, seed, log, content server, host and audio.
    bool setUp();
    // What the phone does when the host has loaded the game: the game control object and the first screen.
    void launch();
    void enterBackground();
    void enterForeground();
    void screenSizeChanged(int widthPixels, int heightPixels);

    const AppOptions& options() const { return m_options; }

    static constexpr float kFrameInterval = 1.0f / 60.0f;

private:
    AppOptions m_options;
    host::Host* m_host = nullptr;
    std::unique_ptr<AppDelegate> m_delegate;
};

} // namespace app
