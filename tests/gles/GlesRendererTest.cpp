// The GLES renderer's own behaviour, drawn in the shared offscreen context and read back.
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/gles/AtlasPacker.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/gles/SharedGlesShot.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <functional>

using namespace engine;

namespace {

// A node that draws whatever the test asks, straight through the renderer.
class Painter : public Node {
public:
    explicit Painter(std::function<void(Renderer&)> paint) : m_paint(std::move(paint)) {}
    // The transform and colour handed down by the tree are ignored, so the callback's coordinates
    // are world units as written.
    void draw(Renderer& renderer, const AffineTransform&, Color4B) override { m_paint(renderer); }

private:
    std::function<void(Renderer&)> m_paint;
};

// Goes round the rectangle from its minimum corner: Rect(100, 100, 200, 200) gives (100,100),
// (300,100), (300,300), (100,300).
void rectangle(const Rect& r, Vec2 corners[4])
{
    corners[0] = {r.minX(), r.minY()};
    corners[1] = {r.maxX(), r.minY()};
    corners[2] = {r.maxX(), r.maxY()};
    corners[3] = {r.minX(), r.maxY()};
}

void solid(Renderer& renderer, const Rect& r, Color4B color)
{
    Vec2 corners[4];
    rectangle(r, corners);
    renderer.drawSolid(corners, color);
}

// Allows for rounding, such as 127 against 128, on each colour channel by itself. Alpha is not
// compared.
bool near(Color4B a, Color4B b, int tolerance = 3)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// World (design units, origin bottom left) to picture pixels at 480 x 800.
Color4B at(GlesScreenshot& shot, float x, float y) { return shot.pixel(int(x), int(800 - y)); }

// Skipping in SetUp() keeps the test body from running where no context can be made. The context
// is shared, so renderer state such as loaded textures carries over from test to test.
class GlesRendererTest : public render_test::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (!sharedGlesShot().isValid())
            GTEST_SKIP() << "no OpenGL ES 2 here: " << sharedGlesShot().error();
    }
    GlesScreenshot& shot() { return sharedGlesShot(); }
    bool paint(std::function<void(Renderer&)> steps)
    {
        // The reference keeps the node alive through the draw. The steps run before paint()
        // returns, so they may capture a test's locals by reference.
        RefPtr<Painter> painter(new Painter(std::move(steps)));
        return shot().draw(*painter);
    }
};

const Color4B kBlack(0, 0, 0, 255), kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255);

TEST_F(GlesRendererTest, NestedClipsIntersectAndComeBackInTurn)
{
    ASSERT_TRUE(paint([](Renderer& r) {
        // The clips span 100..300 and 200..400 on both axes, so their overlap is 200..300.
        r.pushClip(Rect(100, 100, 200, 200));
        r.pushClip(Rect(200, 200, 200, 200));
        solid(r, Rect(0, 0, 480, 800), kRed); // only the overlap: 200..300 both ways
        r.popClip();
        solid(r, Rect(0, 0, 150, 800), kGreen); // the outer clip again: 100..150 across
        r.pushClip(Rect(400, 400, 0, 10));
        solid(r, Rect(0, 0, 480, 800), kBlue); // an empty clip shows nothing
        r.popClip();
        r.popClip();
        solid(r, Rect(470, 0, 10, 10), kBlue); // no clip left
    }));
    EXPECT_TRUE(near(at(shot(), 250, 250), kRed));
    EXPECT_TRUE(near(at(shot(), 180, 250), kBlack)) << "outside the inner clip";
    // This point lies in the second rectangle alone; it would be red if a new clip replaced the
    // outer one instead of narrowing it.
    EXPECT_TRUE(near(at(shot(), 350, 250), kBlack)) << "outside the outer clip";
    EXPECT_TRUE(near(at(shot(), 120, 120), kGreen));
    EXPECT_TRUE(near(at(shot(), 50, 120), kBlack));
    EXPECT_TRUE(near(at(shot(), 400, 405), kBlack));
    EXPECT_TRUE(near(at(shot(), 475, 5), kBlue));
}

