// A match's share of a frame (the message pump with a score arriving and the gauge walking to it, and an idle
// pump), and the round trip of a score between two programs on loopback.
#include "bench/BenchTable.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Scene.h"
#include "engine/SharedRandom.h"
#include "host/desktop/RaceLink.h"
#include "host/hNetworkMessage.h"
#include "records/hGameControl.h"
#include "table/SpiderGameScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;

SpiderGameScene* openMatch()
{
    SpiderGameScene* table = openBenchTable(eGameKind_Multi);
    hNetworkMessage::SharedInstance()->clearMessages();
    const signed char start[2] = {'s', 0};
    hNetworkMessage::SharedInstance()->RiceiveGooglePlayMsg(start, 2);
    for (int i = 0; i < 600 && table->m_tGameOrder != eGameOrder_Play; ++i)
        engine::Director::getInstance().stepFrame(kFrame);
    return table;
}

void closeTable() { closeBenchTable(); }

// One frame with a score message: the pump takes it and the opponent's gauge starts walking to it. The
// scores alternate between 3 and 5 so the gauge always has somewhere to go (never 8: that ends the match).
void BM_MatchFrameWithScore(benchmark::State& state)
{
    SpiderGameScene* table = openMatch();
    auto& director = engine::Director::getInstance();
    hNetworkMessage* bridge = hNetworkMessage::SharedInstance();
    int i = 0;
    for (auto _ : state) {
        const signed char score[2] = {'p', static_cast<signed char>(i++ % 2 ? 3 : 5)};
        bridge->RiceiveGooglePlayMsg(score, 2);
        table->m_nPlayTime = 300; // the match never runs out of time here
        director.stepFrame(kFrame);
    }
    benchmark::DoNotOptimize(table->m_nMultiEnemyPnt);
    closeTable();
}
BENCHMARK(BM_MatchFrameWithScore)->Unit(benchmark::kMicrosecond);

// One frame of play with nothing queued.
void BM_MatchFrameIdle(benchmark::State& state)
{
    SpiderGameScene* table = openMatch();
    auto& director = engine::Director::getInstance();
    for (auto _ : state) {
        table->m_nPlayTime = 300;
        director.stepFrame(kFrame);
    }
    closeTable();
}
BENCHMARK(BM_MatchFrameIdle)->Unit(benchmark::kMicrosecond);

// A score sent to a rival in another process, which sends it straight back: median and 99th percentile.
void BM_ScoreRoundTripLoopback(benchmark::State& state)
{
    engine::Log::setQuiet(true);
    const uint16_t port = static_cast<uint16_t>(40000 + ::getpid() % 20000);
    const pid_t child = ::fork();
    if (child == 0) {
        host::RaceLink* echo = nullptr;
        host::RaceLink link(host::RaceLink::Events{
            {}, [&echo](const host::RaceMessage& m) { echo->send(m); }, [] { std::_Exit(0); }});
        echo = &link;
        link.setMessageRate(1e9, 1e9); // the link's own latency, not a race's message budget
        if (!link.listen(port))
            std::_Exit(1);
        for (;;) {
            link.poll();
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    bool connected = false;
    int replies = 0;
    host::RaceLink link(host::RaceLink::Events{[&] { connected = true; }, [&](const host::RaceMessage&) { ++replies; },
                                               {}});
    link.setMessageRate(1e9, 1e9);
    link.join("127.0.0.1", port);
    for (int i = 0; i < 5000 && !connected; ++i) {
        link.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!connected) {
        state.SkipWithError("the rival process did not answer");
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return;
    }
    std::vector<double> micros;
    int runs = 0;
    for (auto _ : state) {
        const int before = replies;
        const auto start = std::chrono::steady_clock::now();
        link.send(host::RaceMessage::score(runs++ % 9));
        while (replies == before)
            link.poll();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    link.shutdown();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}
BENCHMARK(BM_ScoreRoundTripLoopback)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace
