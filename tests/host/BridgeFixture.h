/*
 * Gives every bridge test an empty temporary directory of its own and rebuilds the process-wide
 * singletons around it, so a test starts without the last one's queue, records or recorded calls.
 * The writable path is set before the bridge and the control object are created again, because the
 * record paths come from it. A test feeds letters in through send(), then reads queue() for what
 * the bridge kept and recorder() for what it told the host.
 */
#pragma once
// A fresh bridge, game control object and recording host over an empty writable directory.
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "host/Host.h"
#include "host/MatchTable.h"
#include "host/hNetworkMessage.h"
#include "host/recording/RecordingHost.h"
#include "records/GameTableState.h"
#include "records/hGameControl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using Call = host::RecordingHost::Call;

// Stands in for the game table.
class FakeTable : public MatchTable, public GameTableState {
public:
    int currentGameOrder() const override { return order; }
    void setGameOnStop() override { ++stops; }
    const GameState& gameState() const override
    {
        game.level = level;
        return game;
    }
    bool isAnyCardSpriteMoving() const override { return false; }

    int order = 0;
    int level = 1;
    int stops = 0;
    // Mutable because the const gameState() copies the current level in before it hands out a
    // reference.
    mutable GameState game;
};

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep test programs running side by side out of each
        // other's files.
        m_dir = std::filesystem::temp_directory_path() /
                ("spider-host-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        engine::Director::getInstance().reset();
        engine::FileUtils::getInstance().setWritablePath(m_dir.string());
        // With no host set, Host::current() answers with the shared recorder.
        host::Host::setCurrent(nullptr);
        hNetworkMessage::destroyInstance();
        hGameControl::destroyInstance();
        recorder().clearCalls();
    }

    void TearDown() override
    {
        // A test's table lives on its stack and is gone by now, so both pointers to it are cleared
        // before the singletons go.
        if (hNetworkMessage* bridge = hNetworkMessage::existingInstance())
            bridge->setMatchTable(nullptr);
        if (hGameControl* control = hGameControl::shareInstance())
            control->setGameTable(nullptr);
        hNetworkMessage::destroyInstance();
        hGameControl::destroyInstance();
        engine::Director::getInstance().reset();
        recorder().clearCalls();
        std::filesystem::remove_all(m_dir);
    }

    static host::RecordingHost& recorder() { return host::RecordingHost::shared(); }

    // The bridge with the creation calls already recorded and cleared.
    hNetworkMessage* bridge()
    {
        hNetworkMessage* b = hNetworkMessage::SharedInstance();
        // Clears only on the first use, so later calls to bridge() keep what the test has recorded
        // since.
        if (!m_created) {
            recorder().clearCalls();
            m_created = true;
        }
        return b;
    }

    void send(char letter, int parameter = 0)
    {
        // The parameter travels as one signed byte, so only -128..127 arrive unchanged.
        const signed char message[2] = {static_cast<signed char>(letter), static_cast<signed char>(parameter)};
        bridge()->RiceiveGooglePlayMsg(message, 2);
    }

    std::vector<std::vector<int>> queue()
    {
        std::vector<std::vector<int>> out;
        for (const auto& m : bridge()->m_aMessageStack)
            out.push_back({m->m_nMessageKind, m->m_nMessageValue, m->m_nMessagePos});
        return out;
    }

    std::string path(const char* file) const { return (m_dir / file).string(); }

    std::filesystem::path m_dir;
    bool m_created = false;
};