TEST_F(GlesRendererTest, ParticlesAddTheirLightAndPlainBlendingComesBack)
{
    ASSERT_TRUE(paint([](Renderer& r) {
        solid(r, Rect(0, 0, 480, 800), Color4B(100, 0, 0, 255));
        r.setBlendMode(BlendMode::Additive);
        // Additive blending scales the source by its alpha: 200 * 128 / 255 is about 100, so half
        // adds 100 of blue to the red background.
        const Color4B glow(0, 100, 0, 255), half(0, 0, 200, 128);
        std::vector<Vertex> triangles = {
            {{0, 0}, {0, 0}, glow},   {{200, 0}, {0, 0}, glow},  {{0, 200}, {0, 0}, glow},
            {{300, 0}, {0, 0}, half}, {{480, 0}, {0, 0}, half},  {{480, 200}, {0, 0}, half},
        };
        r.drawTriangles(nullptr, triangles);
        // The quad after this must mix again and not add: red falls to 100 * 127 / 255, about 50,
        // and blue comes to 128.
        r.setBlendMode(BlendMode::Alpha);
        solid(r, Rect(0, 400, 100, 100), Color4B(0, 0, 255, 128));
    }));
    EXPECT_TRUE(near(at(shot(), 20, 20), Color4B(100, 100, 0, 255)));
    EXPECT_TRUE(near(at(shot(), 470, 20), Color4B(100, 0, 100, 255))) << "scaled by its alpha";
    EXPECT_TRUE(near(at(shot(), 50, 450), Color4B(50, 0, 128, 255)));
}

TEST_F(GlesRendererTest, TintAndOpacityColourAPicture)
{
    // The left 8 columns are opaque white and the rest is transparent, so one picture tests both
    // the tint and the picture's own alpha.
    writePicture("white.png", 16, 16, Color4B(255, 255, 255, 255), 8, Color4B(255, 255, 255, 0));
    RefPtr<Sprite> sprite = Sprite::create("white.png");
    ASSERT_TRUE(sprite);
    sprite->setPosition(240, 400);
    sprite->setScale(4);
    sprite->setColor(Color3B(255, 128, 0));
    sprite->setOpacity(128);
    ASSERT_TRUE(shot().draw(*sprite));
    // Scaled by 4 the picture covers 208..272 across, and the samples at 224 and 256 sit in the
    // middle of its halves. Tint times opacity over black gives 255 * 128 / 255 = 128 and 128 *
    // 128 / 255, about 64.
    EXPECT_TRUE(near(at(shot(), 240 - 16, 400), Color4B(128, 64, 0, 255)));
    EXPECT_TRUE(near(at(shot(), 240 + 16, 400), kBlack)) << "its transparent half";
}

// Pictures from files of one page go out together, however they alternate; a drawn text has its own texture.
TEST_F(GlesRendererTest, PicturesOfOnePageShareADrawCall)
{
    writePicture("a.png", 40, 40, kRed);
    writePicture("b.png", 30, 50, kGreen);
    RefPtr<Texture> a = Texture::createFromFile(m_folder + "/a.png"), b = Texture::createFromFile(m_folder + "/b.png");
    Image pixels(8, 8);
    RefPtr<Texture> text = Texture::createWithImage(pixels);
    ASSERT_TRUE(a && b && text);
    // Alternates the two pictures and puts a solid between them, the order that would break
    // batching if each had its own texture. Only the counts matter here, not the colours.
    auto quads = [&](Renderer& r, bool withText) {
        for (int i = 0; i < 10; ++i) {
            Vec2 corners[4];
            rectangle(Rect(float(i * 45), 100, 40, 40), corners);
            Texture& t = i % 2 ? *a : *b;
            r.drawTexture(t, Rect(0, 0, float(t.getPixelsWide()), float(t.getPixelsHigh())), corners, kBlack);
            solid(r, Rect(float(i * 45), 200, 10, 10), kBlue);
            if (withText)
                r.drawTexture(*text, Rect(0, 0, 8, 8), corners, kBlack);
        }
    };
    ASSERT_TRUE(paint([&](Renderer& r) { quads(r, false); }));
    // The same frame a second time, so the counts are taken when both pictures have already been
    // drawn once.
    ASSERT_TRUE(paint([&](Renderer& r) { quads(r, false); }));
    EXPECT_EQ(shot().renderer().lastFrame().drawCalls, 1);
    EXPECT_EQ(shot().renderer().lastFrame().textureSwitches, 1);
    ASSERT_TRUE(paint([&](Renderer& r) { quads(r, true); }));
    // Each of the ten rounds now needs two calls, one for the page's picture and solid and one for
    // the text, and each call changes the texture: 10 * 2 = 20.
    EXPECT_EQ(shot().renderer().lastFrame().drawCalls, 20);
    EXPECT_EQ(shot().renderer().lastFrame().textureSwitches, 20);
}

