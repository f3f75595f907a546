/*
 * Builds small node trees, draws them off screen through Screenshot and compares single pixels
 * with expected colours. The pictures drawn are plain colours written by the tests themselves, so
 * a pixel tells which node covered it and how it was tinted, clipped or blended. Points are given
 * in design units and turned into pixel rows by the fixture. Director, the texture cache and the
 * release-pixels flag are shared by the whole process, so tests that change the director or the
 * flag put them back.
 */
#include "RenderFixture.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/headless/Screenshot.h"

using namespace engine;
using render_test::near;
using render_test::RenderTest;

namespace {

const Color4B kBlack(0, 0, 0, 255), kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kWhite(255, 255, 255, 255);

// Design y runs up and pixel rows run down, so at() reads row 800 - y: design (50, 50) is column
// 50, row 750. This holds only for a 480 x 800 picture with one pixel a unit, and y must stay
// above 0, as row 800 is one past the last.
class ScreenshotTest : public RenderTest {
protected:
    // Pixel at a design point (origin bottom left).
    Color4B at(const Screenshot& shot, float x, float y) const { return shot.pixel(int(x), int(800 - y)); }
};

TEST_F(ScreenshotTest, ShowsColourLayerAndSpriteWhereTheyAre)
{
    writePicture("green.png", 20, 20, kGreen);
    auto root = Node::create();
    auto rect = LayerColor::create(kRed, 50, 40);
    // A layer is placed by its lower left corner, so this one covers x 100 to 150 and y 100 to
    // 140. The sprite below is placed by its centre and covers 290 to 310 by 590 to 610.
    rect->setPosition(100, 100);
    root->addChild(rect);
    auto sprite = Sprite::create("green.png");
    sprite->setPosition(300, 600); // centre
    root->addChild(sprite);

    Screenshot shot;
    ASSERT_TRUE(shot.isValid());
    shot.draw(*root);
    EXPECT_TRUE(near(at(shot, 125, 120), kRed));
    EXPECT_TRUE(near(at(shot, 101, 101), kRed));
    EXPECT_TRUE(near(at(shot, 148, 138), kRed));
    // Two units past the right edge, then two past the top: a layer drawn too large or centred on
    // its position fails here.
    EXPECT_TRUE(near(at(shot, 152, 120), kBlack));
    EXPECT_TRUE(near(at(shot, 125, 142), kBlack));
    EXPECT_TRUE(near(at(shot, 300, 600), kGreen));
    EXPECT_TRUE(near(at(shot, 291, 591), kGreen));
    EXPECT_TRUE(near(at(shot, 312, 600), kBlack));

    std::string path = m_folder + "/shot.png";
    ASSERT_TRUE(shot.savePng(path));
    const Image saved = load(path);
    EXPECT_EQ(saved.width(), 480);
    EXPECT_EQ(saved.height(), 800);
}

TEST_F(ScreenshotTest, TransformTintOpacityAndFlipAreDrawn)
{
    // Left half red, right half blue.
    writePicture("split.png", 40, 20, kRed, 20, kBlue);
    auto root = Node::create();
    auto plain = Sprite::create("split.png");
    plain->setPosition(100, 700);
    auto flipped = Sprite::create("split.png");
    flipped->setPosition(100, 600);
    flipped->setFlippedX(true);
    auto turned = Sprite::create("split.png");
    turned->setPosition(100, 450);
    turned->setRotation(90); // clockwise: the left half ends on top
    // 40 x 20 doubled is 80 x 40, and the quarter turn makes it 40 wide and 80 high: x 80 to 120,
    // y 410 to 490. Red is therefore looked for at y 480, blue at 420, and x 125 lies outside.
    turned->setScale(2);
    auto tinted = Sprite::create("split.png");
    tinted->setPosition(300, 700);
    tinted->setColor(Color3B(0, 0, 0));
    auto faded = LayerColor::create(kWhite, 20, 20);
    faded->setPosition(300, 500);
    faded->setOpacity(128);
    // The sprites and the layer have different pointer types; the braced list needs one common
    // type, hence RefPtr<Node> for each.
    for (auto& node : {RefPtr<Node>(plain), RefPtr<Node>(flipped), RefPtr<Node>(turned), RefPtr<Node>(tinted),
                       RefPtr<Node>(faded)})
        root->addChild(node);

    Screenshot shot;
    shot.draw(*root, Color4B(0, 0, 0, 255));
    EXPECT_TRUE(near(at(shot, 90, 700), kRed));
    EXPECT_TRUE(near(at(shot, 110, 700), kBlue));
    EXPECT_TRUE(near(at(shot, 90, 600), kBlue));
    EXPECT_TRUE(near(at(shot, 110, 600), kRed));
    EXPECT_TRUE(near(at(shot, 100, 480), kRed));
    EXPECT_TRUE(near(at(shot, 100, 420), kBlue));
    EXPECT_TRUE(near(at(shot, 125, 450), kBlack)); // turned: only 40 wide now
    EXPECT_TRUE(near(at(shot, 290, 700), kBlack));
    // White at opacity 128 over black gives 255 * 128 / 255 = 128 a channel; the tolerance of 3
    // leaves room for rounding in the blend.
    EXPECT_TRUE(near(at(shot, 310, 510), Color4B(128, 128, 128, 255), 3));
}

TEST_F(ScreenshotTest, ColourLayerDoesNotTintItsChildren)
{
    writePicture("white.png", 10, 10, kWhite);
    // Created without a size, the layer covers the whole design space, so its tint also shows at
    // (100, 100), far from the sprite.
    auto veil = LayerColor::create(Color4B(0, 0, 0, 120));
    auto sprite = Sprite::create("white.png");
    sprite->setPosition(240, 400);
    veil->addChild(sprite);
    Screenshot shot;
    shot.draw(*veil, kRed);
    // The child must stay pure white: neither the veil's black nor its alpha of 120 is handed
    // down. Beside it the red clear colour shows through as 255 * (255 - 120) / 255 = 135.
    EXPECT_TRUE(near(at(shot, 240, 400), kWhite));
    EXPECT_TRUE(near(at(shot, 100, 100), Color4B(135, 0, 0, 255), 3));
}

// Clips its subtree to a world rectangle, as a scrolling list does.
class ClipNode : public Node {
public:
    explicit ClipNode(Rect clip) : m_clip(clip) {}
    void visit(Renderer& renderer, const AffineTransform& parentWorld, uint8_t opacity, Color3B color) override
    {
        // The clip has to surround the whole base visit, which draws the children too. Push and
        // pop must stay paired, or the clip would go on cutting the siblings drawn later.
        renderer.pushClip(m_clip);
        Node::visit(renderer, parentWorld, opacity, color);
        renderer.popClip();
    }

private:
    // In world units: visit() passes it on without applying parentWorld, so moving a parent does
    // not move the clip.
    Rect m_clip;
};

TEST_F(ScreenshotTest, NestedClipsIntersectAndEndWithTheirNode)
{
    auto root = Node::create();
    // Outer spans x 100 to 300, y 100 to 300; inner spans x 200 to 600, y 0 to 150. Only the
    // overlap, x 200 to 300 and y 100 to 150, may show red.
    RefPtr<Node> outer(new ClipNode(Rect(100, 100, 200, 200)));
    RefPtr<Node> inner(new ClipNode(Rect(200, 0, 400, 150)));
    inner->addChild(LayerColor::create(kRed));
    outer->addChild(inner);
    root->addChild(outer);
    auto after = LayerColor::create(kBlue, 50, 50); // drawn after the clips are gone
    after->setPosition(400, 700);
    root->addChild(after);
    // Added last with a full-size green layer inside: if an empty rectangle were taken as no clip,
    // green would cover the whole picture, the blue square included.
    RefPtr<Node> empty(new ClipNode(Rect(0, 0, 0, 0)));
    empty->addChild(LayerColor::create(kGreen));
    root->addChild(empty);

    Screenshot shot;
    shot.draw(*root);
    EXPECT_TRUE(near(at(shot, 250, 125), kRed));
    EXPECT_TRUE(near(at(shot, 150, 125), kBlack)); // inside outer only
    EXPECT_TRUE(near(at(shot, 250, 200), kBlack)); // inside outer only
    EXPECT_TRUE(near(at(shot, 350, 125), kBlack)); // inside inner only
    EXPECT_TRUE(near(at(shot, 425, 725), kBlue));
    EXPECT_TRUE(near(at(shot, 10, 10), kBlack));   // an empty clip shows nothing
}

TEST_F(ScreenshotTest, BarAtHalfDrawsHalfItsWidth)
{
    writePicture("gauge.png", 200, 20, kGreen);
    auto bar = ProgressTimer::create(Sprite::create("gauge.png"));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(Vec2(0, 1));
    // Changing along x only, from the midpoint at the left, 50 percent of 200 units leaves x 100
    // to 200 filled at full height.
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setPosition(100, 300);
    bar->setPercentage(50);
    Screenshot shot;
    shot.draw(*bar);
    int drawn = 0;
    // Counts green over the full row through the bar's middle, so stray pieces elsewhere in the
    // row count as well; one pixel of slack is for the edge.
    for (int x = 0; x < 480; ++x)
        drawn += near(shot.pixel(x, 800 - 310), kGreen);
    EXPECT_NEAR(drawn, 100, 1);
    EXPECT_TRUE(near(at(shot, 101, 310), kGreen));
    EXPECT_TRUE(near(at(shot, 202, 310), kBlack));
}

TEST_F(ScreenshotTest, LabelTextIsDrawnInItsColour)
{
    auto label = Label::createWithSystemFont("MMMM", "Helvetica", 40);
    label->setPosition(240, 400);
    label->setColor(Color3B(255, 0, 0));
    Screenshot shot;
    shot.draw(*label);
    Rect box = label->getBoundingBox();
    int red = 0, other = 0;
    // Rows run downwards, so the box's top edge, maxY, gives the first row.
    for (int y = int(800 - box.maxY()); y < int(800 - box.minY()); ++y)
        for (int x = int(box.minX()); x < int(box.maxX()); ++x) {
            Color4B c = shot.pixel(x, y);
            // Dim red pixels at the glyph edges fall in neither count; any clear trace of green or
            // blue counts as other.
            red += c.r > 200 && c.g < 40 && c.b < 40;
            other += c.g > 40 || c.b > 40;
        }
    EXPECT_GT(red, 100);
    EXPECT_EQ(other, 0);
}

TEST_F(ScreenshotTest, SavesTheRunningSceneAndSharesTexturesBetweenRenderers)
{
    writePicture("green.png", 20, 20, kGreen);
    Director::getInstance().reset();
    EXPECT_FALSE(Screenshot::save(m_folder + "/none.png"));
    auto scene = Scene::create();
    auto sprite = Sprite::create("green.png");
    sprite->setPosition(50, 50);
    scene->addChild(sprite);
    Director::getInstance().runWithScene(scene);
    Director::getInstance().stepFrame(1.0f / 60);
    {
        Screenshot other; // a second renderer drawing the same texture, gone before the next one
        other.draw(*scene);
        EXPECT_TRUE(near(at(other, 50, 50), kGreen));
    }
    std::string path = m_folder + "/scene.png";
    ASSERT_TRUE(Screenshot::save(path));
    const Image saved = load(path);
    ASSERT_EQ(saved.height(), 800);
    // Four bytes a pixel in RGBA order: row 750 from the top, 50 pixels in.
    const uint8_t* p = saved.row(800 - 50) + 50 * 4;
    EXPECT_TRUE(near(Color4B(p[0], p[1], p[2], p[3]), kGreen));
    EXPECT_FALSE(Screenshot::save(m_folder + "/no/such/folder/x.png"));
    Director::getInstance().reset();
}

// Pictures are decoded when first drawn; with one renderer for everything the decoded pixels go once copied,
// and a later renderer still gets the picture (decoded again from its file).
TEST_F(ScreenshotTest, PicturesDecodeWhenDrawnAndMayLeaveTheirPixelsBehind)
{
    writePicture("green.png", 20, 20, kGreen);
    RefPtr<Texture> texture = TextureCache::getInstance().addImage("green.png");
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->isDecoded());
    EXPECT_EQ(texture->getContentSize(), Size(20, 20));
    auto scene = Scene::create();
    auto sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(50, 50);
    scene->addChild(sprite);
    Texture::setReleasePixelsAfterUpload(true);
    // The second round is the real check: the first left the texture without pixels, and the new
    // renderer has no copy of its own yet.
    for (int round = 0; round < 2; ++round) {
        Screenshot shot;
        shot.draw(*scene);
        EXPECT_TRUE(near(at(shot, 50, 50), kGreen));
        EXPECT_FALSE(texture->isDecoded());
    }
    Texture::setReleasePixelsAfterUpload(false);
    Screenshot kept;
    kept.draw(*scene);
    EXPECT_TRUE(texture->isDecoded());
}

} // namespace
