#pragma once
// A running scene holding a heads-up display over a fake table, with a fresh writable directory, recording
// audio and host, and a watch on the log. Touches and keys go through the director as a player's would.
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MenuItemSprite.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "host/Host.h"
#include "host/hNetworkMessage.h"
#include "host/recording/RecordingHost.h"
#include "records/hGameControl.h"
#include "records/hSound.h"
#include "rules/PosInfo.h"
#include "screens/GameUI.h"

#include "tests/support/FullBoard.h"
#include "tests/support/SceneWorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace hudtest {

constexpr float kFrame = 1.0f / 60;

// Stands in for the game table: records what the display asks of it. Its game is the display's own.
class FakeTable : public GameUI {
public:
    static engine::RefPtr<FakeTable> create()
    {
        engine::RefPtr<FakeTable> table(new FakeTable());
        if (!table->init())
            return nullptr;
        return table;
    }
    const char* typeName() const override { return "FakeTable"; }

    void setGameOrder(_gameOrder value) override
    {
        GameUI::setGameOrder(value);
        calls.push_back("setGameOrder " + std::to_string(int(value)));
    }
    bool isAnyCardSpriteMoving() const override { return moving; }
    bool hasTouchSelection() const override { return holding; }
    void HintButtonCallback() override { calls.push_back("hint"); }
    void UndoButtonCallback() override { calls.push_back("undo"); }
    void resetGameInfo() override { calls.push_back("resetGameInfo"); }
    void loadGameInfo() override { calls.push_back("loadGameInfo"); }
    void retryGameInfo() override { calls.push_back("retryGameInfo"); }
    void removeGameInfo() override { calls.push_back("removeGameInfo"); }
    void clearHintList() override { calls.push_back("clearHintList"); }

    bool called(const std::string& name) const { return std::count(calls.begin(), calls.end(), name) > 0; }

    _gameOrder& order = gameState().order;
    int& level = gameState().level;
    bool moving = false;
    bool holding = false;
    std::vector<std::string> calls;
    StackGameDataArray& undo = gameState().history;
    engine::RefPtr<PosInfo>& board = gameState().board;

private:
    FakeTable()
    {
        order = eGameOrder_Ready;
        board = fullClassicBoard(1); // a board the saves accept
    }
};

class HudTest : public SceneWorldTest {
protected:
    void SetUp() override
    {
        SceneWorldTest::SetUp();
        hNetworkMessage::SharedInstance();
    }

    void TearDown() override
    {
        if (table)
            hGameControl::shareInstance()->setGameTable(nullptr);
        table.reset();
        scene.reset();
        director().reset();
        for (const std::string& line : m_log)
            EXPECT_EQ(line.find("missing picture"), std::string::npos) << line;
        SceneWorldTest::TearDown();
    }

    static engine::Director& director() { return engine::Director::getInstance(); }

    // A table of the given mode on a running scene, its display built as the table's set-up does.
    FakeTable& openTable(_gameKind kind, bool buildDisplay = true)
    {
        hGameControl::shareInstance()->m_tNowPlayGameKind = kind;
        scene = engine::Scene::create();
        table = FakeTable::create();
        hGameControl::shareInstance()->setGameTable(table.get());
        scene->addChild(table);
        director().runWithScene(scene);
        if (buildDisplay)
            table->setGameUI();
        frames(1);
        host::RecordingHost::shared().clearCalls();
        engine::AudioPlayer::getInstance().clearHistory();
        return *table;
    }

    static void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            director().stepFrame(kFrame);
    }
    static void advance(float seconds) { frames(int(seconds * 60 + 0.5f)); }

    static void tapAt(engine::Vec2 point)
    {
        director().queueTouch(engine::TouchPhase::Began, point);
        frames(1);
        director().queueTouch(engine::TouchPhase::Ended, point);
        frames(1);
    }
    static void backKey()
    {
        director().queueKeyReleased(engine::KEY_BACK);
        frames(1);
    }

    // The first menu item (depth first) whose normal picture is picture, or null.
    static engine::MenuItemSprite* findItem(engine::Node* root, const std::string& picture)
    {
        if (!root)
            return nullptr;
        if (auto* item = dynamic_cast<engine::MenuItemSprite*>(root)) {
            auto* image = dynamic_cast<engine::Sprite*>(item->getNormalImage());
            if (image && image->getImageName() == picture)
                return item;
        }
        for (auto& child : root->getChildren())
            if (auto* found = findItem(child.get(), picture))
                return found;
        return nullptr;
    }
    // The first text label (depth first) under root, or null.
    static engine::Node* findLabel(engine::Node* root)
    {
        if (!root)
            return nullptr;
        if (std::string(root->typeName()) == "Label")
            return root;
        for (auto& child : root->getChildren())
            if (auto* found = findLabel(child.get()))
                return found;
        return nullptr;
    }
    engine::MenuItemSprite* item(const std::string& picture) const { return findItem(scene.get(), picture); }
    static engine::Vec2 centre(engine::Node* node)
    {
        engine::Rect box = node->getWorldBoundingBox();
        return engine::Vec2(box.midX(), box.origin.y + box.size.height / 2);
    }
    // Taps the centre of the button showing picture; fails the test when there is none.
    void press(const std::string& picture)
    {
        engine::MenuItemSprite* button = item(picture);
        ASSERT_NE(button, nullptr) << picture;
        tapAt(centre(button));
    }

    // Host message codes sent so far ("doJniMessage" calls), in order.
    static std::vector<int> hostMessages()
    {
        std::vector<int> codes;
        for (auto& call : host::RecordingHost::shared().calls())
            if (call.method == "doJniMessage" && !call.arguments.empty())
                if (auto* code = std::get_if<int>(&call.arguments[0]))
                    codes.push_back(*code);
        return codes;
    }
    // Type of the running screen's main layer, after pending scene changes.
    static std::string runningScreen()
    {
        engine::Scene* running = director().getRunningScene();
        if (!running || running->getChildren().empty())
            return "";
        return running->getChildren().front()->typeName();
    }
    static int effectCount(const std::string& name)
    {
        auto effects = engine::AudioPlayer::getInstance().effectsPlayed();
        return int(std::count_if(effects.begin(), effects.end(),
                                 [&](const std::string& e) { return e.find(name) != std::string::npos; }));
    }
    bool logged(const std::string& part) const
    {
        return std::any_of(m_log.begin(), m_log.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    bool fileExists(const std::string& name) const { return std::filesystem::exists(m_dir + name); }

    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<FakeTable> table;
};

} // namespace hudtest
