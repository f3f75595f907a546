#pragma once
// The whole game as a phone host runs it. The host's activity starts it with the program's own options, then
// delivers the frame loop, the GL surface's life, touches in surface pixels, the back key, background and
// foreground, all on the one thread that runs the loop (the GL view's render thread): the phone library's
// entry points hand calls made on other threads to it, and only call into this class.
#include "app/Application.h"
#include "app/HeadlessRunner.h"
#include "engine/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AssetSource;
class AudioBackend;
} // namespace engine

namespace host {
class Host;
}

namespace app {

class PhoneApp {
public:
    // Draws the frames into the GL context current on the loop's thread.
    class SurfaceRenderer {
    public:
        virtual ~SurfaceRenderer() = default;
        // A new context: every GL object of the old one is gone, so everything is uploaded again when drawn.
        virtual void contextCreated() = 0;
        // False when nothing could be drawn (no context current).
        virtual bool drawFrame(int widthPixels, int heightPixels) = 0;
    };
    using SurfaceRendererFactory = std::function<std::unique_ptr<SurfaceRenderer>()>;

    // What the host provides besides its bridge: the app package's assets (used unless the options name
    // --assets folders), the sound players and the renderer for its GL view. Any may be missing.
    struct HostServices {
        host::Host* host = nullptr;
        std::function<std::unique_ptr<engine::AssetSource>()> assets;
        std::function<std::unique_ptr<engine::AudioBackend>()> audio;
        SurfaceRendererFactory renderer;
    };

    // Binds the calling thread as the game loop's, sets up and launches the game, then runs the script of a
    // headless start. Null for bad options or a failed script (the reason is logged).
    static std::unique_ptr<PhoneApp> start(const std::vector<std::string>& args, HostServices services);
    ~PhoneApp();

    // The time step a host's frame may take: longer pauses (a debugger, a sleeping phone) are clamped, and a
    // step that is not a number or beyond kRefusedStep is refused (logged) and taken as 0. After a frame that
    // said the game had nothing to do for a while (see nextFrameIn), the step may be that while longer.
    static constexpr float kMaxStep = 0.25f;
    static constexpr float kRefusedStep = 24 * 3600.0f;
    static float clampedStep(float seconds, double idleSeconds = 0);

    // One frame of the loop: the step, then the drawing when a surface renderer exists. False once the game
    // has asked to end (the exit dialog's Yes): the activity should then finish.
    bool frame(float seconds);

    // A frame for a host that renders only when asked: the step, then the drawing only when what the game
    // shows changed since the last drawn frame (or the surface is new).
    struct Outcome {
        bool drawn = false; // the surface holds a new frame: swap it
        bool ended = false; // the game has asked to end
    };
    Outcome frameWhenChanged(float seconds);
    // Seconds until the game wants its next frame after the one just run: 0 while anything moves or waits to
    // be drawn, the time to its next timer otherwise, negative when only an input or a host call can change
    // anything (each of those asks for a frame by itself, see setFrameWanted).
    double nextFrameIn() const;
    // How the game asks its host for a frame within some seconds (0: the next one). Called on the loop's thread
    // after each frame that leaves work, and on any thread that hands the loop a call while it may be idle.
    void setFrameWanted(std::function<void(double seconds)> wanted);
    // Runs a headless script on the running game; the runner's exit code (0 when every line ran).
    int runScript(const std::string& path);
    // phase: 0 began, 1 moved, 2 ended, 3 cancelled; x, y in surface pixels from the top left.
    void touch(int phase, float x, float y);
    void backKey();
    // To the background: every pending save is on disk when it returns.
    void pause();
    void resume();
    void surfaceCreated();
    void surfaceChanged(int width, int height);
    bool ended() const { return m_ended; }
    bool hasSurfaceRenderer() const { return m_surface != nullptr; }
    // Where a surface pixel (from the top left) lies in the 480 x 800 design space, as the renderer letterboxes it.
    engine::Vec2 designPoint(float x, float y) const;

private:
    PhoneApp(AppOptions options, SurfaceRendererFactory renderer);

    Application m_application;
    HeadlessRunner m_runner;
    SurfaceRendererFactory m_rendererFactory;
    std::unique_ptr<SurfaceRenderer> m_surface;
    Outcome step(float seconds, bool drawAlways);

    int m_width = 480;
    int m_height = 800;
    bool m_ended = false;
    bool m_surfaceFresh = true; // a new context or size: the next frame draws whatever changed or not
    double m_idleSeconds = 0;   // the wait the last frame announced
    std::function<void(double)> m_frameWanted;
};

} // namespace app
