/*
 * Boots the game through the shell fixture and points its HTTP client at a loopback server, so a
 * test can drive the consent screens, wait for replies and read what the host was asked to do. A
 * test may call relaunch() to play a further launch: the managers are dropped and the settings
 * reloaded, while the server and the count of endings carry on.
 */
#pragma once
// The game booted as on a phone, with a content server on 127.0.0.1 and the consent managers started afresh
// for every launch, as a new process would.
#include "consent/AgreeManager.h"
#include "consent/GdprManager.h"
#include "engine/HttpClient.h"
#include "engine/ServerSettings.h"
#include "engine/SettingsStore.h"
#include "promo/MoreManager.h"
#include "tests/engine/services/LoopbackServer.h"
#include "tests/shell/ShellFixture.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <thread>

class ConsentFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        freshManagers();
        ASSERT_TRUE(m_server.running());
        engine::HttpClient::getInstance().setContentServer(m_server.base());
        engine::ServerSettings::setAddress(engine::ServerSettings::Server::Policy, "https://policy.test");
        engine::ServerSettings::setAddress(engine::ServerSettings::Server::GdprInfo, "https://gdpr.test:8443/");
        AppDelegate::setEndHandler([this] { ++m_ended; });
        setDevice("en", "us");
    }

    void TearDown() override
    {
        // The handler set in SetUp captures this fixture, so it is cleared before the object goes
        // away.
        AppDelegate::setEndHandler({});
        engine::HttpClient::getInstance().cancelAll();
        engine::HttpClient::getInstance().setContentServer("");
        engine::ServerSettings::setAddress(engine::ServerSettings::Server::Policy, "");
        engine::ServerSettings::setAddress(engine::ServerSettings::Server::GdprInfo, "");
        ShellFixture::TearDown();
        // The managers, the store and the host outlive the fixture, so their state would otherwise
        // leak into the next test.
        freshManagers();
        host::RecordingHost::shared().setLanguage("en");
        host::RecordingHost::shared().setCountry("us");
    }

    static void freshManagers()
    {
        AgreeManager::closeInstance();
        GdprManager::purgeGdprManager();
        MoreManager::destroyInstance();
        engine::SettingsStore::getInstance().reload();
    }

    // Remembers the pair as well as setting it on the host, so relaunch() can apply the same
    // device again.
    void setDevice(const std::string& language, const std::string& country)
    {
        m_language = language;
        m_country = country;
        host::RecordingHost::shared().setLanguage(language);
        host::RecordingHost::shared().setCountry(country);
    }

    // The program ends and starts again: the store is read back from its file.
    void relaunch()
    {
        // Requests still in flight belong to the old run and must not answer into the new one.
        engine::HttpClient::getInstance().cancelAll();
        SpiderGameScene::releaseTable();
        engine::Director::getInstance().reset();
        m_delegate.reset();
        freshManagers();
        m_app->setUp();
        setDevice(m_language, m_country);
        clearHost();
        m_delegate = std::make_unique<AppDelegate>();
        m_delegate->setFrameSize(480, 800);
        launch();
    }

    // Frames in real time until every request has answered (bounded so a broken build cannot hang).
    void settleNetwork(int seconds = 10)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (engine::HttpClient::getInstance().hasPending() && std::chrono::steady_clock::now() < until) {
            m_runner->advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A fatal assertion in a helper returns only from the helper: after a timeout the calling
        // test is marked failed but goes on.
        ASSERT_FALSE(engine::HttpClient::getInstance().hasPending());
        m_runner->advanceFrames(1);
    }

    static engine::SettingsStore& store() { return engine::SettingsStore::getInstance(); }

    // Gives the first argument of each matching call, in recorded order. Use it only for methods
    // whose first argument is a string, as std::get throws on another type.
    static std::vector<std::string> hostCallsNamed(const std::string& method)
    {
        std::vector<std::string> out;
        for (const auto& call : host::RecordingHost::shared().calls()) {
            if (call.method == method)
                out.push_back(std::get<std::string>(call.arguments[0]));
        }
        return out;
    }

    static long long now() { return static_cast<long long>(std::time(nullptr)); }

    servicestest::LoopbackServer m_server{{}};
    // Counts runs of the end handler; relaunch() does not reset it.
    int m_ended = 0;
    std::string m_language, m_country;
};
