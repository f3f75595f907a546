#pragma once
// Runs the frame loop: the running scene, input delivery, actions, timers and the frame services.
#include "engine/ActionManager.h"
#include "engine/DesignSize.h"
#include "engine/EventDispatcher.h"
#include "engine/Geometry.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

#include <atomic>
#include <deque>
#include <functional>
#include <string>

namespace engine {

class Renderer;
class Scene;

class Director {
public:
    static Director& getInstance();

    // The design size; the window is stretched to fit it exactly.
    Size getWinSize() const { return kDesignSize; }
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }

    // The surface the game is shown on, in pixels (the window's drawable, the phone's surface, the headless
    // size); 0 x 0 until a front end says.
    void setSurfaceSize(int width, int height);
    int getSurfaceWidth() const { return m_surfaceWidth; }
    int getSurfaceHeight() const { return m_surfaceHeight; }
    // The part of design space the surface shows: the design itself when the surface is of its shape or taller,
    // wider (the design's height, centred on it) when the surface is wider. A scene that fills the surface lays
    // out in it; every other scene keeps to the design and the bars beside it.
    Rect getSurfaceRect() const;
    // Whether the running scene lays out over the whole surface.
    bool runningSceneFillsSurface() const;
    // The picture (an asset name) the bars beside the design show, in the window and in screenshots alike,
    // tiled in tiles of that size (design units) from the design's origin; none leaves them black. A scene laid
    // out across a wider surface draws its own cloth there instead.
    void setBarPicture(std::string name, Size tile)
    {
        m_barPicture = std::move(name);
        m_barTile = tile;
    }
    const std::string& getBarPicture() const { return m_barPicture; }
    Size getBarTile() const { return m_barTile; }
    bool runningSceneShowsBars() const;

    void runWithScene(RefPtr<Scene> scene);
    // Takes effect at the start of the next frame; the old scene exits and is released.
    void replaceScene(RefPtr<Scene> scene);
    Scene* getRunningScene() const { return m_runningScene.get(); }

    void setAnimationInterval(double seconds) { m_animationInterval = seconds > 0 ? seconds : 1.0 / 60; }
    double getAnimationInterval() const { return m_animationInterval; }
    // Stopped (the application is in the background): frames advance no input, actions or timers.
    void stopAnimation() { m_animating = false; }
    void startAnimation();
    bool isAnimating() const { return m_animating; }

    // One frame: pending scene, queued input, actions, timers, frame services.
    void stepFrame(float dt);
    void drawScene(Renderer& renderer);
    bool needsRedraw() const;
    double getTotalTime() const { return m_totalTime; }
    uint64_t getFrameCount() const { return m_frames; }

    // From any thread: the loop wakes (if it sleeps) and runs at least one frame after this call, also when
    // called during a frame. Host messages use it, so the checks that poll their flags see them.
    static void requestFrame();
    // The desktop loop's way to be woken from another thread (called by requestFrame; must be thread-safe).
    static void setWakeHandler(std::function<void()> wake);
    bool isFrameRequested() const { return s_frameRequested.load(); }

    // How long the loop may sleep before a frame has work: 0 while anything animates.
    double secondsUntilNextWork() const;
    static constexpr double kIdleWait = 3600.0;

    void queueTouch(TouchPhase phase, Vec2 designPoint);
    // Hands the input queued so far to its listeners now, as a frame does first (the program's end: what was
    // received before it counts).
    void deliverQueuedInput();
    void queueKeyReleased(int code);
    void queueKeyPressed(int code);

    // Called at the end of every frame (e.g. network polling). busy, if given, says whether the service has
    // work in flight: the loop then keeps running frames instead of sleeping.
    int addFrameService(std::function<void()> service, std::function<bool()> busy = {});
    void removeFrameService(int handle);

    ActionManager& getActionManager() { return m_actions; }
    Scheduler& getScheduler() { return m_scheduler; }
    EventDispatcher& getEventDispatcher() { return m_dispatcher; }

    // For tests: drop the scene, timers, actions, listeners, queued input and frame services.
    void reset();

private:
    Director() = default;
    void applyPendingScene();
    void exitScene(RefPtr<Scene>& scene);

    struct InputEvent {
        enum class Kind { Touch, KeyPressed, KeyReleased } kind = Kind::Touch;
        TouchPhase phase = TouchPhase::Began;
        Vec2 point;
        int code = 0;
    };
    struct FrameService {
        int handle;
        std::function<void()> run;
        std::function<bool()> busy;
    };

    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    ActionManager m_actions;
    Scheduler m_scheduler;
    EventDispatcher m_dispatcher;
    std::deque<InputEvent> m_input;
    std::vector<FrameService> m_services;
    int m_nextServiceHandle = 1;
    double m_animationInterval = 1.0 / 60;
    double m_totalTime = 0;
    uint64_t m_frames = 0;
    int m_surfaceWidth = 0;
    int m_surfaceHeight = 0;
    std::string m_barPicture;
    Size m_barTile;
    bool m_animating = true;
    static std::atomic<bool> s_frameRequested;
};

} // namespace engine