TEST_F(GlesRendererTest, ATextureThatDiesGivesBackItsMemory)
{
    // An empty frame first, so that whatever the renderer allocates just to draw is already in the
    // baseline.
    ASSERT_TRUE(paint([](Renderer&) {}));
    const size_t before = shot().renderer().textureBytes();
    {
        RefPtr<Texture> big = Texture::createWithImage(Image(600, 700));
        ASSERT_TRUE(paint([&](Renderer& r) {
            Vec2 corners[4];
            rectangle(Rect(0, 0, 60, 70), corners);
            r.drawTexture(*big, Rect(0, 0, 600, 700), corners, kRed);
        }));
        // The growth is exactly the picture's own 600 * 700 * 4 = 1680000 bytes, with no atlas
        // page added for it.
        EXPECT_EQ(shot().renderer().textureBytes(), before + 600 * 700 * 4);
    }
    // No frame is drawn between the texture's end and this check, so the memory has to be given
    // back at once and not at the next draw.
    EXPECT_EQ(shot().renderer().textureBytes(), before);
}

// Two pixels a design unit and more: the double-resolution picture, over the same corners.
TEST_F(GlesRendererTest, LargeOutputsDrawTheSharperSet)
{
    // The two files differ in colour, so a single pixel tells which set was drawn.
    writePicture("p.png", 20, 20, kRed);
    writePicture("2x/p.png", 40, 40, kBlue);
    RefPtr<Sprite> sprite = Sprite::create("p.png");
    ASSERT_TRUE(sprite);
    sprite->setPosition(240, 400);
    {
        // Its own context, gone before any texture dies: no other renderer hears of these pictures.
        GlesScreenshot large(960, 1600);
        ASSERT_TRUE(large.draw(*sprite));
        EXPECT_FLOAT_EQ(large.renderer().pixelScale(), 2.0f);
        // At scale 2 the sprite's centre (240, 400) falls on pixel (480, 800), and its half width
        // of 10 units is 20 pixels: 18 to the right is still inside, 22 is outside.
        EXPECT_TRUE(near(large.pixel(480, 800), kBlue));
        EXPECT_TRUE(near(large.pixel(480 + 18, 800), kBlue)) << "the sprite covers its 20 units";
        EXPECT_TRUE(near(large.pixel(480 + 22, 800), kBlack));
    }
    // The same sprite object now shows the plain picture, so the choice belongs to the renderer
    // drawing it and is not stored in the sprite.
    ASSERT_TRUE(shot().draw(*sprite));
    EXPECT_TRUE(near(at(shot(), 240, 400), kRed)) << "one pixel a unit: the plain set";
}

