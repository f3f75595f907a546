#include "app/Application.h"

#include "app/FrontEnd.h"
#include "app/SolverSetup.h"
#include "engine/DesignSize.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/ServerSettings.h"
#include "engine/SharedRandom.h"
#include "host/Host.h"
#include "records/SaveWriter.h"
#include "shell/AppDelegate.h"
#include "shell/ScreenRegistry.h"
#include "table/SpiderGameScene.h"

namespace app {

// The front end is used again in the destructor, so it must outlive this object.
Application::Application(AppOptions options, FrontEnd* frontEnd) : m_options(std::move(options)), m_frontEnd(frontEnd)
{
}

Application::~Application()
{
    // A race rival hears that we left while the loop can still send it.
    if (m_frontEnd)
        m_frontEnd->releaseHost();
    // The screens go before the process-wide objects they use; queued saves land before either.
    SaveWriter::shared().flush();
    SpiderGameScene::releaseTable();
    engine::Director::getInstance().reset();
    // Released by hand and last, so the delegate still exists while the director is being reset.
    m_delegate.reset();
}

bool Application::setUp()
{
    if (!m_options.logFile.empty())
        engine::Log::setFile(m_options.logFile);

    auto& files = engine::FileUtils::getInstance();
    // A phone reads the host's package or its --assets folders, nothing else.
    std::vector<std::string> searchPaths = m_options.assetDirectories;
    if (const std::string builtIn = m_frontEnd ? m_frontEnd->builtInAssets() : std::string(); !builtIn.empty())
        searchPaths.push_back(builtIn);
    files.setSearchPaths(searchPaths);
    if (!m_options.dataDirectory.empty())
        files.setWritablePath(m_options.dataDirectory);

    if (m_options.seed)
        engine::SharedRandom::seed(*m_options.seed);
    using engine::ServerSettings;
    for (auto [server, address] : {std::pair{ServerSettings::Server::Content, &m_options.contentServer},
                                   std::pair{ServerSettings::Server::Policy, &m_options.policyServer},
                                   std::pair{ServerSettings::Server::GdprInfo, &m_options.gdprServer}}) {
        if (!address->empty())
            ServerSettings::setAddress(server, *address);
    }

    auto& director = engine::Director::getInstance();
    director.setAnimationInterval(kFrameInterval);
    director.addFrameService([] { engine::HttpClient::getInstance().poll(); },
                             [] { return engine::HttpClient::getInstance().hasPending(); });
    // A finished transfer wakes a sleeping loop for its completion.
    engine::HttpClient::getInstance().setWake([] { engine::Director::requestFrame(); });

    if (m_host)
        host::Host::setCurrent(m_host);
    else if (m_frontEnd)
        m_frontEnd->installHost(m_options);
    if (m_frontEnd)
        m_frontEnd->installGameHooks(m_options);
    SolverSetup::install(m_options);
    // Once, before the launch: tests and scripts may open screens before it.
    ScreenRegistry::registerScreens();
    return true;
}

void Application::launch()
{
    // A second call does nothing, so a running game keeps its delegate and is not launched again.
    if (m_delegate)
        return;
    m_delegate = std::make_unique<AppDelegate>();
    m_delegate->setFrameSize(static_cast<int>(engine::kDesignWidth), static_cast<int>(engine::kDesignHeight));
    m_delegate->applicationDidFinishLaunching();
}

void Application::enterBackground()
{
    if (m_delegate)
        m_delegate->applicationDidEnterBackground();
}

void Application::enterForeground()
{
    if (m_delegate)
        m_delegate->applicationWillEnterForeground();
}

void Application::terminate()
{
    // A release that came with the end (a drop in the same frame as the window's close) belongs to the game
    // that is saved now. Nothing is delivered in the background, where frames do not run either.
    auto& director = engine::Director::getInstance();
    if (director.isAnimating())
        director.deliverQueuedInput();
    if (m_delegate)
        m_delegate->applicationWillTerminate();
}

void Application::screenSizeChanged(int widthPixels, int heightPixels)
{
    if (m_delegate)
        m_delegate->applicationScreenSizeChanged(widthPixels, heightPixels);
}

} // namespace app
