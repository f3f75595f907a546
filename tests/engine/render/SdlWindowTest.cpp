/*
 * Exercises the SDL window against real SDL calls: converting window pixels to design units,
 * turning queued events into touches and keys, redrawing part of a frame, and sleeping until work
 * is due. Except for the pure conversion checks, a test resets the shared Director, opens a 240 x
 * 400 window, runs a scene and then steps the loop with runOnce, whose argument limits the wait in
 * seconds. The window is half the 480 x 800 design in each direction, so one window pixel is two
 * design units. Expected positions and overlaps below follow from that ratio.
 */
#include "engine/Director.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/GameLoopInbox.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/Touch.h"
#include "engine/sdl/FontconfigLookup.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/actions/MoveBy.h"

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

using namespace engine;

namespace {

TEST(SdlWindow, WindowPixelsMapOntoTheWholeDesignSpace)
{
    struct Case {
        int x, y, w, h;
        Vec2 design;
    };
    // Design y grows upwards while window y grows downwards, so x becomes x * 480 / w and y
    // becomes 800 - y * 800 / h. For (240, 400) in 960 x 1600 that is 120 and 800 - 200 = 600. A
    // window of zero size gives the origin.
    const Case cases[] = {
        {0, 0, 480, 800, {0, 800}},
        {480, 800, 480, 800, {480, 0}},
        {240, 400, 960, 1600, {120, 600}},
        {300, 300, 600, 600, {240, 400}}, // square window: stretched, not letterboxed
        {10, 10, 0, 0, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlWindow::windowToDesign(c.x, c.y, c.w, c.h), c.design) << c.x << "," << c.y;
    EXPECT_EQ(SdlWindow::keyCodeFor(SDLK_ESCAPE), KEY_BACK);
    EXPECT_EQ(SdlWindow::keyCodeFor(SDLK_BACKSPACE), KEY_BACK);
    EXPECT_EQ(SdlWindow::keyCodeFor(SDLK_AC_BACK), KEY_BACK);
    EXPECT_NE(SdlWindow::keyCodeFor(SDLK_a), KEY_BACK);
}

TEST(SdlWindow, MouseBecomesTouchesAndEscTheBackKey)
{
    Director& director = Director::getInstance();
    director.reset();
    SdlWindow window;
    ASSERT_TRUE(window.open("test", 240, 400)) << SDL_GetError();
    director.runWithScene(Scene::create());

    std::vector<std::pair<char, Vec2>> touches;
    auto touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch* t, Event*) {
        touches.push_back({'b', t->getLocation()});
        return true;
    };
    touch->onTouchMoved = [&](Touch* t, Event*) { touches.push_back({'m', t->getLocation()}); };
    touch->onTouchEnded = [&](Touch* t, Event*) { touches.push_back({'e', t->getLocation()}); };
    director.getEventDispatcher().addListenerWithFixedPriority(touch, 1);
    std::vector<int> keys;
    auto keyboard = EventListenerKeyboard::create();
    keyboard->onKeyReleased = [&](int code, Event*) { keys.push_back(code); };
    director.getEventDispatcher().addListenerWithFixedPriority(keyboard, 1);

    // SDL copies the event into its queue, so the locals can be reused. A result of 1 means
    // queued; 0 would mean filtered out.
    auto push = [](SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); };
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 120;
    down.button.y = 200;
    push(down);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 0;
    motion.motion.y = 400;
    push(motion);
    // Copying the press keeps the left button set for the release; only the type and position
    // change.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.x = 240;
    up.button.y = 0;
    push(up);
    SDL_Event key{};
    key.type = SDL_KEYUP;
    key.key.keysym.sym = SDLK_ESCAPE;
    push(key);

    // The key is queued last, so its arrival shows that the mouse events before it were handled
    // too. Twenty waits of 0.05 s bound the loop to about a second if it never comes.
    for (int i = 0; i < 20 && keys.empty(); ++i)
        window.runOnce(0.05);
    // Stops the test here on a wrong count, as the lines below index three entries.
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0], std::make_pair('b', Vec2(240, 400)));
    EXPECT_EQ(touches[1], std::make_pair('m', Vec2(0, 0)));
    EXPECT_EQ(touches[2], std::make_pair('e', Vec2(480, 800)));
    EXPECT_EQ(keys, std::vector<int>{KEY_BACK});

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    window.run(); // returns once the quit event is handled
    director.reset();
}

} // namespace

namespace {

// Returns a copy, because the next frame draws over the window's surface. The result is empty when
// SDL has no surface to give.
std::vector<unsigned char> windowPixels(SdlWindow& window)
{
    // The surface belongs to the window: it must not be freed, and it is fetched anew each time
    // because a resize invalidates it.
    SDL_Surface* surface = SDL_GetWindowSurface(window.sdlWindow());
    if (!surface)
        return {};
    // The pitch is the length of a row in bytes and may include padding, so it is used instead of
    // the width.
    std::vector<unsigned char> pixels(size_t(surface->pitch) * size_t(surface->h));
    std::memcpy(pixels.data(), surface->pixels, pixels.size());
    return pixels;
}

TEST(SdlWindow, AFrameDrawnInPartLooksLikeAWholeRedraw)
{
    FontconfigLookup::install();
    Director& director = Director::getInstance();
    director.reset();
    SdlWindow window;
    ASSERT_TRUE(window.open("test", 240, 400)) << SDL_GetError();
    SdlRenderer* renderer = window.renderer();
    ASSERT_NE(renderer, nullptr);
    if (!renderer->canDrawPartially())
        GTEST_SKIP() << "not drawn by the software renderer";
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(20, 90, 40, 255)));
    auto box = LayerColor::create(Color4B(200, 30, 30, 255), 100, 60);
    box->setPosition(300, 500);
    scene->addChild(box);
    // A popup's frame: a picture of a few pixels stretched far, over a box that moves just under its edge.
    auto under = LayerColor::create(Color4B(240, 200, 40, 255), 40, 40);
    // Spans y 290 to 330, so its lowest 10 units lie beneath the frame, whose top edge is at 300.
    // The last change lowers it by 4 units, two window pixels.
    under->setPosition(40, 290);
    scene->addChild(under);
    Image rows(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = rows.row(y) + x * 4;
            // Red steps by row (0 to 180) and blue by column (200 down to 80), so neighbouring
            // pixels differ and a stretch sampled from a shifted origin would show.
            p[0] = uint8_t(60 * y), p[1] = 120, p[2] = uint8_t(200 - 40 * x), p[3] = 255;
        }
    auto frame = Sprite::createWithTexture(Texture::createWithImage(std::move(rows)));
    // Anchored at its lower left corner, the frame covers x 20 to 220 and y 100 to 300.
    frame->setAnchorPoint(Vec2(0, 0));
    frame->setPosition(20, 100);
    frame->setScale(50); // 200 x 200
    scene->addChild(frame);
    auto clock = Label::createWithSystemFont("00:59", "Helvetica", 24);
    clock->setPosition(60, 700);
    scene->addChild(clock);
    director.runWithScene(scene);
    // A partial draw builds on the frame before it, so the scene is drawn a few times first.
    for (int i = 0; i < 3; ++i)
        window.runOnce(0);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up: none is undone, and each starts from the whole redraw that ended the
    // previous round.
    const Change changes[] = {
        {"label text", [&] { clock->setString("01:00"); }},
        {"label moved", [&] { clock->setPosition(80, 650); }},
        {"box recoloured", [&] { box->setColor(Color3B(30, 30, 200)); }},
        {"box moved under a stretched picture's edge", [&] { under->setPosition(40, 286); }},
    };
    for (const Change& change : changes) {
        change.apply();
        window.runOnce(0);
        EXPECT_TRUE(renderer->drewPartially()) << change.what;
        const std::vector<unsigned char> partial = windowPixels(window);
        // Without a remembered frame the renderer has to draw everything. The scene itself has not
        // changed since the partial draw, so the redraw also has to be asked for.
        renderer->forgetLastFrame();
        Node::setRedrawNeeded(true);
        window.runOnce(0);
        EXPECT_FALSE(renderer->drewPartially()) << change.what;
        // Two empty copies would compare equal and let the test pass without looking at a pixel.
        ASSERT_FALSE(partial.empty());
        EXPECT_TRUE(partial == windowPixels(window)) << change.what;
    }
}

} // namespace

