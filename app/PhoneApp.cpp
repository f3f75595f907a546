#include "app/PhoneApp.h"

#include "engine/AssetSource.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GameLoopInbox.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Touch.h"
#include "engine/WindowGeometry.h"
#include "records/SaveWriter.h"
#include "shell/AppDelegate.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr int kBackKey = 6;
}

std::unique_ptr<PhoneApp> PhoneApp::start(const std::vector<std::string>& args, HostServices services)
{
    // Host calls from other threads wait in the inbox from here on, instead of racing the set-up.
    engine::GameLoopInbox::getInstance().bindCurrentThread();
    std::string error;
    std::optional<AppOptions> options = AppOptions::parse(args, error);
    if (!options) {
        engine::logf("phone start: %s", error.c_str());
        return nullptr;
    }
    const bool ownFolders = !options->assetDirectories.empty();
    std::unique_ptr<PhoneApp> phone(new PhoneApp(*options, std::move(services.renderer)));
    phone->m_application.setHost(services.host);
    if (!phone->m_application.setUp())
        return nullptr;
    auto& files = engine::FileUtils::getInstance();
    // Set on each start, even to null, so that a source from an earlier start in the same process
    // does not linger.
    files.setAssetSource(!ownFolders && services.assets ? services.assets() : nullptr);
    if (services.audio)
        engine::AudioPlayer::getInstance().setBackend(services.audio());
    // The autosave never waits for the disk inside a frame; the background waits for it instead.
    SaveWriter::shared().setBackground(true);
    AppDelegate::createProcessObjects();
    // The end handler keeps this plain pointer. Handing the unique_ptr to the caller does not move
    // the object, so it stays valid until the destructor, which clears the handler.
    PhoneApp* self = phone.get();
    AppDelegate::setEndHandler([self] { self->m_ended = true; });
    phone->m_application.launch();
    // Headless, the script runs on the launched game before the host's own frames.
    const AppOptions& given = phone->m_application.options();
    // Returning null here destroys phone, so its destructor also terminates the game that was just
    // launched.
    if (given.headless && !given.scriptPath.empty() && phone->runScript(given.scriptPath) != 0)
        return nullptr;
    return phone;
}

PhoneApp::PhoneApp(AppOptions options, SurfaceRendererFactory renderer)
    : m_application(std::move(options)), m_runner(m_application), m_rendererFactory(std::move(renderer))
{
}

PhoneApp::~PhoneApp()
{
    if (m_frameWanted)
        engine::Director::setWakeHandler({});
    AppDelegate::setEndHandler(nullptr);
    m_surface.reset();
    m_application.terminate();
}

float PhoneApp::clampedStep(float seconds, double idleSeconds)
{
    if (!std::isfinite(seconds) || std::fabs(seconds) > kRefusedStep) {
        engine::logf("phone frame: time step %g refused", static_cast<double>(seconds));
        return 0;
    }
    // A host that waited as long as the game asked steps it all at once: the timer it waited for is due.
    const double longest = std::min<double>(kRefusedStep, kMaxStep + std::max(0.0, idleSeconds));
    return std::clamp(seconds, 0.0f, static_cast<float>(longest));
}

PhoneApp::Outcome PhoneApp::step(float seconds, bool drawAlways)
{
    Outcome outcome;
    if (m_ended) {
        outcome.ended = true;
        return outcome;
    }
    auto& director = engine::Director::getInstance();
    // A host that renders all the time never means to wait: a long gap there is a stall, and clamped.
    director.stepFrame(clampedStep(seconds, drawAlways ? 0.0 : m_idleSeconds));
    if (drawAlways || m_surfaceFresh || director.needsRedraw()) {
        outcome.drawn = m_surface && m_surface->drawFrame(m_width, m_height);
        m_surfaceFresh = !outcome.drawn;
        // Nothing can be drawn now (no surface or no context): the next frame the host makes draws it, rather
        // than every frame asking for another.
        if (!outcome.drawn)
            engine::Node::setRedrawNeeded(false);
    }
    const double next = nextFrameIn();
    m_idleSeconds = next < 0 ? engine::Director::kIdleWait : next;
    if (next >= 0 && m_frameWanted && !m_ended)
        m_frameWanted(next);
    outcome.ended = m_ended;
    return outcome;
}

bool PhoneApp::frame(float seconds) { return !step(seconds, true).ended; }

PhoneApp::Outcome PhoneApp::frameWhenChanged(float seconds) { return step(seconds, false); }

double PhoneApp::nextFrameIn() const
{
    const auto& director = engine::Director::getInstance();
    if (director.needsRedraw())
        return 0;
    const double wait = director.secondsUntilNextWork();
    return wait >= engine::Director::kIdleWait ? -1 : wait;
}

void PhoneApp::setFrameWanted(std::function<void(double seconds)> wanted)
{
    m_frameWanted = wanted;
    // Touches, the back key and host answers are handed to the loop from other threads: each asks for a frame.
    if (!wanted) {
        engine::Director::setWakeHandler({});
        return;
    }
    engine::Director::setWakeHandler([wanted] { wanted(0); });
}

int PhoneApp::runScript(const std::string& path)
{
    const int code = m_runner.runFile(path);
    if (code != 0)
        engine::logf("phone script %s: %s", path.c_str(), m_runner.error().c_str());
    return code;
}

engine::Vec2 PhoneApp::designPoint(float x, float y) const
{
    // The same centred rectangle of the design's shape the renderer draws into.
    return engine::WindowGeometry(engine::Director::getInstance().getWinSize()).windowToDesign(x, y, m_width, m_height);
}

void PhoneApp::touch(int phase, float x, float y)
{
    if (phase < 0 || phase > static_cast<int>(engine::TouchPhase::Cancelled) || !std::isfinite(x)
        || !std::isfinite(y)) {
        engine::logf("phone touch: phase %d at %g, %g ignored", phase, static_cast<double>(x),
                     static_cast<double>(y));
        return;
    }
    engine::Director::getInstance().queueTouch(static_cast<engine::TouchPhase>(phase), designPoint(x, y));
    // A host that renders only when asked draws the touch's frame.
    engine::Director::requestFrame();
}

void PhoneApp::backKey()
{
    engine::Director::getInstance().queueKeyReleased(kBackKey);
    engine::Director::requestFrame();
}

void PhoneApp::pause() { m_application.enterBackground(); }

void PhoneApp::resume() { m_application.enterForeground(); }

void PhoneApp::surfaceCreated()
{
    if (!m_surface && m_rendererFactory)
        m_surface = m_rendererFactory();
    if (m_surface)
        m_surface->contextCreated();
    m_surfaceFresh = true;
}

void PhoneApp::surfaceChanged(int width, int height)
{
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        engine::logf("phone surface %d x %d ignored", width, height);
        return;
    }
    m_width = width;
    m_height = height;
    engine::Director::getInstance().setSurfaceSize(width, height);
    m_surfaceFresh = true;
    m_application.screenSizeChanged(width, height);
}

} // namespace app
