// The dealt Classic table in a software-rendered window (SDL's dummy video driver) at the design's size and at
// the landscape sizes a desktop has, where the table lays out across the window: one whole frame, a frame of
// dragging a card (only what changed is drawn), and an idle clock tick. ns_per_px: the frame's time over the
// window's pixels; card_px: a card's width on the screen; columns_share: the ten columns' span over the width.
#include "bench/BenchTable.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

enum class Frame { Whole, Drag, Tick };

void runTable(benchmark::State& state, Frame frame)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const int width = int(state.range(0)), height = int(state.range(1));
    SpiderGameScene* table = openBenchTable(eGameKind_Classic);
    table->m_tGameLv = 3;
    table->resetGameInfo();
    auto& director = engine::Director::getInstance();
    for (int i = 0; i < 300; ++i)
        director.stepFrame(1.0f / 60);
    {
        engine::SdlWindow window;
        window.setRendererKind(engine::RendererChoice::Kind::Software);
        if (!window.open("bench", width, height)) {
            state.SkipWithError("no window");
            closeBenchTable();
            return;
        }
        window.renderer()->setPartialAllowed(frame != Frame::Whole);
        // The window tells the table its size; the table lays out for it at the end of the next frame, and the
        // resampled pictures are made once the size has settled.
        for (int i = 0; i < 3; ++i) {
            engine::Node::setRedrawNeeded(true);
            window.runOnce(0);
            director.stepFrame(1.0f / 60);
        }
        const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        while (std::chrono::steady_clock::now() < settle) {
            engine::Node::setRedrawNeeded(true);
            window.runOnce(0);
        }
        const CardInfo* top = table->m_CPosInfo->m_CFieldCell[0]->lastCardInfo();
        engine::Sprite* card = table->imgFor(top->m_nIdxNumber)->m_CCardImg.get();
        const engine::Vec2 home = card->getPosition();
        const float scale = window.renderer()->getPixelScale();
        state.counters["card_px"] = card->getBoundingBox().size.width * scale;
        const engine::Rect first = table->imgFor(table->m_CPosInfo->m_CFieldCell[0]->getCardInfo(0)->m_nIdxNumber)
                                       ->m_CCardImg->getBoundingBox();
        const engine::Rect last = table->imgFor(table->m_CPosInfo->m_CFieldCell[9]->getCardInfo(0)->m_nIdxNumber)
                                      ->m_CCardImg->getBoundingBox();
        state.counters["columns_share"] = (last.maxX() - first.minX()) * scale / float(width);
        auto tick = engine::Label::createWithSystemFont("00", "Helvetica", 16);
        tick->setPosition(240, 780);
        if (frame == Frame::Tick)
            director.getRunningScene()->addChild(tick);
        int step = 0;
        for (auto _ : state) {
            ++step;
            switch (frame) {
            case Frame::Whole:
                engine::Node::setRedrawNeeded(true);
                break;
            case Frame::Drag:
                card->setPosition(home + engine::Vec2(float(step % 40) * 3, -float(step % 40) * 5));
                break;
            case Frame::Tick:
                tick->setString(std::to_string(10 + step % 50));
                break;
            }
            window.runOnce(0);
        }
        // Pixels (in billions) each frame, as an inverted rate: seconds a billion pixels, ns a pixel.
        state.counters["ns_per_px"] =
            benchmark::Counter(double(width) * height / 1e9,
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        card->setPosition(home);
        tick->removeFromParent();
    }
    closeBenchTable();
}

void BM_WideTableWholeFrame(benchmark::State& state) { runTable(state, Frame::Whole); }
void BM_WideTableDragFrame(benchmark::State& state) { runTable(state, Frame::Drag); }
void BM_WideTableClockTick(benchmark::State& state) { runTable(state, Frame::Tick); }

void sizes(benchmark::internal::Benchmark* b)
{
    for (auto [w, h] : {std::pair{480, 800}, std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{2560, 1440}})
        b->Args({w, h});
    b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_WideTableWholeFrame)->Apply(sizes);
BENCHMARK(BM_WideTableDragFrame)->Apply(sizes);
BENCHMARK(BM_WideTableClockTick)->Apply(sizes);

} // namespace