namespace {

// The loop sleeps until its next work and wakes for it on time: a timer, the clock's second, an animation, a
// call from another thread. Each wait is capped at 2 s, so a sleep that overshoots shows as lateness here
// rather than as an hour-long hang; the bounds are loose, for a busy machine.
TEST(SdlWindow, TheLoopWakesOnTimeForItsNextWork)
{
    using Clock = std::chrono::steady_clock;
    Director& director = Director::getInstance();
    director.reset();
    SdlWindow window;
    ASSERT_TRUE(window.open("test", 240, 400)) << SDL_GetError();
    auto scene = Scene::create();
    director.runWithScene(scene);
    for (int i = 0; i < 5; ++i)
        window.runOnce(0.02); // the window shows and settles
    constexpr double kLate = 0.15, kCap = 2.0;
    auto secondsSince = [](Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    // Runs the loop until done() holds (or the cap passes): the seconds it took, the wakes in *wakes.
    auto runUntil = [&](const std::function<bool()>& done, int* wakes = nullptr) {
        const auto start = Clock::now();
        int count = 0;
        // The cap is checked between passes, so a pass begun just before 2 s can stretch the total
        // to nearly 4 s.
        while (!done() && secondsSince(start) < kCap) {
            window.runOnce(kCap);
            ++count;
        }
        if (wakes)
            *wakes = count;
        return secondsSince(start);
    };

    bool fired = false;
    director.getScheduler().scheduleOnce(nullptr, "once", [&](float) { fired = true; }, 0.3f);
    double took = runUntil([&] { return fired; });
    // The lower bound catches a timer that fires without waiting, with 20 ms allowed for rounding.
    EXPECT_GE(took, 0.28);
    EXPECT_LT(took, 0.3 + kLate) << "a one-shot timer";

    // A clock's second: four ticks in four quarters, each on its own wake, none lost to an early one.
    int ticks = 0, wakes = 0;
    director.getScheduler().schedule(nullptr, "clock", [&](float) { ++ticks; }, 0.25f);
    // Tests for exactly four: a pass that took the count from three to five would miss it and run
    // into the cap.
    took = runUntil([&] { return ticks == 4; }, &wakes);
    // Left scheduled, this timer would keep waking the loop and spoil the wake count of the last
    // check.
    director.getScheduler().unschedule(nullptr, "clock");
    EXPECT_LT(took, 1.0 + kLate) << "an interval timer";
    // Four wakes are needed and two are spare; a loop that polled would far exceed this.
    EXPECT_LE(wakes, 6);

    auto node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(0.3f, Vec2(100, 0)));
    took = runUntil([&] { return node->getNumberOfRunningActions() == 0; });
    EXPECT_LT(took, 0.3 + kLate) << "an animation";

    // Nothing to do: the loop sleeps through, and only another thread's call wakes it, at once.
    bool called = false;
    // The flag is a plain bool, so the posted call must run on the loop's thread; this thread only
    // sleeps and posts.
    std::thread host([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        GameLoopInbox::getInstance().post([&] { called = true; });
    });
    took = runUntil([&] { return called; }, &wakes);
    // A thread still joinable when destroyed ends the program, and its call refers to a local of
    // this test.
    host.join();
    // Slightly under 1.2 s, since the other thread may start its sleep before the measurement
    // begins.
    EXPECT_GE(took, 1.18);
    EXPECT_LT(took, 1.2 + kLate) << "a call from another thread";
    // The 1.2 s wait is shorter than the 2 s cap, so the cap adds no wake: one is for the call,
    // one is spare.
    EXPECT_LE(wakes, 2) << "woken while there was nothing to do";
    director.reset();
}

} // namespace
