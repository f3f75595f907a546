/*
 * Checks nodes that show pictures: digit labels, nine-slice frames, sprites and progress bars.
 * Most tests write a plain picture of known size, build a node from it and compare the resulting
 * sizes and rectangles with numbers worked out by hand, without drawing anything. The progress
 * test also runs a scene through the shared Director, which it resets before and after so that no
 * state passes between tests.
 */
#include "RenderFixture.h"

#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/Scene.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"

using namespace engine;
using render_test::RenderTest;

namespace {

class PictureNodes : public RenderTest {};

TEST_F(PictureNodes, DigitLabelSizeFollowsTextAndCells)
{
    // Ten cells of 10 x 14, starting at '0'. The colon used below follows '9' in ASCII and so lies
    // past the last cell, yet it still takes up a cell's width: "12:34" is 50 wide.
    writePicture("fnt.png", 100, 14, Color4B(255, 255, 255, 255));
    struct Case {
        const char* text;
        float width;
    };
    for (Case c : {Case{"", 0}, Case{"0", 10}, Case{"00", 20}, Case{"12:34", 50}, Case{"1234567", 70}}) {
        auto label = LabelAtlas::create(c.text, "fnt.png", 10, 14, '0');
        ASSERT_TRUE(label);
        // The height stays one cell even for the empty text.
        EXPECT_EQ(label->getContentSize(), Size(c.width, 14)) << c.text;
    }
    auto label = LabelAtlas::create("00", "fnt.png", 10, 14, '0');
    label->setString("123");
    EXPECT_EQ(label->getContentSize(), Size(30, 14));
    std::vector<Node::DumpField> fields;
    label->dumpFields(fields);
    ASSERT_GE(fields.size(), 2u);
    EXPECT_EQ(fields[0].key, "text");
    EXPECT_EQ(fields[0].text, "123");
    EXPECT_EQ(fields[1].key, "image");
    EXPECT_EQ(fields[1].text, "fnt.png");
    // A cell width of 0 gives no label.
    EXPECT_FALSE(LabelAtlas::create("1", "fnt.png", 0, 14, '0'));
}

TEST_F(PictureNodes, NineSliceKeepsCornersAndStretchesCentre)
{
    writePicture("popup.png", 48, 48, Color4B(255, 255, 255, 255));
    // The centre covers 18 to 30 on both axes, which leaves 18 for the border on each side of the
    // 48.
    auto frame = Scale9Sprite::create("popup.png", Rect(0, 0, 48, 48), Rect(18, 18, 12, 12));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getContentSize(), Size(48, 48));
    // The borders keep their 18, so the centre grows to 400 - 36 = 364 wide and 380 - 36 = 344
    // high.
    frame->setContentSize(Size(400, 380));
    auto pieces = frame->pieces();
    ASSERT_EQ(pieces.size(), 9u);
    // Bottom row first: bottom-left corner, bottom edge, bottom-right corner.
    EXPECT_EQ(pieces[0].destination, Rect(0, 0, 18, 18));
    // Destinations count from the bottom and sources from the top of the picture, so the
    // bottom-left corner is read from row 48 - 18 = 30.
    EXPECT_EQ(pieces[0].source, Rect(0, 30, 18, 18));
    EXPECT_EQ(pieces[1].destination, Rect(18, 0, 364, 18));
    EXPECT_EQ(pieces[2].destination, Rect(382, 0, 18, 18));
    EXPECT_EQ(pieces[4].destination, Rect(18, 18, 364, 344));
    EXPECT_EQ(pieces[4].source, Rect(18, 18, 12, 12));
    EXPECT_EQ(pieces[6].destination, Rect(0, 362, 18, 18));
    EXPECT_EQ(pieces[6].source, Rect(0, 0, 18, 18));
    EXPECT_EQ(pieces[8].destination, Rect(382, 362, 18, 18));

    // Narrower than its two corners: the corners share what there is and no centre is drawn.
    frame->setContentSize(Size(18, 100));
    // The two corners would need 36, so each gets half of the 18. Every piece returned is 9 wide,
    // which means the middle column is left out, not returned with width 0.
    for (auto& piece : frame->pieces()) {
        EXPECT_LE(piece.destination.maxX(), 18.0f);
        EXPECT_EQ(piece.destination.size.width, 9.0f);
    }
}

