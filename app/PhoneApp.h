#pragma once
// The whole game as a phone host runs it. The host's activity starts it with the program's own options, then
// delivers the frame loop, touches in surface pixels, the back key, background and foreground and the surface
// size, all on the one thread that runs the loop. The phone library's entry points only call into this class.
#include "app/Application.h"
#include "app/HeadlessRunner.h"
#include "engine/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace host {
class Host;
}

namespace app {

class PhoneApp {
public:
    // Sets up and launches the game talking to host, then runs the script of a headless start. Null for bad
    // options or a failed script (the reason is logged).
    static std::unique_ptr<PhoneApp> start(const std::vector<std::string>& args, host::Host* host);
    ~PhoneApp();

    // One frame of the loop (seconds <= 0: the frame interval). False once the game has asked to end (the
    // exit dialog's Yes): the activity should then finish.
    bool frame(float seconds);
    // Runs a headless script on the running game; the runner's exit code (0 when every line ran).
    int runScript(const std::string& path);
    // phase: 0 began, 1 moved, 2 ended, 3 cancelled; x, y in surface pixels from the top left.
    void touch(int phase, float x, float y);
    void backKey();
    void pause();
    void resume();
    void surfaceChanged(int width, int height);
    bool ended() const { return m_ended; }
    // Where a surface pixel lies in the 480 x 800 design space, stretched to the whole surface.
    engine::Vec2 designPoint(float x, float y) const;

private:
    explicit PhoneApp(AppOptions options);

    Application m_application;
    HeadlessRunner m_runner;
    int m_width = 480;
    int m_height = 800;
    bool m_ended = false;
};

} // namespace app
