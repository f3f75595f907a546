// How long an effect takes from its button to the first block of sound that holds it, with the effects device
// closed (the usual case on a quiet screen: it opens first) and already open, while music plays on its own
// device. SDL's dummy driver paces blocks as a sound card would, so the figure is the mixer's own delay.
#include "engine/FileUtils.h"
#include "engine/sdl/SdlAudioBackend.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

void effectDelay(benchmark::State& state, bool deviceOpen)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::FileUtils::getInstance().setSearchPaths({SPIDER_ASSETS_DIR});
    const std::string effect = engine::FileUtils::getInstance().fullPathForFilename("sound/03.ogg");
    const std::string music = engine::FileUtils::getInstance().fullPathForFilename("sound/01.ogg");
    engine::SdlAudioBackend backend;
    backend.playMusic(music, true);
    double worst = 0;
    for (auto _ : state) {
        if (deviceOpen)
            backend.open();
        else
            backend.idle(0);
        const uint64_t heard = backend.effects().blocksHeard();
        const auto start = std::chrono::steady_clock::now();
        backend.playEffect(effect);
        while (backend.effects().blocksHeard() == heard)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
        backend.stopEffects();
    }
    state.counters["worst_ms"] = worst * 1000;
}

void BM_EffectDelayDeviceClosed(benchmark::State& state) { effectDelay(state, false); }
void BM_EffectDelayDeviceOpen(benchmark::State& state) { effectDelay(state, true); }
BENCHMARK(BM_EffectDelayDeviceClosed)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectDelayDeviceOpen)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
