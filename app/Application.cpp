#include "app/Application.h"

#include "app/HostSetup.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SharedRandom.h"

namespace app {

Application::Application(AppOptions options) : m_options(std::move(options)) {}

Application::~Application() = default;

bool Application::setUp()
{
    if (!m_options.logFile.empty())
        engine::Log::setFile(m_options.logFile);

    auto& files = engine::FileUtils::getInstance();
    std::vector<std::string> searchPaths = m_options.assetDirectories;
    searchPaths.push_back(SPIDER_ASSETS_DIR);
    files.setSearchPaths(searchPaths);
    if (!m_options.dataDirectory.empty())
        files.setWritablePath(m_options.dataDirectory);

    if (m_options.seed)
        engine::SharedRandom::seed(*m_options.seed);
    if (!m_options.contentServer.empty())
        engine::HttpClient::getInstance().setContentServer(m_options.contentServer);

    auto& director = engine::Director::getInstance();
    director.setAnimationInterval(kFrameInterval);
    director.addFrameService([] { engine::HttpClient::getInstance().poll(); },
                             [] { return engine::HttpClient::getInstance().hasPending(); });

    HostSetup::install(m_options);
    return true;
}

void Application::launch()
{
    if (m_launched)
        return;
    m_launched = true;
    // FIXME: the start-up screens are not built yet; the game opens on an empty screen.
    engine::Director::getInstance().runWithScene(engine::Scene::create());
}

void Application::enterBackground()
{
    engine::Director::getInstance().stopAnimation();
    engine::AudioPlayer::getInstance().pauseBackgroundMusic();
}

void Application::enterForeground()
{
    engine::Director::getInstance().startAnimation();
    engine::AudioPlayer::getInstance().resumeBackgroundMusic();
}

void Application::screenSizeChanged(int widthPixels, int heightPixels)
{
    // The design space is stretched to any window; only the log needs to know.
    if (widthPixels <= 0 || heightPixels <= 0)
        return;
    engine::logf("screen size %d x %d", widthPixels, heightPixels);
}

} // namespace app
