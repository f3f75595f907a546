// What a host message and an outgoing call cost on the game thread.
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "host/HostString.h"
#include "host/hNetworkMessage.h"
#include "host/recording/RecordingHost.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// Logging is turned off and the writable path moved to a temporary folder before the bridge is
// first asked for, so its setup already runs under both settings.
hNetworkMessage* quietBridge()
{
    engine::Log::setQuiet(true);
    static const std::string dir = (std::filesystem::temp_directory_path() / "spider-bench-host").string();
    engine::FileUtils::getInstance().setWritablePath(dir);
    return hNetworkMessage::SharedInstance();
}

void BM_ScoreMessageQueued(benchmark::State& state)
{
    hNetworkMessage* bridge = quietBridge();
    const signed char message[2] = {'p', 4};
    for (auto _ : state) {
        bridge->RiceiveGooglePlayMsg(message, 2);
        // Keeps the queue short however many iterations run; the clearing is spread over about ten
        // messages.
        if (bridge->m_aMessageStack.size() >= 10)
            bridge->clearMessages();
    }
}
BENCHMARK(BM_ScoreMessageQueued);

void BM_NumberedCallRecorded(benchmark::State& state)
{
    hNetworkMessage* bridge = quietBridge();
    auto& recorder = host::RecordingHost::shared();
    for (auto _ : state) {
        bridge->JniMessage(kHostPopupClosed, 0);
        // Bounds the recorder's memory, at the price of one clearing per thousand or so calls.
        if (recorder.calls().size() >= 1000)
            recorder.clearCalls();
    }
}
BENCHMARK(BM_NumberedCallRecorded);

void BM_LongToastCut(benchmark::State& state)
{
    // 120 one-byte letters and five two-byte ones make 130 bytes, so a cut within the last ten can
    // fall inside a character.
    const std::string text = std::string(120, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    for (auto _ : state)
        benchmark::DoNotOptimize(host::fitHostString(text, host::kTextCapacity));
}
BENCHMARK(BM_LongToastCut);

} // namespace
