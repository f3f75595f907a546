// One busy frame: 104 card sprites each moving and turning (the deal), updated, and drawn in software.
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/headless/NullRenderer.h"
#include "engine/headless/Screenshot.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// dealScene() lays these out ten to a row, so 104 cards give ten full rows and a last one of four.
constexpr int kCards = 104;

// All sprites share one plain card texture. Each goes out in 0.2 s and back in 0.2 s, a round of
// about 24 steps of 1/60 s, and repeats without end, so there is work in every frame however many
// iterations the benchmark takes.
RefPtr<Scene> dealScene()
{
    Image face(62, 84);
    for (size_t i = 0; i < size_t(62 * 84); ++i) {
        // Four bytes to a pixel: three of light grey, then full opacity.
        uint8_t* p = face.pixels() + i * 4;
        p[0] = p[1] = p[2] = 230;
        p[3] = 255;
    }
    RefPtr<Texture> card = Texture::createWithImage(std::move(face));
    auto scene = Scene::create();
    for (int i = 0; i < kCards; ++i) {
        auto sprite = Sprite::createWithTexture(card);
        // Column i % 10 and row i / 10 in whole numbers: card 57 goes to x = 30 + 7 * 46 = 352 and
        // y = 700 - 5 * 20 = 600.
        Vec2 stock(440, 60), place(30 + float(i % 10) * 46, 700 - float(i / 10) * 20);
        sprite->setPosition(stock);
        // Move to its column while turning over (scale x to 0 and back), then return: the deal, forever.
        auto turn = Sequence::create({ScaleTo::create(0.1f, 0, 1), ScaleTo::create(0.1f, 1, 1)});
        // The two scalings of 0.1 s fill the 0.2 s of the move, so a card is back at full width
        // just as it lands.
        auto there = Spawn::create({MoveTo::create(0.2f, place), turn});
        auto back = MoveTo::create(0.2f, stock);
        sprite->runAction(RepeatForever::create(Sequence::create({there, back})));
        // The z order i draws a later card of a column over the earlier ones.
        scene->addChild(sprite, i);
    }
    return scene;
}

// Steps the scene without drawing it: the base to subtract from the drawing benchmarks below to
// see what drawing adds.
void BM_FrameUpdate(benchmark::State& state)
{
    Director& director = Director::getInstance();
    director.reset();
    director.runWithScene(dealScene());
    // A step ahead of the loop keeps the scene's first frame out of the timing.
    director.stepFrame(1.0f / 60);
    for (auto _ : state)
        director.stepFrame(1.0f / 60);
    director.reset();
}
BENCHMARK(BM_FrameUpdate);

void BM_FrameUpdateAndHeadlessDraw(benchmark::State& state)
{
    Director& director = Director::getInstance();
    director.reset();
    director.runWithScene(dealScene());
    director.stepFrame(1.0f / 60);
    NullRenderer renderer;
    for (auto _ : state) {
        director.stepFrame(1.0f / 60);
        director.drawScene(renderer);
    }
    director.reset();
}
BENCHMARK(BM_FrameUpdateAndHeadlessDraw);

void BM_FrameUpdateAndSoftwareDraw(benchmark::State& state)
{
    Director& director = Director::getInstance();
    director.reset();
    director.runWithScene(dealScene());
    director.stepFrame(1.0f / 60);
    Screenshot shot;
    for (auto _ : state) {
        director.stepFrame(1.0f / 60);
        shot.draw(*director.getRunningScene());
    }
    director.reset();
}
BENCHMARK(BM_FrameUpdateAndSoftwareDraw)->Unit(benchmark::kMicrosecond);

// The window's renderer as the machine chooses it (SDL's software renderer under Xvfb), and forced onto the
// GPU path (OpenGL; a software rasterizer under Xvfb); skipped when no window can be opened.
void frameUpdateAndWindowDraw(benchmark::State& state, RendererChoice::Kind kind)
{
    // Declared before the scene is made, so it is destroyed last: director.reset() at the end
    // drops the running scene while the window's renderer still exists.
    SdlWindow window;
    window.setRendererKind(kind);
    if (!window.open("bench", 480, 800)) {
        state.SkipWithError("no window");
        return;
    }
    // Puts the reason for the renderer choice beside the figure, since Auto may choose differently
    // on another machine.
    state.SetLabel(RendererChoice::lastReason());
    Director& director = Director::getInstance();
    director.reset();
    director.runWithScene(dealScene());
    director.stepFrame(1.0f / 60);
    for (auto _ : state) {
        director.stepFrame(1.0f / 60);
        window.renderer()->beginFrame();
        director.drawScene(*window.renderer());
        window.renderer()->present();
    }
    director.reset();
}

void BM_FrameUpdateAndWindowDraw(benchmark::State& state) { frameUpdateAndWindowDraw(state, RendererChoice::Kind::Auto); }
BENCHMARK(BM_FrameUpdateAndWindowDraw)->Unit(benchmark::kMicrosecond);

void BM_FrameUpdateAndWindowDrawGpu(benchmark::State& state) { frameUpdateAndWindowDraw(state, RendererChoice::Kind::Gpu); }
BENCHMARK(BM_FrameUpdateAndWindowDrawGpu)->Unit(benchmark::kMicrosecond);

} // namespace
