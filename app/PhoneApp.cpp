#include "app/PhoneApp.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Touch.h"
#include "shell/AppDelegate.h"

namespace app {

namespace {
constexpr int kBackKey = 6;
}

std::unique_ptr<PhoneApp> PhoneApp::start(const std::vector<std::string>& args, host::Host* host)
{
    std::string error;
    std::optional<AppOptions> options = AppOptions::parse(args, error);
    if (!options) {
        engine::logf("phone start: %s", error.c_str());
        return nullptr;
    }
    std::unique_ptr<PhoneApp> phone(new PhoneApp(*options));
    phone->m_application.setHost(host);
    if (!phone->m_application.setUp())
        return nullptr;
    PhoneApp* self = phone.get();
    AppDelegate::setEndHandler([self] { self->m_ended = true; });
    phone->m_application.launch();
    // Headless, the script runs on the launched game before the host's own frames.
    const AppOptions& given = phone->m_application.options();
    if (given.headless && !given.scriptPath.empty() && phone->runScript(given.scriptPath) != 0)
        return nullptr;
    return phone;
}

PhoneApp::PhoneApp(AppOptions options) : m_application(std::move(options)), m_runner(m_application) {}

PhoneApp::~PhoneApp() { AppDelegate::setEndHandler(nullptr); }

bool PhoneApp::frame(float seconds)
{
    if (!m_ended)
        engine::Director::getInstance().stepFrame(seconds > 0 ? seconds : Application::kFrameInterval);
    return !m_ended;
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
    const engine::Size design = engine::Director::getInstance().getWinSize();
    return engine::Vec2(x * design.width / static_cast<float>(m_width),
                        (static_cast<float>(m_height) - y) * design.height / static_cast<float>(m_height));
}

void PhoneApp::touch(int phase, float x, float y)
{
    if (phase < 0 || phase > static_cast<int>(engine::TouchPhase::Cancelled)) {
        engine::logf("phone touch: unknown phase %d", phase);
        return;
    }
    engine::Director::getInstance().queueTouch(static_cast<engine::TouchPhase>(phase), designPoint(x, y));
}

void PhoneApp::backKey() { engine::Director::getInstance().queueKeyReleased(kBackKey); }

void PhoneApp::pause() { m_application.enterBackground(); }

void PhoneApp::resume() { m_application.enterForeground(); }

void PhoneApp::surfaceChanged(int width, int height)
{
    if (width <= 0 || height <= 0) {
        engine::logf("phone surface %d x %d ignored", width, height);
        return;
    }
    m_width = width;
    m_height = height;
    m_application.screenSizeChanged(width, height);
}

} // namespace app
