#pragma once
// The game table on a fresh world for a benchmark: its own writable folder, the built-in pictures, silent audio,
// a fixed seed, and a game of the given kind dealt. closeBenchTable() lets it all go.
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Scene.h"
#include "engine/SharedRandom.h"
#include "engine/sdl/FontconfigLookup.h"
#include "records/hGameControl.h"
#include "table/SpiderGameScene.h"

#include <cstdlib>
#include <memory>
#include <string>

inline SpiderGameScene* openBenchTable(_gameKind kind)
{
    static std::string dir = [] {
        char pattern[] = "/tmp/bench_table_XXXXXX";
        return std::string(mkdtemp(pattern)) + "/";
    }();
    engine::Log::setQuiet(true);
    auto& files = engine::FileUtils::getInstance();
    files.setSearchPaths({SPIDER_ASSETS_DIR});
    engine::FontconfigLookup::install();
    files.setWritablePath(dir);
    engine::AudioPlayer::getInstance().setBackend(std::make_unique<engine::RecordingAudioBackend>());
    engine::Director::getInstance().reset();
    engine::SharedRandom::seed(7);
    hGameControl::shareInstance()->m_tNowPlayGameKind = kind;
    engine::Director::getInstance().runWithScene(SpiderGameScene::scene());
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    table->initGameInfo();
    return table;
}

inline void closeBenchTable()
{
    SpiderGameScene::releaseTable();
    engine::Director::getInstance().reset();
    engine::AudioPlayer::getInstance().clearHistory();
}
