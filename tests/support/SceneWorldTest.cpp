/*
 * Gives each test a new temporary folder as its writable path, a reset director, new game
 * singletons and an audio backend that records. SetUp and TearDown both release the process-wide
 * objects, so nothing carries over from a test before or to one after. Log lines reach m_log
 * through an observer that lives from SetUp to TearDown.
 */
#include "tests/support/SceneWorldTest.h"

#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RecordingAudioBackend.h"
#include "host/Host.h"
#include "host/hNetworkMessage.h"
#include "host/recording/RecordingHost.h"
#include "records/hGameControl.h"
#include "records/hSound.h"
#include "shell/ScreenRegistry.h"
#include "table/SpiderGameScene.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

void releaseProcessWideObjects()
{
    SpiderGameScene::releaseTable();
    hNetworkMessage::destroyInstance();
    hGameControl::destroyInstance();
    hSound::destroyInstance();
}

} // namespace

void SceneWorldTest::SetUp()
{
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array, not
    // a pointer to a literal.
    char pattern[] = "/tmp/spider_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = std::string(pattern) + "/";
    engine::Director::getInstance().reset();
    auto& files = engine::FileUtils::getInstance();
    files.setSearchPaths({SPIDER_ASSETS_DIR});
    files.setWritablePath(m_dir);
    host::Host::setCurrent(nullptr);
    releaseProcessWideObjects();
    ScreenRegistry::registerScreens();
    engine::AudioPlayer::getInstance().setBackend(std::make_unique<engine::RecordingAudioBackend>());
    engine::AudioPlayer::getInstance().clearHistory();
    host::RecordingHost::shared().clearCalls();
    engine::Log::setQuiet(true);
    m_logHandle = engine::Log::addObserver([this](const std::string& line) { m_log.push_back(line); });
}

void SceneWorldTest::TearDown()
{
    SpiderGameScene::releaseTable();
    engine::Director::getInstance().reset();
    // The observer captures this, so it must be gone before the fixture is destroyed.
    engine::Log::removeObserver(m_logHandle);
    engine::Log::setQuiet(false);
    releaseProcessWideObjects();
    host::RecordingHost::shared().clearCalls();
    engine::FileUtils::getInstance().setSearchPaths({SPIDER_ASSETS_DIR});
    // With an error code, a failed removal does not throw out of TearDown.
    std::error_code error;
    std::filesystem::remove_all(m_dir, error);
}
