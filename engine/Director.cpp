/*
 * Drives the game one frame at a time and tells the outer loop when the next frame is due. Input
 * and scene changes are only queued when they are asked for; stepFrame applies them in a fixed
 * order, before actions, timers and services run. Drawing is separate and follows the redraw flag
 * kept in Node. Other threads come in through requestFrame and the inbox, which share an atomic
 * flag and a mutex-guarded wake handler; the rest of the state has no lock and belongs to the
 * loop's thread.
 */
#include "engine/Director.h"

#include "engine/GameLoopInbox.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/WindowGeometry.h"

#include <mutex>

namespace engine {

std::atomic<bool> Director::s_frameRequested{false};

namespace {
std::mutex g_wakeMutex;
std::function<void()> g_wake;
} // namespace

Director& Director::getInstance()
{
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* instance = new Director();
    return *instance;
}

void Director::runWithScene(RefPtr<Scene> scene)
{
    if (!scene) {
        logf("runWithScene: null scene");
        return;
    }
    // The first scene enters at once. With one already running, the change waits for the next
    // frame, as in replaceScene.
    if (m_runningScene) {
        replaceScene(std::move(scene));
        return;
    }
    m_runningScene = std::move(scene);
    m_runningScene->onEnter();
    Node::setRedrawNeeded(true);
}

void Director::setSurfaceSize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        logf("surface %d x %d ignored", width, height);
        return;
    }
    // An unchanged size returns here, so repeated reports of it cost no redraw.
    if (width == m_surfaceWidth && height == m_surfaceHeight)
        return;
    m_surfaceWidth = width;
    m_surfaceHeight = height;
    Node::setRedrawNeeded(true);
    // What lays out for the surface looks at it at the end of a frame: make sure one comes.
    requestFrame();
}

Rect Director::getSurfaceRect() const
{
    return WindowGeometry(getWinSize()).shownRect(m_surfaceWidth, m_surfaceHeight);
}

bool Director::runningSceneFillsSurface() const { return m_runningScene && m_runningScene->fillsSurface(); }

bool Director::runningSceneShowsBars() const
{
    // A filling scene counts as widened only where the surface shows more than the design's 480
    // units across. On a taller surface the shown width stays 480, so the picture still fills the
    // bars.
    const bool widened = runningSceneFillsSurface() && getSurfaceRect().size.width > getWinSize().width;
    return !m_barPicture.empty() && !widened;
}

void Director::replaceScene(RefPtr<Scene> scene)
{
    if (!scene) {
        logf("replaceScene: null scene");
        return;
    }
    // A second call before the next frame overwrites the first, whose scene is then never entered.
    m_nextScene = std::move(scene);
}

void Director::exitScene(RefPtr<Scene>& scene)
{
    if (!scene)
        return;
    // The caller's pointer is emptied before onExit and cleanup run, so code they call sees no
    // running scene, while this local reference keeps the old one alive until both are done.
    RefPtr<Scene> old = std::move(scene);
    scene.reset();
    if (old->isRunning())
        old->onExit();
    old->cleanup();
}

void Director::applyPendingScene()
{
    if (!m_nextScene)
        return;
    RefPtr<Scene> next = std::move(m_nextScene);
    // Cleared before onExit and onEnter, so a replaceScene called from either is kept for the next
    // frame.
    m_nextScene.reset();
    exitScene(m_runningScene);
    m_runningScene = next;
    m_runningScene->onEnter();
    Node::setRedrawNeeded(true);
}

void Director::requestFrame()
{
    // Only the call that turns the flag from false to true wakes the loop; later ones return until
    // stepFrame clears it.
    if (s_frameRequested.exchange(true))
        return; // already woken for the next frame
    // The handler runs with the lock held, so it cannot be swapped in mid-call, and it must not
    // call setWakeHandler itself, which would deadlock.
    std::lock_guard<std::mutex> lock(g_wakeMutex);
    if (g_wake)
        g_wake();
}

void Director::setWakeHandler(std::function<void()> wake)
{
    {
        std::lock_guard<std::mutex> lock(g_wakeMutex);
        g_wake = std::move(wake);
    }
    // A call another thread hands over wakes the loop too.
    GameLoopInbox::getInstance().setWake([] { requestFrame(); });
}

void Director::startAnimation()
{
    m_animating = true;
    Node::setRedrawNeeded(true);
}

