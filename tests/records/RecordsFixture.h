/*
 * Gives record tests an isolated place to run in. The control, sound, file, audio and log objects
 * are shared by the whole process, so SetUp points them at this test's directory and recorders,
 * and TearDown takes most of that back. Tests put files in place first, then call control(), which
 * loads them, and use restart() to load again after a change.
 */
#pragma once
// A fresh writable directory, the fixture assets, a recording audio backend and a log capture per test.
#include "engine/AudioPlayer.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/RecordingAudioBackend.h"
#include "records/GameTableState.h"
#include "records/hGameControl.h"
#include "records/hSound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Stands in for the game table: a test changes the plain fields between saves, and the next
// gameState() call reports them.
struct FakeTable : GameTableState {
    int level = 1, seconds = 0, moves = 0, points = 500;
    bool moving = false;
    const GameState& gameState() const override
    {
        // Copied in at each call, so a level or counter set directly on game is overwritten; its
        // other members keep what the test gave them. Callers get a reference to this one object,
        // not a snapshot.
        game.level = level;
        game.restoreCounters(seconds, moves, points);
        return game;
    }
    bool isAnyCardSpriteMoving() const override { return moving; }
    mutable GameState game;
};

class RecordsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/records_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The trailing slash lets path() append a bare file name.
        m_dir = std::string(pattern) + "/";
        auto& files = engine::FileUtils::getInstance();
        m_savedSearchPaths = files.getSearchPaths();
        files.setSearchPaths({ fixturePath("") });
        files.setWritablePath(m_dir);
        // Objects left from an earlier test would still hold its state; the next use builds them
        // over the paths set above.
        hGameControl::destroyInstance();
        hSound::destroyInstance();
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // Taken before the move: the player owns the backend, and this pointer only looks at it.
        m_audio = backend.get();
        engine::AudioPlayer::getInstance().setBackend(std::move(backend));
        // The list of played effects lives in the player, not in the backend, so a new backend
        // does not empty it.
        engine::AudioPlayer::getInstance().clearHistory();
        engine::Log::setQuiet(true);
        m_logHandle = engine::Log::addObserver([this](const std::string& line) { m_log.push_back(line); });
    }

    void TearDown() override
    {
        // The observer captures this fixture, so it has to go before the fixture does.
        engine::Log::removeObserver(m_logHandle);
        engine::Log::setQuiet(false);
        // A test's source may refer to its locals, which are already gone here.
        hGameControl::setLanguageSource(nullptr);
        hGameControl::setStageStarReporter(nullptr);
        hGameControl::destroyInstance();
        hSound::destroyInstance();
        engine::FileUtils::getInstance().setSearchPaths(m_savedSearchPaths);
        std::error_code error;
        // With an error code, a failed removal does not throw and so cannot fail the test.
        std::filesystem::remove_all(m_dir, error);
    }

    static std::string fixturePath(const std::string& name)
    {
        return std::string(SPIDER_SOURCE_DIR) + "/tests/records/fixtures/" + name;
    }

    // Creates the object when there is none. A reference kept from before restart() must not be
    // used after it.
    hGameControl& control() { return *hGameControl::shareInstance(); }
    // Drops the object so the next control() runs init again over the same files: a restart.
    void restart() { hGameControl::destroyInstance(); }

    std::string path(const std::string& name) const { return m_dir + name; }
    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
    void install(const std::string& fixture, const std::string& name)
    {
        // Overwriting lets a test replace a file it installed or saved earlier; a missing fixture
        // throws.
        std::filesystem::copy_file(fixturePath(fixture), path(name), std::filesystem::copy_options::overwrite_existing);
    }
    void writeText(const std::string& name, const std::string& text) { std::ofstream(path(name)) << text; }
    // Gives an empty string for a missing file too; exists() tells the two apart.
    std::string readText(const std::string& name) const
    {
        std::ifstream in(path(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writePlist(const std::string& name, const engine::Dictionary& d)
    {
        // A failure here leaves only this helper, and the test itself runs on.
        ASSERT_TRUE(engine::PropertyList::writeDictionary(d, path(name)));
    }
    engine::Dictionary plist(const std::string& name) const
    {
        auto d = engine::PropertyList::readDictionary(path(name));
        // ASSERT needs a void function, so this records the failure and returns an empty
        // dictionary.
        EXPECT_TRUE(d.has_value()) << name;
        return d.value_or(engine::Dictionary());
    }
    // Searches the lines since SetUp or the last m_log.clear(); restart() keeps them, so clear
    // first to check one step alone.
    bool logged(const std::string& part) const
    {
        for (auto& line : m_log)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::string m_dir;
    std::vector<std::string> m_savedSearchPaths;
    engine::RecordingAudioBackend* m_audio = nullptr;
    std::vector<std::string> m_log;
    int m_logHandle = 0;
};
