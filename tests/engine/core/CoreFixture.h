#pragma once
// A running scene and a 60 fps clock for the engine core tests.
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

namespace coretest {

constexpr float kFrame = 1.0f / 60;

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        director().reset();
        scene = engine::Scene::create();
        director().runWithScene(scene);
    }
    void TearDown() override
    {
        // The fixture's own reference goes first, so it does not keep the scene alive through the
        // reset.
        scene.reset();
        director().reset();
    }

    static engine::Director& director() { return engine::Director::getInstance(); }
    // Steps of any length are passed on unchanged, so a test can simulate slow frames or a broken
    // clock.
    static void frames(int count, float dt = kFrame)
    {
        for (int i = 0; i < count; ++i)
            director().stepFrame(dt);
    }
    // A plain node with a size, placed by its centre.
    static engine::RefPtr<engine::Node> box(float w, float h, engine::Vec2 centre = {})
    {
        auto node = engine::Node::create();
        node->setContentSize(engine::Size(w, h));
        node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        node->setPosition(centre);
        return node;
    }
    void tap(engine::Vec2 p)
    {
        director().queueTouch(engine::TouchPhase::Began, p);
        frames(1);
        director().queueTouch(engine::TouchPhase::Ended, p);
        frames(1);
    }

    engine::RefPtr<engine::Scene> scene;
};

// Records clips; draws nothing.
class NullRenderer : public engine::Renderer {
public:
    void drawTexture(engine::Texture&, const engine::Rect&, const engine::Vec2[4], engine::Color4B) override {}
    void drawSolid(const engine::Vec2[4], engine::Color4B) override {}
    void drawTriangles(engine::Texture*, const std::vector<engine::Vertex>&) override {}
    // Clips and pops are counted separately, so a test can compare the two.
    void pushClip(const engine::Rect& r) override { clips.push_back(r); }
    void popClip() override { ++pops; }
    std::vector<engine::Rect> clips;
    int pops = 0;
};

} // namespace coretest
