#include "RenderFixture.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/headless/Screenshot.h"
#include "engine/sdl/PictureScaler.h"
#include "engine/sdl/SdlRenderer.h"

using namespace engine;

namespace {

class ScaledPicturesTest : public render_test::RenderTest {};

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlack(0, 0, 0, 255);

bool same(Color4B a, Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

Image filled(int width, int height, const std::function<Color4B(int x, int y)>& colour)
{
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Color4B c = colour(x, y);
            uint8_t* p = image.row(y) + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return image;
}

Color4B at(const Image& image, int x, int y)
{
    const uint8_t* p = image.row(y) + x * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

// The scaler's rows gathered into one picture (empty when it makes none).
Image scaledWhole(const Image& from, int x, int y, int width, int height, int toWidth, int toHeight)
{
    Image result;
    PictureScaler::scaleRows(from, x, y, width, height, toWidth, toHeight, [&](int row, uint8_t* rgba) {
        if (result.empty())
            result = Image(toWidth, toHeight);
        std::copy(rgba, rgba + size_t(toWidth) * 4, result.row(row));
    });
    return result;
}

// A root holding one sprite of the picture, centred at (x, y); `sprite` is null when the picture did not load.
RefPtr<Node> sceneOf(const char* picture, float x, float y, RefPtr<Sprite>& sprite)
{
    RefPtr<Node> root = Node::create();
    sprite = Sprite::create(picture);
    if (sprite) {
        sprite->setPosition(x, y);
        root->addChild(sprite);
    }
    return root;
}

TEST(PictureScalerTest, ResamplesARegionWithoutBleedingOrFringes)
{
    // Left half opaque red, right half opaque blue.
    const Image halves = filled(4, 2, [](int x, int) { return x < 2 ? kRed : Color4B(0, 0, 255, 255); });
    const Image same1 = scaledWhole(halves, 0, 0, 4, 2, 4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(same(at(same1, x, y), at(halves, x, y))) << "the same size is the same picture";
    const Image left = scaledWhole(halves, 0, 0, 2, 2, 5, 7);
    ASSERT_EQ(left.width(), 5);
    ASSERT_EQ(left.height(), 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_TRUE(same(at(left, x, y), kRed)) << "nothing of the neighbouring region at " << x << "," << y;

    // A transparent pixel's colour never tints its opaque neighbour (premultiplied filtering).
    const Image edge = filled(2, 1, [](int x, int) { return x == 0 ? kRed : Color4B(0, 255, 0, 0); });
    const Image wide = scaledWhole(edge, 0, 0, 2, 1, 7, 3);
    for (int x = 0; x < 7; ++x) {
        const Color4B c = at(wide, x, 1);
        EXPECT_EQ(c.g, 0) << x;
        if (c.a > 0) {
            EXPECT_EQ(c.r, 255) << x;
        }
    }
    EXPECT_EQ(at(wide, 0, 1).a, 255);
    EXPECT_EQ(at(wide, 6, 1).a, 0);

    // Made smaller, a one-pixel checker turns a grey: every source pixel counts, none skipped.
    const Image checker = filled(8, 8, [](int x, int y) {
        return (x + y) % 2 ? Color4B(255, 255, 255, 255) : kBlack;
    });
    const Image small = scaledWhole(checker, 0, 0, 8, 8, 3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_NEAR(at(small, x, y).r, 128, 40) << x << "," << y;
            EXPECT_EQ(at(small, x, y).a, 255);
        }

    EXPECT_TRUE(scaledWhole(halves, 1, 0, 4, 2, 8, 4).empty()) << "a region past the edge";
    EXPECT_TRUE(scaledWhole(halves, 0, 0, 4, 2, 0, 4).empty());
}

// A 40 x 60 card: transparent 3 x 3 corners, a half-transparent top edge between them, red elsewhere.
Color4B cardPixel(int x, int y)
{
    const bool cornerX = x < 3 || x >= 37, cornerY = y < 3 || y >= 57;
    if (cornerX && cornerY)
        return Color4B(0, 0, 0, 0);
    return y == 0 ? Color4B(255, 0, 0, 128) : kRed;
}

TEST(OpaqueInteriorTest, TheLargestOpaqueBandOrNone)
{
    struct Case {
        const char* what;
        Image image;
        Image::Region expected;
    };
    const Case cases[] = {
        {"rounded corners: the rows between them", filled(40, 60, cardPixel), {0, 3, 40, 54}},
        {"a shadow at the sides: the columns between",
         filled(20, 10, [](int x, int) { return x < 2 || x >= 18 ? Color4B(0, 0, 0, 100) : kRed; }),
         {2, 0, 16, 10}},
        {"a shadow all round: what every row shares",
         filled(10, 10, [](int x, int y) { return x == 0 || y == 0 || x == 9 || y == 9 ? Color4B(0, 0, 0, 100) : kRed; }),
         {1, 1, 8, 8}},
        {"a hole: the larger side of it", filled(20, 30, [](int x, int y) {
             return x == 10 && y == 15 ? Color4B(255, 0, 0, 254) : kRed;
         }),
         {0, 0, 20, 15}},
        {"text: too little to bother", filled(20, 10, [](int x, int) { return x % 3 ? Color4B(0, 0, 0, 0) : kRed; }),
         {}},
    };
    for (const Case& c : cases) {
        const Image::Region r = c.image.opaqueInterior();
        EXPECT_EQ(r.x, c.expected.x) << c.what;
        EXPECT_EQ(r.y, c.expected.y) << c.what;
        EXPECT_EQ(r.width, c.expected.width) << c.what;
        EXPECT_EQ(r.height, c.expected.height) << c.what;
    }
}

// The opaque band is copied and only the strips around it blended: the card must look exactly as when blended
// whole, at the design size and from a copy at a window's size.
TEST_F(ScaledPicturesTest, ACardDrawnAroundItsOpaqueBandLooksBlendedWhole)
{
    const Image card = filled(40, 60, cardPixel);
    ASSERT_TRUE(Screenshot::savePng(card, m_folder + "/card.png"));
    RefPtr<Sprite> sprite;
    RefPtr<Node> root = sceneOf("card.png", 240, 400, sprite);
    ASSERT_TRUE(sprite);
    for (int width : {480, 547}) {
        Screenshot shot(width, width * 5 / 3);
        ASSERT_TRUE(shot.isValid());
        shot.draw(*root, kGreen);
        shot.draw(*root, kGreen);
        if (width != 480)
            continue; // the copy's edges are filtered; its drawing is checked against the whole blend below
        const int left = 220, top = 370;
        auto pixelOfCard = [&](int x, int y) { return shot.pixel(left + x, top + y); };
        EXPECT_TRUE(same(pixelOfCard(0, 0), kGreen)) << "a corner shows the table";
        EXPECT_TRUE(same(pixelOfCard(39, 59), kGreen));
        EXPECT_TRUE(same(pixelOfCard(39, 56), kRed)) << "the band's last row";
        EXPECT_TRUE(same(pixelOfCard(0, 3), kRed)) << "the band's first row";
        EXPECT_TRUE(same(pixelOfCard(2, 57), kGreen)) << "the strip below";
        EXPECT_TRUE(same(pixelOfCard(3, 58), kRed));
        const Color4B edge = pixelOfCard(20, 0);
        EXPECT_NEAR(edge.r, 128, 2) << "the top edge is blended";
        EXPECT_NEAR(edge.g, 127, 2);
        EXPECT_TRUE(same(shot.pixel(left - 1, top + 10), kGreen)) << "nothing drawn beside the card";
        EXPECT_TRUE(same(shot.pixel(left + 40, top + 10), kGreen));
    }
    // At a window's size, the same card blended whole (a tint of 254 keeps it from being split) and split.
    Screenshot split(547, 912), whole(547, 912);
    ASSERT_TRUE(split.isValid() && whole.isValid());
    split.draw(*root, kGreen);
    split.draw(*root, kGreen);
    sprite->setColor(Color3B(255, 255, 254));
    whole.draw(*root, kGreen);
    whole.draw(*root, kGreen);
    int differing = 0;
    for (int y = 410; y < 505; ++y)
        for (int x = 240; x < 310; ++x) {
            const Color4B a = split.pixel(x, y), b = whole.pixel(x, y);
            if (std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1)
                ++differing;
        }
    EXPECT_EQ(differing, 0);
}

TEST_F(ScaledPicturesTest, AScaledWindowDrawsUprightPicturesFromCopiesMadeAtItsSize)
{
    writePicture("p.png", 20, 20, kRed);
    struct Case {
        int width, height;
        float rotation;
        size_t copies;
        float x = 240;
        size_t textures = 1 - copies;
    };
    const Case cases[] = {
        {480, 800, 0, 0},  // the design size: drawn as it is, no copy
        {547, 912, 0, 1},  // the window a 1280 x 1024 screen opens
        {379, 632, 0, 1},
        {547, 912, 30, 0}, // turned: stretched as drawn
        {547, 912, 0, 0, -40, 0}, // waiting beside the screen: neither copied nor uploaded until it shows
        {547, 912, 0, 0, 530, 0},
    };
    for (const Case& c : cases) {
        RefPtr<Sprite> sprite;
        RefPtr<Node> root = sceneOf("p.png", c.x, 400, sprite);
        ASSERT_TRUE(sprite);
        sprite->setRotation(c.rotation);
        Screenshot shot(c.width, c.height);
        ASSERT_TRUE(shot.isValid());
        shot.draw(*root);
        shot.draw(*root); // the second frame draws the copy made in the first
        EXPECT_EQ(shot.renderer()->scaledPictures().size(), c.copies) << c.width << " " << c.rotation;
        EXPECT_EQ(shot.renderer()->textures().size(), c.textures) << "a picture drawn from its copy alone";
        if (c.x != 240)
            continue;
        // One copy holds the sprite's pixels at the window's size.
        const float scale = float(c.width) / 480;
        const size_t side = size_t(20 * scale + 1);
        EXPECT_EQ(shot.renderer()->scaledPictures().bytes() > 0, c.copies > 0);
        EXPECT_LE(shot.renderer()->scaledPictures().bytes(), 4 * side * side);
        if (c.rotation != 0)
            continue;
        // The sprite covers its 20 units, as the stretched drawing did.
        const int half = int(10 * scale);
        EXPECT_TRUE(same(shot.pixel(c.width / 2, c.height / 2), kRed));
        EXPECT_TRUE(same(shot.pixel(c.width / 2 + half - 1, c.height / 2 - half + 1), kRed)) << c.width;
        EXPECT_TRUE(same(shot.pixel(c.width / 2 + half + 2, c.height / 2), kBlack)) << c.width;
    }
}

// A mirrored picture (the cloth's tiles beside a menu) is drawn from a mirrored copy, not mirrored by SDL at
// every draw. The copy is made in bands of rows: this one takes four, every row where it belongs.
TEST_F(ScaledPicturesTest, AMirroredPictureIsDrawnFromAMirroredCopy)
{
    const Color4B kBlue(0, 0, 255, 255);
    writePicture("p.png", 20, 100, kRed, 10, kGreen, 50, kBlue); // red | green over blue, 114 rows at this size
    struct Case {
        bool acrossX, downY;
        Color4B upperLeft, upperRight, lower;
    };
    const Case cases[] = {
        {false, false, kRed, kGreen, kBlue},
        {true, false, kGreen, kRed, kBlue},
        {false, true, kBlue, kBlue, kRed},
        {true, true, kBlue, kBlue, kGreen},
    };
    for (const Case& c : cases) {
        RefPtr<Sprite> sprite;
        RefPtr<Node> root = sceneOf("p.png", 240, 400, sprite);
        ASSERT_TRUE(sprite);
        sprite->setFlippedX(c.acrossX);
        sprite->setFlippedY(c.downY);
        Screenshot shot(547, 912);
        ASSERT_TRUE(shot.isValid());
        shot.draw(*root);
        shot.draw(*root);
        EXPECT_EQ(shot.renderer()->scaledPictures().size(), 1u) << c.acrossX << c.downY;
        EXPECT_EQ(shot.renderer()->textures().size(), 0u) << "drawn from its copy alone";
        EXPECT_TRUE(same(shot.pixel(273 - 6, 456 - 6), c.upperLeft)) << c.acrossX << c.downY;
        EXPECT_TRUE(same(shot.pixel(273 + 6, 456 - 6), c.upperRight)) << c.acrossX << c.downY;
        EXPECT_TRUE(same(shot.pixel(273 - 6, 456 + 6), c.lower)) << c.acrossX << c.downY;
        // Rows 399 to 512: the upper half's colour above the seam at 456, the lower's below it.
        for (int y = 401; y <= 510; ++y) {
            if (y >= 454 && y <= 458)
                continue;
            EXPECT_TRUE(same(shot.pixel(273 - 6, y), y < 456 ? c.upperLeft : c.lower)) << c.acrossX << c.downY << y;
        }
    }
}

// A frame that copies several pictures (a menu's first) lets each one's own pixels go once the next is copied:
// never all of them decoded at once.
TEST_F(ScaledPicturesTest, AFrameOfNewCopiesHoldsOneDecodedPictureAtATime)
{
    RefPtr<Node> root = Node::create();
    for (int i = 0; i < 3; ++i) {
        const std::string name = "p" + std::to_string(i) + ".png";
        writePicture(name, 100, 100, i == 1 ? kGreen : kRed);
        RefPtr<Sprite> sprite = Sprite::create(name);
        ASSERT_TRUE(sprite);
        sprite->setPosition(100 + 140 * i, 400);
        root->addChild(sprite);
    }
    Screenshot shot(547, 912);
    ASSERT_TRUE(shot.isValid());
    Texture::setReleasePixelsAfterUpload(true);
    const size_t before = Image::liveBytes();
    Image::resetPeakBytes();
    for (int frame = 0; frame < 3; ++frame)
        shot.draw(*root);
    Texture::setReleasePixelsAfterUpload(false);
    EXPECT_EQ(shot.renderer()->scaledPictures().size(), 3u);
    const size_t picture = 100 * 100 * 4;
    EXPECT_LE(Image::peakBytes() - before, 2 * picture);
    EXPECT_EQ(Image::liveBytes(), before) << "every source let go after the frame";
    EXPECT_TRUE(same(shot.pixel(int(240 * 547 / 480.0f), 456), kGreen));
}

// Mirrored copies are made band by band: each equals the upright copy mirrored, pixel for pixel, across bands.
TEST_F(ScaledPicturesTest, AMirroredCopyIsTheUprightOneMirroredInEveryBand)
{
    const Image graded = filled(20, 100, [](int x, int y) { return Color4B(uint8_t(x * 12), uint8_t(y * 2), 255, 255); });
    writeBytes(m_folder + "/g.png", Screenshot::encodePng(graded));
    auto shotOf = [&](bool acrossX, bool downY) {
        RefPtr<Sprite> sprite;
        RefPtr<Node> root = sceneOf("g.png", 240, 400, sprite);
        sprite->setFlippedX(acrossX);
        sprite->setFlippedY(downY);
        auto shot = std::make_unique<Screenshot>(547, 912);
        shot->draw(*root);
        shot->draw(*root);
        return shot;
    };
    const auto upright = shotOf(false, false);
    int left = 547, right = -1, top = 912, bottom = -1;
    for (int y = 0; y < 912; ++y)
        for (int x = 0; x < 547; ++x)
            if (upright->pixel(x, y).b == 255) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GT(bottom - top, 100) << "more than three bands of rows";
    for (auto [acrossX, downY] : {std::pair{true, false}, {false, true}, {true, true}}) {
        const auto mirrored = shotOf(acrossX, downY);
        int wrong = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                wrong += !same(mirrored->pixel(x, y),
                               upright->pixel(acrossX ? left + right - x : x, downY ? top + bottom - y : y));
        EXPECT_EQ(wrong, 0) << acrossX << downY;
    }
}

// A picture that ends where the output begins (a tile of the cloth beside a menu as high as the window) covers
// none of it: no copy, no texture. One that reaches a unit in is drawn.
TEST_F(ScaledPicturesTest, APictureEndingAtTheOutputsEdgeIsNeitherCopiedNorUploaded)
{
    writePicture("design.png", 480, 800, kRed);
    struct Case {
        float x, y;
        size_t copies;
    };
    const Case cases[] = {
        {240, 1200, 0}, {240, -400, 0}, {-240, 400, 0}, {720, 400, 0}, // above, below, left, right
        {-239, 400, 1},
    };
    for (const Case& c : cases) {
        RefPtr<Sprite> sprite;
        RefPtr<Node> root = sceneOf("design.png", c.x, c.y, sprite);
        ASSERT_TRUE(sprite);
        Screenshot shot(570, 950); // exactly 1.1875 pixels a unit
        ASSERT_TRUE(shot.isValid());
        shot.draw(*root);
        shot.draw(*root);
        EXPECT_EQ(shot.renderer()->scaledPictures().size(), c.copies) << c.x << " " << c.y;
        EXPECT_EQ(shot.renderer()->textures().size(), 0u) << c.x << " " << c.y;
    }
}

TEST_F(ScaledPicturesTest, APictureDrawnFromItsCopyCanStillBeTurned)
{
    writePicture("p.png", 20, 20, kRed);
    RefPtr<Sprite> sprite;
    RefPtr<Node> root = sceneOf("p.png", 240, 400, sprite);
    ASSERT_TRUE(sprite);
    Screenshot shot(547, 912);
    ASSERT_TRUE(shot.isValid());
    shot.draw(*root);
    ASSERT_EQ(shot.renderer()->textures().size(), 0u);
    sprite->setRotation(45);
    shot.draw(*root);
    EXPECT_TRUE(same(shot.pixel(273, 456), kRed)) << "made again at its own size to be turned";
    EXPECT_TRUE(same(shot.pixel(273, 456 - 14), kRed)) << "a corner of the turned square";
    sprite->setRotation(0);
    shot.draw(*root);
    shot.draw(*root);
    EXPECT_TRUE(same(shot.pixel(273, 456), kRed));
    EXPECT_EQ(shot.renderer()->scaledPictures().size(), 1u);
}

TEST_F(ScaledPicturesTest, TheClearIsSkippedOnlyUnderAPictureOverTheWholeFrame)
{
    writePicture("full.png", 480, 800, kRed);
    writePicture("half.png", 240, 800, kRed);
    Screenshot shot(480, 800);
    ASSERT_TRUE(shot.isValid());
    RefPtr<Sprite> cover;
    RefPtr<Node> full = sceneOf("full.png", 240, 400, cover);
    ASSERT_TRUE(cover);
    shot.draw(*full, kGreen);
    EXPECT_TRUE(same(shot.pixel(0, 0), kRed));
    EXPECT_TRUE(same(shot.pixel(479, 799), kRed));

    // The next frames start from the clear colour again, not from what the last one left.
    RefPtr<Node> empty = Node::create();
    shot.draw(*empty, kGreen);
    EXPECT_TRUE(same(shot.pixel(240, 400), kGreen)) << "a frame with nothing drawn is still cleared";
    shot.draw(*full, kGreen);
    RefPtr<Sprite> left;
    RefPtr<Node> half = sceneOf("half.png", 120, 400, left);
    ASSERT_TRUE(left);
    shot.draw(*half, kGreen);
    EXPECT_TRUE(same(shot.pixel(100, 400), kRed));
    EXPECT_TRUE(same(shot.pixel(400, 400), kGreen)) << "a picture over part of the frame leaves the clear";
}

} // namespace