TEST_F(PictureNodes, MissingPictureIsLoggedOnceAndDrawsNothing)
{
    auto first = Sprite::create("nowhere/card.png");
    auto second = Sprite::create("nowhere/card.png");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // Two sprites asked for the picture, but only the first miss may be logged.
    EXPECT_EQ(countLog("missing picture nowhere/card.png"), 1);
    // A sprite without its picture is still a usable node: it has no size or texture but remembers
    // the name asked for.
    EXPECT_EQ(first->getContentSize(), Size(0, 0));
    EXPECT_EQ(first->getTexture(), nullptr);
    EXPECT_EQ(first->getImageName(), "nowhere/card.png");
    auto frame = Scale9Sprite::create("nowhere/frame.png", Rect(1, 1, 1, 1));
    ASSERT_TRUE(frame);
    EXPECT_EQ(countLog("missing picture nowhere/frame.png"), 1);
}

TEST_F(PictureNodes, TextureSwapKeepsPlaceAndTakesNewSize)
{
    // The two pictures differ slightly in size, so a size left over from the old one would show.
    writePicture("card/back.png", 60, 80, Color4B(0, 0, 255, 255));
    writePicture("card/face.png", 62, 84, Color4B(255, 0, 0, 255));
    auto sprite = Sprite::create("card/back.png");
    EXPECT_EQ(sprite->getContentSize(), Size(60, 80));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    sprite->setPosition(100, 200);
    sprite->setScale(0.5f);
    sprite->setTexture("card/face.png");
    EXPECT_EQ(sprite->getImageName(), "card/face.png");
    // The content size is that of the picture, unaffected by the scale of 0.5.
    EXPECT_EQ(sprite->getContentSize(), Size(62, 84));
    EXPECT_EQ(sprite->getPosition(), Vec2(100, 200));
    EXPECT_EQ(sprite->getScale(), 0.5f);
    // The same texture object through the cache keeps the asset name.
    sprite->setTexture(TextureCache::getInstance().addImage("card/back.png"));
    EXPECT_EQ(sprite->getImageName(), "card/back.png");
    EXPECT_EQ(TextureCache::getInstance().addImage("card/back.png").get(), sprite->getTexture());

    sprite->setTextureRect(Rect(10, 10, 20, 30));
    EXPECT_EQ(sprite->getContentSize(), Size(20, 30));
}

TEST_F(PictureNodes, BarShowsItsPercentageFromTheMidpoint)
{
    writePicture("gauge.png", 200, 20, Color4B(255, 255, 255, 255));
    auto bar = ProgressTimer::create(Sprite::create("gauge.png"));
    ASSERT_TRUE(bar);
    bar->setType(ProgressTimer::Type::Bar);
    // The midpoint is the spot the bar grows from, and the rate says which axes follow the
    // percentage; an axis with rate 0 is shown in full. For the fifth case, 50 percent of 200 x 20
    // around the middle is 100 x 10, starting at (50, 5).
    struct Case {
        Vec2 midpoint, rate;
        float percentage;
        Rect shown;
    };
    const Case cases[] = {
        {{0, 1}, {1, 0}, 50, {0, 0, 100, 20}},     // grows from the left
        {{0, 1}, {1, 0}, 0, {0, 0, 0, 20}},
        {{0, 1}, {1, 0}, 150, {0, 0, 200, 20}},    // clamped to 100
        {{1, 0}, {1, 0}, 25, {150, 0, 50, 20}},    // from the right
        {{0.5f, 0.5f}, {1, 1}, 50, {50, 5, 100, 10}},
        {{0, 0}, {0, 1}, 50, {0, 0, 200, 10}},     // from the bottom
    };
    // One bar serves all the cases, so each sets all three values and inherits nothing from the
    // case before.
    for (const Case& c : cases) {
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        EXPECT_EQ(bar->shownRect(), c.shown) << c.percentage;
    }
    EXPECT_EQ(bar->getPercentage(), 50.0f);
    EXPECT_FALSE(ProgressTimer::create(nullptr));

    // The progress action drives it.
    Director& director = Director::getInstance();
    director.reset();
    auto scene = Scene::create();
    scene->addChild(bar);
    director.runWithScene(scene);
    // A frame of no length goes by before the action is added, so the frames counted below are the
    // action's own time.
    director.stepFrame(0);
    bar->runAction(ProgressFromTo::create(1.0f, 0, 100));
    // 30 frames are 0.5 s of a 1 s action. One frame is worth about 1.7 percent, so the tolerance
    // of 2 allows being one frame off.
    for (int i = 0; i < 30; ++i)
        director.stepFrame(1.0f / 60);
    EXPECT_NEAR(bar->getPercentage(), 50.0f, 2.0f);
    // That makes 70 frames, about 1.17 s, past the end of the action: the bar must stop at exactly
    // 100.
    for (int i = 0; i < 40; ++i)
        director.stepFrame(1.0f / 60);
    EXPECT_EQ(bar->getPercentage(), 100.0f);
    director.reset();
}

} // namespace