// A host's GL view may leave any state set when it hands over a frame: each of these, left over, changes
// nothing in what the frame shows (a picture uploaded in it included).
TEST_F(GlesRendererTest, StateTheHostLeftBehindChangesNothing)
{
    ASSERT_TRUE(paint([](Renderer&) {}));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool es3 = version && std::strncmp(version, "OpenGL ES 3", 11) == 0;
    GLuint buffer = 0, vertexArray = 0;
    glGenBuffers(1, &buffer);
    struct Case {
        const char* name;
        std::function<void()> leave;
        bool needsEs3 = false;
    };
    const Case cases[] = {
        {"clean", [] {}},
        {"reverse subtract", [] { glBlendEquation(GL_FUNC_REVERSE_SUBTRACT); }},
        {"blend off, zero factors", [] { glDisable(GL_BLEND); glBlendFunc(GL_ZERO, GL_ZERO); }},
        {"depth test that passes nothing", [] { glEnable(GL_DEPTH_TEST); glDepthFunc(GL_NEVER); }},
        {"both faces culled", [] { glEnable(GL_CULL_FACE); glCullFace(GL_FRONT_AND_BACK); }},
        {"stencil test that passes nothing", [] { glEnable(GL_STENCIL_TEST); glStencilFunc(GL_NEVER, 0, 0xff); }},
        {"scissor and viewport of a pixel", [] { glEnable(GL_SCISSOR_TEST); glScissor(0, 0, 1, 1); glViewport(0, 0, 1, 1); }},
        {"colour writes off", [] { glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE); }},
        {"alpha to coverage", [] { glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE); glEnable(GL_SAMPLE_COVERAGE); glSampleCoverage(0, GL_FALSE); }},
        {"another program, unit and buffer", [&] { glUseProgram(0); glActiveTexture(GL_TEXTURE3); glBindBuffer(GL_ARRAY_BUFFER, buffer); }},
        {"unpack alignment 8", [] { glPixelStorei(GL_UNPACK_ALIGNMENT, 8); }},
        {"rasterizer discard", [] { glEnable(GL_RASTERIZER_DISCARD); }, true},
        {"a vertex array bound", [&] { glGenVertexArrays(1, &vertexArray); glBindVertexArray(vertexArray); }, true},
        {"unpack buffer and row length", [&] {
             glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer);
             glBufferData(GL_PIXEL_UNPACK_BUFFER, 64, nullptr, GL_STATIC_DRAW);
             glPixelStorei(GL_UNPACK_ROW_LENGTH, 3);
         }, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        if (c.needsEs3 && !es3)
            continue;
        // A picture never drawn before, so that its upload happens under the leftovers too.
        const std::string name = "leftover" + std::to_string(index++) + ".png";
        writePicture(name, 20, 20, kGreen);
        RefPtr<Texture> picture = Texture::createFromFile(m_folder + "/" + name);
        ASSERT_TRUE(picture);
        c.leave();
        ASSERT_TRUE(paint([&](Renderer& r) {
            solid(r, Rect(0, 0, 480, 800), kRed);
            solid(r, Rect(0, 400, 100, 100), Color4B(0, 0, 255, 128));
            Vec2 corners[4];
            rectangle(Rect(200, 200, 40, 40), corners);
            r.drawTexture(*picture, Rect(0, 0, 20, 20), corners, Color4B(255, 255, 255, 255));
        })) << c.name;
        EXPECT_TRUE(near(at(shot(), 400, 100), kRed)) << c.name;
        EXPECT_TRUE(near(at(shot(), 50, 450), Color4B(127, 0, 128, 255))) << c.name;
        EXPECT_TRUE(near(at(shot(), 220, 220), kGreen)) << c.name;
    }
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    if (vertexArray)
        glDeleteVertexArrays(1, &vertexArray);
}

TEST(AtlasPackerTest, PiecesKeepTheirGuttersApartAndAFullPageRefuses)
{
    // A page 64 on a side with a gutter of 2 around each piece, so the largest piece is 60 wide: 2
    // + 60 + 2 = 64.
    AtlasPacker packer(64, 2);
    struct Placed {
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    const int sizes[][2] = {{10, 10}, {20, 8}, {6, 12}, {30, 30}, {9, 9}, {12, 5}, {60, 10}, {61, 2}};
    for (const auto& size : sizes) {
        AtlasPacker::Spot spot;
        if (!packer.place(size[0], size[1], spot))
            continue;
        EXPECT_GE(spot.x, 2);
        EXPECT_GE(spot.y, 2);
        EXPECT_LE(spot.x + size[0] + 2, 64);
        EXPECT_LE(spot.y + size[1] + 2, 64);
        for (const Placed& p : placed) {
            // Each piece brings its own gutter, so neighbours stand at least 2 + 2 = 4 apart.
            // Being apart on one axis is enough.
            const bool apart = spot.x + size[0] + 4 <= p.x || p.x + p.w + 4 <= spot.x ||
                               spot.y + size[1] + 4 <= p.y || p.y + p.h + 4 <= spot.y;
            EXPECT_TRUE(apart) << size[0] << "x" << size[1];
        }
        placed.push_back({spot.x, spot.y, size[0], size[1]});
    }
    // The 61-wide piece can never fit, so at most seven of the eight are placed; six leaves the
    // packer room to refuse one more.
    EXPECT_GE(placed.size(), 6u);
    AtlasPacker::Spot spot;
    EXPECT_FALSE(packer.place(61, 1, spot)) << "wider than the page with its gutters";
    EXPECT_FALSE(packer.place(0, 5, spot));
    // Fills the page until a refusal; the loop ends only because the space runs out, and the same
    // size must then be refused again.
    while (packer.place(20, 20, spot)) {
    }
    EXPECT_FALSE(packer.place(20, 20, spot));
    packer.clear();
    // A 60 x 60 piece needs the whole page, so it fits only if clear() forgot everything placed
    // before.
    EXPECT_TRUE(packer.place(60, 60, spot));
}

} // namespace