void Director::stepFrame(float dt)
{
    // Calls other threads handed over act first, in a frame of their own thread's making.
    auto& inbox = GameLoopInbox::getInstance();
    inbox.bindCurrentThread();
    inbox.drain();
    // Written this way round so that NaN is caught along with negative values; either would spoil
    // the total time for good.
    if (!(dt >= 0))
        dt = 0;
    m_totalTime += dt;
    if (!m_animating)
        return;
    // A request made during this frame asks for the next one.
    s_frameRequested.store(false);
    ++m_frames;
    m_actions.beginFrame();
    m_scheduler.beginFrame();

    applyPendingScene();

    deliverQueuedInput();

    m_actions.update(dt);
    m_scheduler.update(dt);

    // A copy, because a service may add or remove services while it runs: an added one first runs
    // next frame, and a removed one may still run once more in this frame.
    auto services = m_services;
    for (auto& service : services)
        if (service.run)
            service.run();
}

void Director::deliverQueuedInput()
{
    // Events queued by the handlers themselves wait for the next call.
    std::deque<InputEvent> input;
    input.swap(m_input);
    for (auto& event : input) {
        switch (event.kind) {
        case InputEvent::Kind::Touch:
            m_dispatcher.dispatchTouch(event.phase, event.point);
            break;
        case InputEvent::Kind::KeyPressed:
            m_dispatcher.dispatchKey(event.code, true);
            break;
        case InputEvent::Kind::KeyReleased:
            m_dispatcher.dispatchKey(event.code, false);
            break;
        }
    }
}

void Director::drawScene(Renderer& renderer)
{
    // Cleared before the visit, so a redraw asked for while drawing survives into the next frame.
    Node::setRedrawNeeded(false);
    renderer.setFillsOutput(runningSceneFillsSurface());
    renderer.setSteadyScale(m_runningScene ? m_runningScene->steadyScale() : 1);
    if (m_runningScene)
        m_runningScene->visit(renderer, AffineTransform::identity(), 255, Color3B::WHITE);
}

bool Director::needsRedraw() const { return Node::isRedrawNeeded() || m_nextScene; }

double Director::secondsUntilNextWork() const
{
    // Calls handed over by other threads run even in the background.
    if (GameLoopInbox::getInstance().hasWork())
        return 0;
    // In the background nothing else runs, queued input included: nothing to wake up for.
    if (!m_animating)
        return kIdleWait;
    if (m_nextScene || !m_input.empty() || s_frameRequested.load())
        return 0;
    if (m_actions.hasActiveActions())
        return 0;
    for (auto& service : m_services)
        if (service.busy && service.busy())
            return 0;
    // A negative answer means no timer is waiting, so the loop may sleep the full idle time;
    // otherwise it sleeps just until the timer is due.
    double timer = m_scheduler.secondsUntilNextTimer();
    return timer < 0 ? kIdleWait : timer;
}

void Director::queueTouch(TouchPhase phase, Vec2 designPoint)
{
    InputEvent event;
    event.kind = InputEvent::Kind::Touch;
    event.phase = phase;
    event.point = designPoint;
    m_input.push_back(event);
}

void Director::queueKeyReleased(int code)
{
    InputEvent event;
    event.kind = InputEvent::Kind::KeyReleased;
    event.code = code;
    m_input.push_back(event);
}

void Director::queueKeyPressed(int code)
{
    InputEvent event;
    event.kind = InputEvent::Kind::KeyPressed;
    event.code = code;
    m_input.push_back(event);
}

int Director::addFrameService(std::function<void()> service, std::function<bool()> busy)
{
    int handle = m_nextServiceHandle++;
    m_services.push_back({handle, std::move(service), std::move(busy)});
    return handle;
}

void Director::removeFrameService(int handle)
{
    std::erase_if(m_services, [handle](const FrameService& s) { return s.handle == handle; });
}

void Director::reset()
{
    GameLoopInbox::getInstance().reset();
    m_nextScene.reset();
    // The scene leaves while actions, timers and listeners still exist, so its exit code can use
    // them; they are dropped afterwards.
    exitScene(m_runningScene);
    m_actions.removeAllActions();
    m_scheduler.unscheduleAll();
    m_surfaceWidth = m_surfaceHeight = 0;
    m_barPicture.clear();
    m_dispatcher.removeAllEventListeners();
    m_input.clear();
    m_services.clear();
    m_animationInterval = 1.0 / 60;
    m_totalTime = 0;
    m_frames = 0;
    m_animating = true;
    s_frameRequested.store(false);
    Node::setRedrawNeeded(true);
}

} // namespace engine
