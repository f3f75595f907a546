/*
 * Runs particle systems from property lists that the tests write themselves. The helpers build the
 * XML, the fixture saves it beside a small white picture, and the tests advance time by calling
 * update by hand, so no director or clock is involved. One test follows a burst from emission to
 * its own removal; the other feeds in missing, cut-off and absurd files.
 */
#include "RenderFixture.h"

#include "engine/ParticleSystem.h"
#include "engine/headless/Screenshot.h"

using namespace engine;
using render_test::RenderTest;

namespace {

std::string plist(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries + "</dict></plist>\n";
}

// The value goes in as text inside a real tag, unchecked, which lets a test write numbers such as
// 1e30. String entries have to be spelled out by the caller.
std::string entry(const char* key, const char* value)
{
    return std::string("<key>") + key + "</key><real>" + value + "</real>";
}

class ParticleSystemTest : public RenderTest {
protected:
    void SetUp() override
    {
        // Must come first: it creates the temporary folder that the two writes below go into.
        RenderTest::SetUp();
        writePicture("effect/dot.png", 8, 8, Color4B(255, 255, 255, 255));
        // The variances given are zero and there is no gravity, so the path is predictable:
        // straight up at 100 units a second for one second. The texture is named without its
        // folder although it lies in effect/, next to this file.
        writeText("effect/burst.plist",
                  plist(entry("maxParticles", "20") + entry("duration", "0.5") + entry("particleLifespan", "1.0") +
                        entry("particleLifespanVariance", "0") + entry("angle", "90") + entry("angleVariance", "0") +
                        entry("speed", "100") + entry("gravityx", "0") + entry("gravityy", "0") +
                        entry("startParticleSize", "10") + entry("finishParticleSize", "2") +
                        entry("startColorRed", "1") + entry("startColorGreen", "1") + entry("startColorBlue", "1") +
                        entry("startColorAlpha", "1") + entry("finishColorAlpha", "0") + entry("emitterType", "0") +
                        entry("blendFuncSource", "770") + entry("blendFuncDestination", "1") +
                        "<key>textureFileName</key><string>dot.png</string>"));
    }
};

TEST_F(ParticleSystemTest, EmitsMovesAndRemovesItselfWhenDone)
{
    auto parent = Node::create();
    auto system = ParticleSystem::create("effect/burst.plist");
    ASSERT_TRUE(system);
    system->setAutoRemoveOnFinish(true);
    system->setPosition(240, 400);
    parent->addChild(system);
    EXPECT_EQ(system->getTotalParticles(), 20);

    // 15 steps make 0.25 s, half of the 0.5 s duration and well short of the 1 s lifespan, so
    // particles are still being emitted and none has died.
    for (int i = 0; i < 15; ++i)
        system->update(1.0f / 60);
    size_t early = system->getParticleCount();
    EXPECT_GT(early, 0u);
    EXPECT_LE(early, 20u);
    // Straight up at 100 units a second: some of them are well above the emitter by now.
    Screenshot shot;
    shot.draw(*parent);
    int lit = 0;
    // Rows count from the top and the emitter stands at y 400, so rows 360 to 394 lie 5 to 40
    // units above it. The oldest particles have risen about 25 units.
    for (int y = 800 - 440; y < 800 - 405; ++y)
        lit += shot.pixel(240, y).r > 50;
    EXPECT_GT(lit, 0);

    // Emission ends at 0.5 s and the last particle dies by about 1.5 s. The 120 steps allow 2 s
    // more, and the loop stops early once the system has left its parent.
    for (int i = 0; i < 120 && system->getParent(); ++i)
        system->update(1.0f / 60);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_FALSE(system->isEmitting());
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // This line would appear if the texture were looked up by its bare name and not found.
    EXPECT_EQ(countLog("missing picture dot.png"), 0);
}

TEST_F(ParticleSystemTest, BadFilesAreRefusedOrHarmless)
{
    EXPECT_FALSE(ParticleSystem::create("effect/none.plist"));
    EXPECT_EQ(countLog("missing particle file effect/none.plist"), 1);
    writeText("effect/broken.plist", "<plist><dict><key>maxParticles");
    EXPECT_FALSE(ParticleSystem::create("effect/broken.plist"));

    // Nonsense numbers: nothing emitted, nothing crashes.
    writeText("effect/odd.plist", plist(entry("maxParticles", "1e30") + entry("particleLifespan", "-3") +
                                        "<key>speed</key><string>fast</string>"));
    // Unlike the broken file, this one is well formed, so a system is created and has to stay
    // empty through 3 s of updates.
    auto odd = ParticleSystem::create("effect/odd.plist");
    ASSERT_TRUE(odd);
    for (int i = 0; i < 30; ++i)
        odd->update(0.1f);
    EXPECT_EQ(odd->getParticleCount(), 0u);
}

} // namespace
