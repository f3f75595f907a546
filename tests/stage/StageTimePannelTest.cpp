// The stage clock's gauge and stars, driven second by second as the display's tick drives it.
#include "screens/StageTimePannelLayer.h"
#include "tests/stage/StageFixture.h"

namespace {

class StageTimePannelTest : public stagetest::StageTest {
protected:
    StageTimePannelLayer& open(int limit, int star3, int star2)
    {
        times = {limit, star3, star2};
        auto scene = engine::Scene::create();
        panel = StageTimePannelLayer::createWithTimeSource([this] { return times; });
        scene->addChild(panel);
        run(scene);
        return *panel;
    }
    // The clock reaches second t; the rest of the second passes.
    void tick(int t)
    {
        panel->setTime(t);
        advance(1.0f);
    }
    void tickTo(int from, int to)
    {
        for (int t = from; t <= to; ++t)
            tick(t);
    }
    int opacity(int star) const { return panel->litStar(star)->getOpacity(); }
    float gauge() const { return panel->gauge()->getPercentage(); }

    StageTimePannelLayer::Times times;
    engine::RefPtr<StageTimePannelLayer> panel;
};

TEST_F(StageTimePannelTest, StarsSitAtTheirThresholdsAlongTheGauge)
{
    StageTimePannelLayer& p = open(300, 120, 60);
    float w = engine::Sprite::create("game/game_img_gaugebg.png")->getContentSize().width;
    EXPECT_FLOAT_EQ(p.m_vStarPos[0].x, -w / 2);
    EXPECT_FLOAT_EQ(p.m_vStarPos[1].x, w * 0.2f - w / 2);
    EXPECT_FLOAT_EQ(p.m_vStarPos[2].x, w * 0.4f - w / 2);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FLOAT_EQ(p.litStar(k)->getPositionY(), 7);
        EXPECT_EQ(p.litStar(k)->getLocalZOrder(), 1);
    }
    EXPECT_FLOAT_EQ(p.m_fStar2Rate, 0.2f);
    EXPECT_FLOAT_EQ(p.m_fStar3Rate, 0.4f);
}

TEST_F(StageTimePannelTest, ExampleStageLosesItsStarsOnTime)
{
    open(300, 120, 60);
    // The start: the gauge fills in 1 s and lights the stars it passes.
    EXPECT_EQ(opacity(2), 0);
    advance(1.5f);
    EXPECT_FLOAT_EQ(gauge(), 100);
    EXPECT_FALSE(panel->isCheckingStars());
    EXPECT_EQ(opacity(1), 255);
    EXPECT_EQ(opacity(2), 255);
    EXPECT_EQ(opacity(3), 255);

    tickTo(1, 180); // 120 s left: still three stars
    // The gauge moves when the whole percentage changes: 40.67 % (second 178) stands for 40 % too.
    EXPECT_NEAR(gauge(), 40.67, 0.01);
    EXPECT_EQ(opacity(3), 255);

    panel->setTime(181); // 119 s left
    frames(2);
    EXPECT_LT(opacity(3), 255);
    EXPECT_GT(panel->litStar(3)->getNumberOfRunningActions(), 0u);
    advance(1.0f);
    EXPECT_EQ(opacity(3), 0);
    EXPECT_EQ(opacity(2), 255);

    tickTo(182, 240); // 60 s left: two stars
    EXPECT_EQ(opacity(2), 255);
    tick(241);
    EXPECT_EQ(opacity(2), 0);
    EXPECT_EQ(opacity(3), 0);
    EXPECT_EQ(opacity(1), 255);

    tickTo(242, 300);
    EXPECT_LT(gauge(), 1); // empty to the whole percent
    // Past the limit the gauge is set at once and nothing moves.
    panel->setTime(301);
    EXPECT_FLOAT_EQ(gauge(), 0);
    EXPECT_EQ(panel->gauge()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(panel->isCheckingStars());
    EXPECT_EQ(opacity(1), 255);
}

TEST_F(StageTimePannelTest, GaugeMovesOnlyInWholePercentSteps)
{
    open(1000, 400, 200);
    advance(1.5f);
    tick(1); // 99.9 %: the whole number changes from 100 to 99
    EXPECT_NEAR(gauge(), 99.9, 0.01);
    panel->setTime(2); // 99.8 %: the same whole number, the gauge stays and no star check runs
    EXPECT_EQ(panel->gauge()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(panel->isCheckingStars());
    advance(1.0f);
    EXPECT_NEAR(gauge(), 99.9, 0.01);
    // The check runs only while the gauge moves, 0.2 s of each second.
    panel->setTime(11);
    EXPECT_TRUE(panel->isCheckingStars());
    advance(0.3f);
    EXPECT_FALSE(panel->isCheckingStars());
    EXPECT_NEAR(gauge(), 98.9, 0.01);
}

TEST_F(StageTimePannelTest, ResetBringsTheStarsBackAsTheGaugeRefills)
{
    open(300, 120, 60);
    advance(1.5f);
    tickTo(1, 250);
    ASSERT_EQ(opacity(2), 0);
    ASSERT_EQ(opacity(3), 0);

    times = {200, 100, 50}; // the next stage's row
    panel->resetStar();
    EXPECT_EQ(panel->m_nNowTime, 0);
    EXPECT_EQ(panel->m_nLimitTime, 200);
    advance(1.5f);
    EXPECT_FLOAT_EQ(gauge(), 100);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(opacity(k), 255) << k;
    // One dark and one lit star each: the old ones went.
    int dark = 0;
    for (auto& child : panel->getChildren())
        dark += child->getTag() == StageTimePannelLayer::kTagDarkStar;
    EXPECT_EQ(dark, 3);
}

TEST_F(StageTimePannelTest, ZeroLimitShowsAnEmptyGaugeWithoutDividingByZero)
{
    open(0, 0, 0);
    advance(1.5f);
    panel->setTime(0);
    EXPECT_FLOAT_EQ(gauge(), 0);
    EXPECT_TRUE(std::any_of(m_log.begin(), m_log.end(),
                            [](const std::string& l) { return l.find("not positive") != std::string::npos; }));
}

} // namespace
