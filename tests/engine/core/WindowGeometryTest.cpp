#include "engine/WindowGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Centres of the pause, hint and undo buttons of a Classic table, in design units.
const Vec2 kButtons[] = {{458.4f, 698}, {24, 25}, {456, 25}};

TEST(WindowGeometry, TheDesignSpaceIsCentredAtItsShapeAndButtonsRoundTrip)
{
    const WindowGeometry geometry;
    const WindowRect screen{0, 0, 1280, 720};
    const WindowRect fitted = geometry.fittedWindow(screen);
    struct Case {
        int width, height;
        WindowRect viewport;
    };
    const Case cases[] = {
        {480, 800, {0, 0, 480, 800}},
        {1000, 400, {380, 0, 240, 400}},  // bars left and right
        {250, 860, {0, 221, 250, 417}},   // bars above and below
        {fitted.width, fitted.height, {0, 0, fitted.width, fitted.height}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const WindowRect v = geometry.viewport(c.width, c.height);
        EXPECT_EQ(v, c.viewport);
        EXPECT_NEAR(float(v.width) / float(v.height), 480.0f / 800.0f, 0.003f);
        for (Vec2 button : kButtons) {
            const Vec2 pixel = geometry.designToWindow(button, c.width, c.height);
            EXPECT_GE(pixel.x, float(v.x));
            EXPECT_LE(pixel.x, float(v.x + v.width));
            EXPECT_GE(pixel.y, float(v.y));
            EXPECT_LE(pixel.y, float(v.y + v.height));
            // The whole pixel a click lands on maps back within one pixel's worth of design units.
            const Vec2 back = geometry.windowToDesign(std::floor(pixel.x), std::floor(pixel.y), c.width, c.height);
            const float pixelInDesign = 1.0f / geometry.scale(c.width, c.height);
            EXPECT_NEAR(back.x, button.x, pixelInDesign + 1e-3f);
            EXPECT_NEAR(back.y, button.y, pixelInDesign + 1e-3f);
        }
    }
    // The window opened on a 1280 x 720 screen: whole on it, title bar included, at the design's shape.
    EXPECT_GE(fitted.y - 32, 0);
    EXPECT_LE(fitted.y + fitted.height, 720);
    EXPECT_GE(fitted.x, 0);
    EXPECT_LE(fitted.x + fitted.width, 1280);
    EXPECT_GT(fitted.height, 560);
    EXPECT_NEAR(float(fitted.width) / float(fitted.height), 0.6f, 0.003f);
    // The bars are not the design space.
    EXPECT_FALSE(geometry.insideDesign(geometry.windowToDesign(10, 200, 1000, 400)));
    EXPECT_TRUE(geometry.insideDesign(geometry.windowToDesign(500, 200, 1000, 400)));
}

TEST(WindowGeometry, ARememberedWindowIsUsedOnlyWhereItStillFits)
{
    const std::vector<WindowRect> screens = {{0, 0, 1280, 720}, {1280, 0, 1920, 1080}};
    struct Case {
        WindowRect window;
        bool fits;
    };
    const Case cases[] = {
        {{100, 50, 379, 632}, true},
        {{1500, 100, 600, 1000}, true},   // on the second screen
        {{3400, 100, 400, 600}, false},   // the screen it was on is gone
        {{100, 50, 500, 900}, false},     // taller than the screen it is on
        {{100, 50, 200, 300}, false},     // below the minimum
        {{1100, 50, 379, 632}, true},     // straddles the seam, mostly on the first screen
        {{1200, 50, 379, 632}, true},     // straddles the seam, mostly on the second
        {{100, 500, 379, 632}, false},    // mostly off the bottom of every screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowGeometry::fitsOnScreens(c.window, screens), c.fits) << c.window.x << "," << c.window.y;
    // Even a tiny screen opens a usable window.
    const WindowRect tiny = WindowGeometry().fittedWindow({0, 0, 300, 300});
    EXPECT_EQ(tiny.width, WindowGeometry::kMinimumWidth);
    EXPECT_EQ(tiny.height, WindowGeometry::kMinimumHeight);
}

} // namespace
