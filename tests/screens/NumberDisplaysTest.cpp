/*
 * Checks two picture-digit displays, a score grouped by commas and a time in minutes and seconds,
 * both set at once and counting up to a value. Every test puts its display on a running scene,
 * because the counting advances with the frames. The text is then read back from the child nodes
 * while m_bAni tells whether the count is still going. The number of ticks heard is taken from the
 * audio record, which must be cleared between two counts in one test.
 */
#include "HudFixture.h"

#include "engine/LabelAtlas.h"
#include "screens/MyCommaNumberLayer.h"
#include "screens/MyTimeNumberLayer.h"

using namespace hudtest;

namespace {

// The pieces of a comma number from left to right: digit groups as text, commas as ",".
std::string pieces(const MyCommaNumberLayer& layer)
{
    // Pairs of left edge and text, so that plain sorting puts the pieces in reading order whatever
    // order they were added in.
    std::vector<std::pair<float, std::string>> items;
    for (auto& child : layer.getChildren()) {
        EXPECT_EQ(child->getTag(), MyCommaNumberLayer::kTagPiece);
        if (auto* label = dynamic_cast<engine::LabelAtlas*>(child.get()))
            items.push_back({label->getBoundingBox().origin.x, label->getString()});
        else
            items.push_back({child->getBoundingBox().origin.x, ","});
    }
    std::sort(items.begin(), items.end());
    std::string text;
    for (auto& item : items)
        text += item.second;
    return text;
}

std::string shownTime(const MyTimeNumberLayer& layer)
{
    auto* minutes = dynamic_cast<engine::LabelAtlas*>(layer.getChildByTag(MyTimeNumberLayer::kTagMinutes));
    auto* seconds = dynamic_cast<engine::LabelAtlas*>(layer.getChildByTag(MyTimeNumberLayer::kTagSeconds));
    if (!minutes || !seconds)
        return "?";
    return minutes->getString() + ":" + seconds->getString();
}

// Digits are 10 wide and 14 high here; the widths and heights expected below are built from these
// two numbers.
engine::RefPtr<MyCommaNumberLayer> topScore(unsigned value)
{
    return MyCommaNumberLayer::createWithResultLayer(value, "game/game_fnt_topnum.png", "game/game_img_comma.png", 10, 14,
                                                     1.0f);
}

// Digits are 11 wide here, so a two-digit group is the 22 that the position checks use.
engine::RefPtr<MyTimeNumberLayer> resultTime(unsigned value)
{
    return MyTimeNumberLayer::createWithResultLayer(value, "result/result_text_classicwnum.png",
                                                    "result/result_text_classicwcolon.png", 11, 16);
}

class NumberDisplaysTest : public HudTest {
protected:
    void SetUp() override
    {
        // Leaves the game kind at Classic, which the tick counts rely on, and skips building the
        // heads-up display.
        HudTest::SetUp();
        openTable(eGameKind_Classic, false);
    }
    // Hands back a plain reference. It stays good after the pointer passed in is gone because the
    // scene holds the layer as its child.
    template <typename Layer>
    Layer& onScene(engine::RefPtr<Layer> layer)
    {
        EXPECT_TRUE(layer);
        scene->addChild(layer);
        return *layer;
    }
};

TEST_F(NumberDisplaysTest, CommaNumberGroupsDigitsRightAlignedAtItsOrigin)
{
    struct Case {
        unsigned value;
        const char* pieces;
        float width; // whole groups plus half of each 5-pixel comma
    };
    // For 1234567, seven digits of 10 make 70 and two commas at 2.5 make 5, hence 75.
    const Case cases[] = {
        {0, "0", 10},
        {999, "999", 30},
        {1000, "1,000", 10 + 30 + 2.5f},
        {1234567, "1,234,567", 10 + 60 + 5},
    };
    for (const Case& c : cases) {
        auto& layer = onScene(topScore(c.value));
        EXPECT_EQ(pieces(layer), c.pieces) << c.value;
        EXPECT_FLOAT_EQ(layer.getContentSize().width, c.width) << c.value;
        EXPECT_FLOAT_EQ(layer.getContentSize().height, 14) << c.value;
        // The number ends at the origin and grows to the left, bottom-aligned.
        float right = -1e9f, bottom = 1e9f;
        for (auto& child : layer.getChildren()) {
            right = std::max(right, child->getBoundingBox().origin.x + child->getBoundingBox().size.width);
            bottom = std::min(bottom, child->getBoundingBox().origin.y);
        }
        EXPECT_FLOAT_EQ(right, 0) << c.value;
        EXPECT_FLOAT_EQ(bottom, 0) << c.value;
    }
    auto& layer = onScene(topScore(5));
    // The old "5" has to go when the new value is drawn, otherwise it would turn up among the
    // pieces read back.
    layer.setScore(12345);
    EXPECT_EQ(pieces(layer), "12,345");
}

TEST_F(NumberDisplaysTest, CommaNumberCountsUpDigitByDigitWithATickPerStep)
{
    auto& layer = onScene(topScore(77));
    std::vector<std::string> shown;
    layer.setAniScore(1234);
    EXPECT_TRUE(layer.m_bAni);
    // One step is taken per frame, and the first already inside setAniScore, so the value is noted
    // before the frame runs. The limit of 60 ends the loop if the count never settles.
    for (int i = 0; i < 60 && layer.m_bAni; ++i) {
        shown.push_back(std::to_string(layer.m_nNowNum));
        frames(1);
    }
    // The count starts again from zero, not from the 77 shown. It adds 1 until the units are
    // right, then 10, then 100, then 1000: 4 + 3 + 2 + 1 steps, ten in all.
    const std::vector<std::string> expected = {"1", "2", "3", "4", "14", "24", "34", "134", "234", "1234"};
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(layer.m_bAni);
    EXPECT_EQ(pieces(layer), "1,234");
    EXPECT_EQ(effectCount("sound/13.wav"), 10);

    engine::AudioPlayer::getInstance().clearHistory();
    // Zero needs no step, so the count is over at once and makes no sound.
    layer.setAniScore(0);
    EXPECT_FALSE(layer.m_bAni);
    EXPECT_EQ(pieces(layer), "0");
    EXPECT_EQ(effectCount("sound/13.wav"), 0);
}

TEST_F(NumberDisplaysTest, CommaNumberAboveItsTargetSettlesOnTheTarget)
{
    // Counting only steps upward: from a larger shown value it must still end, at the target.
    auto& layer = onScene(topScore(0));
    // The state is set by hand, 95 shown and 3 as the target, since setAniScore starts from zero
    // and would not get above its target.
    layer.m_nAniNum = 3;
    layer.m_nNowNum = 95;
    layer.m_bAni = true;
    layer.AniScore();
    advance(1);
    EXPECT_FALSE(layer.m_bAni);
    EXPECT_EQ(layer.m_nNowNum, 3);
    EXPECT_EQ(pieces(layer), "3");
}

TEST_F(NumberDisplaysTest, TimeShowsMinutesAndSecondsAroundTheColonAndStopsAt9959)
{
    auto& layer = onScene(resultTime(125));
    EXPECT_EQ(shownTime(layer), "02:05");
    auto* colon = layer.getChildByTag(MyTimeNumberLayer::kTagColon);
    auto* minutes = layer.getChildByTag(MyTimeNumberLayer::kTagMinutes);
    auto* seconds = layer.getChildByTag(MyTimeNumberLayer::kTagSeconds);
    ASSERT_TRUE(colon && minutes && seconds);
    EXPECT_FLOAT_EQ(colon->getPositionX(), 0);
    // Three quarters of a 22-wide group is 16.5, the same distance on either side of the colon.
    EXPECT_FLOAT_EQ(minutes->getPositionX(), -0.75f * 22);
    EXPECT_FLOAT_EQ(seconds->getPositionX(), 0.75f * 22);

    layer.setScore(6000);
    EXPECT_EQ(shownTime(layer), "99:59");
    // The stored value is held at 5999 too, not just the digits shown.
    EXPECT_EQ(layer.getIntValue(), 5999);
}

TEST_F(NumberDisplaysTest, TimeCountsMinutesAndSecondsTogetherUnitsFirst)
{
    struct Case {
        int from, to;
        std::vector<std::string> steps; // shown after each step
    };
    // Minutes and seconds each move in the same step. For 125, which is 02:05, the minutes are
    // done after two steps and the seconds go on alone to five. For 59 the units climb to 9 first
    // and then the tens, 9 + 5 = 14 steps.
    const Case cases[] = {
        {0, 125, {"01:01", "02:02", "02:03", "02:04", "02:05"}},
        {0, 59, {"00:01", "00:02", "00:03", "00:04", "00:05", "00:06", "00:07", "00:08", "00:09", "00:19", "00:29",
                 "00:39", "00:49", "00:59"}},
    };
    for (const Case& c : cases) {
        auto& layer = onScene(resultTime(unsigned(c.from)));
        std::vector<std::string> shown;
        layer.setAniScore(c.to);
        while (layer.m_bAni && shown.size() < 100) {
            shown.push_back(shownTime(layer));
            advance(0.1f);
        }
        EXPECT_EQ(shown, c.steps) << c.to;
        EXPECT_EQ(layer.getIntValue(), c.to);
    }
}

TEST_F(NumberDisplaysTest, TimeBelowTheShownOneWrapsUpwardToTheTarget)
{
    auto& layer = onScene(resultTime(125));
    // 63 is 01:03, so both parts lie below the 02:05 shown. The path is left open and just the end
    // is checked, with up to 40 seconds of game time to get there.
    layer.setAniScore(63);
    for (int i = 0; i < 400 && layer.m_bAni; ++i)
        advance(0.1f);
    EXPECT_FALSE(layer.m_bAni);
    EXPECT_EQ(layer.getIntValue(), 63);
    EXPECT_EQ(shownTime(layer), "01:03");
}

TEST_F(NumberDisplaysTest, TimeCountTicksOnlyInClassicMode)
{
    auto& classic = onScene(resultTime(0));
    classic.setAniScore(3);
    advance(1);
    EXPECT_EQ(effectCount("sound/13.wav"), 4); // three steps and the final check

    engine::AudioPlayer::getInstance().clearHistory();
    // The kind is switched after the Classic count has finished and before the Stage one starts,
    // so the two cannot mix. The Stage count still reaches 3, in silence.
    hGameControl::shareInstance()->m_tNowPlayGameKind = eGameKind_Stage;
    auto& stage = onScene(resultTime(0));
    stage.setAniScore(3);
    advance(1);
    EXPECT_EQ(stage.getIntValue(), 3);
    EXPECT_EQ(effectCount("sound/13.wav"), 0);
}

} // namespace
