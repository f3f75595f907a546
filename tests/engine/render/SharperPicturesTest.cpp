#include "RenderFixture.h"

#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/headless/Screenshot.h"

using namespace engine;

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

} // namespace
