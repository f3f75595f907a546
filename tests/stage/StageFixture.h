#pragma once
// A fresh writable directory, recording audio and host, the shipped stage table, and helpers that touch the
// screen through the director as a player's finger would.
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Scene.h"
#include "host/Host.h"
#include "host/hNetworkMessage.h"
#include "host/recording/RecordingHost.h"
#include "records/StageClearInfo.h"
#include "records/hGameControl.h"
#include "records/hSound.h"
#include "table/SpiderGameScene.h"

#include "tests/support/SceneWorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace stagetest {

constexpr float kFrame = 1.0f / 60;

class StageTest : public SceneWorldTest {
protected:
    void SetUp() override
    {
        SceneWorldTest::SetUp();
        hNetworkMessage::SharedInstance();
    }

    static engine::Director& director() { return engine::Director::getInstance(); }
    static hGameControl* control() { return hGameControl::shareInstance(); }

    // The first played stages get results with these stars (cycling 1, 2, 3) and the total to match.
    static void playStages(int count)
    {
        hGameControl* c = control();
        c->m_aStageClearResult.clear();
        c->m_nTotalStar = 0;
        for (int i = 0; i < count; ++i) {
            int stars = i % 3 + 1;
            c->m_aStageClearResult.push_back(StageClearInfo::createStageClearInfo(stars, 100 + i));
            c->m_nTotalStar += stars;
        }
    }

    void run(engine::RefPtr<engine::Scene> scene)
    {
        director().runWithScene(std::move(scene));
        frames(1);
    }
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            director().stepFrame(kFrame);
    }
    static void advance(float seconds) { frames(int(seconds * 60 + 0.5f)); }

    static void touch(engine::TouchPhase phase, engine::Vec2 at)
    {
        director().queueTouch(phase, at);
        frames(1);
    }
    static void tapAt(engine::Vec2 at)
    {
        touch(engine::TouchPhase::Began, at);
        touch(engine::TouchPhase::Ended, at);
    }
    // As the runner's drag: down, moves along the line one frame each, up.
    static void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10)
    {
        touch(engine::TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i)
            touch(engine::TouchPhase::Moved, from + (to - from) * (float(i) / float(steps)));
        touch(engine::TouchPhase::Ended, to);
    }

    // Class name of the running screen's main layer.
    static std::string runningScreen()
    {
        engine::Scene* scene = director().getRunningScene();
        if (!scene || scene->getChildren().empty())
            return "";
        return scene->getChildren().front()->typeName();
    }

    template <typename T>
    static void collect(engine::Node* root, std::vector<T*>& out)
    {
        if (!root)
            return;
        if (auto* found = dynamic_cast<T*>(root))
            out.push_back(found);
        for (auto& child : root->getChildren())
            collect(child.get(), out);
    }

    static engine::Vec2 centre(engine::Node* node)
    {
        engine::Rect box = node->getWorldBoundingBox();
        return engine::Vec2(box.midX(), box.origin.y + box.size.height / 2);
    }

};

} // namespace stagetest
