#include "RenderFixture.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/headless/Screenshot.h"

using namespace engine;
using render_test::inkBox;

namespace {

class SharperPicturesTest : public render_test::RenderTest {};

const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kBlack(0, 0, 0, 255);

bool near(Color4B a, Color4B b) { return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8; }

TEST_F(SharperPicturesTest, LargeOutputsDrawTheDoubleSetWhereItFits)
{
    writePicture("p.png", 20, 20, kRed);
    writePicture("2x/p.png", 40, 40, kBlue);
    writePicture("q.png", 20, 20, kRed);
    writePicture("2x/q.png", 30, 30, kBlue); // not twice the size: refused
    struct Case {
        const char* picture;
        int width, height;
        Color4B shown;
    };
    const Case cases[] = {
        {"p.png", 480, 800, kRed},   // the headless screenshot size: always the plain set
        {"p.png", 960, 1600, kBlue}, // two pixels a unit
        {"q.png", 960, 1600, kRed},
    };
    for (const Case& c : cases) {
        RefPtr<Node> root = Node::create();
        RefPtr<Sprite> sprite = Sprite::create(c.picture);
        ASSERT_TRUE(sprite);
        sprite->setPosition(240, 400);
        root->addChild(sprite);
        EXPECT_EQ(sprite->getContentSize(), Size(20, 20)) << "the layout keeps the plain picture's size";
        Screenshot shot(c.width, c.height);
        ASSERT_TRUE(shot.isValid());
        shot.draw(*root);
        EXPECT_TRUE(near(shot.pixel(c.width / 2, c.height / 2), c.shown)) << c.picture << " " << c.width;
        // The sprite covers its 20 units and no more.
        const int unit = c.width / 480;
        EXPECT_TRUE(near(shot.pixel(c.width / 2 + 9 * unit, c.height / 2), c.shown));
        EXPECT_TRUE(near(shot.pixel(c.width / 2 + 11 * unit, c.height / 2), kBlack));
    }
    EXPECT_EQ(countLog("picture 2x/q.png is not twice the size of q.png; drawing the plain one"), 1);
}

TEST_F(SharperPicturesTest, AWideOutputLetterboxesTheDesignSpace)
{
    RefPtr<LayerColor> layer = LayerColor::create(Color4B(0, 255, 0, 255));
    Screenshot shot(1000, 400);
    shot.draw(*layer);
    // 240 x 400 in the middle; the bars stay the clear colour, as nothing of the scene spills into them.
    EXPECT_TRUE(near(shot.pixel(500, 200), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(near(shot.pixel(381, 10), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(near(shot.pixel(378, 200), kBlack));
    EXPECT_TRUE(near(shot.pixel(621, 200), kBlack));
}

// A picture a layout enlarges (the wide table's cards, at the scene's steady scale) comes from the quadruple set
// where the double one would be drawn larger than it is; anything else keeps the set its window's scale picks.
TEST_F(SharperPicturesTest, EnlargedPicturesDrawTheQuadrupleSetWhereTheDoubleOneWouldStretch)
{
    const Color4B kGreen(0, 255, 0, 255);
    writePicture("c.png", 20, 20, kRed);
    writePicture("2x/c.png", 40, 40, kBlue);
    writePicture("4x/c.png", 80, 80, kGreen);
    writePicture("d.png", 20, 20, kRed);
    writePicture("2x/d.png", 40, 40, kBlue); // no quadruple one: the double one, stretched
    struct Case {
        const char* picture;
        float scale, steady;
        int width, height;
        Color4B shown;
    };
    const Case cases[] = {
        {"c.png", 1.0f, 1.0f, 1440, 2400, kBlue}, // at its own size, three pixels a unit: the double set
        {"c.png", 1.6f, 1.6f, 720, 1200, kGreen}, // 1.5 x 1.6 = 2.4 pixels a plain picture's pixel
        {"c.png", 1.6f, 1.6f, 480, 800, kBlue},   // 1.6: the double set is enough
        {"d.png", 1.6f, 1.6f, 720, 1200, kBlue},
        {"c.png", 1.6f, 1.0f, 720, 1200, kBlue},  // grown for a moment: as at its own size
        {"c.png", 1.6f, 1.0f, 480, 800, kRed},
    };
    for (const Case& c : cases) {
        RefPtr<Scene> root = Scene::create();
        root->setSteadyScale(c.steady);
        RefPtr<Sprite> sprite = Sprite::create(c.picture);
        ASSERT_TRUE(sprite);
        sprite->setPosition(240, 400);
        sprite->setScale(c.scale);
        root->addChild(sprite);
        Screenshot shot(c.width, c.height);
        ASSERT_TRUE(shot.isValid());
        shot.draw(*root);
        EXPECT_TRUE(near(shot.pixel(c.width / 2, c.height / 2), c.shown))
            << c.picture << " " << c.scale << " steady " << c.steady << " " << c.width;
    }
}

// A scene that fills the surface draws beside the design's rectangle too; others keep to it.
TEST_F(SharperPicturesTest, ASceneThatFillsTheSurfaceDrawsIntoTheBars)
{
    for (bool fills : {false, true}) {
        RefPtr<Scene> scene = Scene::create();
        scene->setFillsSurface(fills);
        RefPtr<LayerColor> wide = LayerColor::create(Color4B(0, 255, 0, 255), 2000, 800);
        wide->setPosition(-760, 0);
        scene->addChild(wide);
        Screenshot shot(1000, 400);
        shot.draw(*scene);
        EXPECT_TRUE(near(shot.pixel(10, 200), fills ? Color4B(0, 255, 0, 255) : kBlack)) << fills;
        EXPECT_TRUE(near(shot.pixel(500, 200), Color4B(0, 255, 0, 255)));
        // A taller surface shows the design: above and below it stay bars, as on a phone held upright.
        RefPtr<LayerColor> tall = LayerColor::create(Color4B(0, 255, 0, 255), 480, 1600);
        tall->setPosition(0, -400);
        scene->addChild(tall);
        Screenshot upright(400, 1000);
        upright.draw(*scene);
        EXPECT_TRUE(near(upright.pixel(200, 10), kBlack)) << fills;
        EXPECT_TRUE(near(upright.pixel(200, 500), Color4B(0, 255, 0, 255)));
    }
}

// A frame of nine pieces drawn smaller than designed: the pieces meet at whole pixels, no seam between them.
TEST_F(SharperPicturesTest, AScaledNineSliceFrameHasNoSeams)
{
    writePicture("frame.png", 48, 48, kRed);
    for (auto [width, height] : {std::pair{379, 632}, std::pair{461, 768}, std::pair{700, 1166}}) {
        RefPtr<Scale9Sprite> frame = Scale9Sprite::create("frame.png", Rect(0, 0, 48, 48), Rect(18, 18, 12, 12));
        ASSERT_TRUE(frame);
        frame->setContentSize(Size(397, 238));
        frame->setPosition(240, 333);
        Screenshot shot(width, height);
        ASSERT_TRUE(shot.isValid());
        shot.draw(*frame);
        const float unit = float(width) / 480;
        const int y = int(float(height) - 333 * unit);
        int gaps = 0;
        for (int x = int((240 - 190) * unit); x < int((240 + 190) * unit); ++x)
            gaps += near(shot.pixel(x, y), kBlack) ? 1 : 0;
        EXPECT_EQ(gaps, 0) << width << " x " << height;
    }
}

} // namespace

namespace {

TEST_F(SharperPicturesTest, TextRasterisedAtTheWindowsSizeKeepsItsLayout)
{
    RefPtr<Node> root = Node::create();
    RefPtr<Label> label = Label::createWithSystemFont("Would you like to\nquit the game?", "Helvetica", 20,
                                                      Size(200, 0), TextHAlignment::Center);
    label->setPosition(140, 300);
    root->addChild(label);
    const Size layout = label->getContentSize();

    Screenshot plain(480, 800), doubled(960, 1600);
    plain.draw(*root);
    doubled.draw(*root);
    EXPECT_EQ(label->getContentSize(), layout);
    const Rect one = inkBox(plain, 480, 800), two = inkBox(doubled, 960, 1600);
    ASSERT_GT(one.size.width, 50);
    // The same place and size on the table, give or take the glyphs' own rounding at each size.
    EXPECT_NEAR(two.minX(), one.minX() * 2, 4);
    EXPECT_NEAR(two.minY(), one.minY() * 2, 4);
    EXPECT_NEAR(two.size.width, one.size.width * 2, 6);
    EXPECT_NEAR(two.size.height, one.size.height * 2, 6);
    // Sharper: the edges are drawn, not smeared. A 2x upscale of the plain text has about twice as many
    // partly lit pixels at its edges per unit of ink as a rendering at the larger size.
    int softPlain = 0, softDoubled = 0, inkPlain = 0, inkDoubled = 0;
    for (int y = 0; y < 1600; ++y) {
        for (int x = 0; x < 960; ++x) {
            const int v = doubled.pixel(x, y).r;
            softDoubled += v > 40 && v < 215;
            inkDoubled += v >= 215;
            if (x < 480 && y < 800) {
                const int p = plain.pixel(x, y).r;
                softPlain += p > 40 && p < 215;
                inkPlain += p >= 215;
            }
        }
    }
    ASSERT_GT(inkPlain, 0);
    ASSERT_GT(inkDoubled, 0);
    // At twice the size, ink grows four times while edges grow two times: the share of edge pixels halves.
    EXPECT_LT(double(softDoubled) / inkDoubled, 0.75 * double(softPlain) / inkPlain);
}

} // namespace
