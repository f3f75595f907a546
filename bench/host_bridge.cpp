// What a host message and an outgoing call cost on the game thread.
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "host/HostString.h"
#include "host/MatchTable.h"
#include "host/hNetworkMessage.h"
#include "host/recording/RecordingHost.h"
#include "records/hGameControl.h"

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

// Scores count only in a match in play.
struct MatchInPlay : MatchTable {
    int currentGameOrder() const override { return 5; }
    void setGameOnStop() override {}
};

void BM_ScoreMessageQueued(benchmark::State& state)
{
    hNetworkMessage* bridge = quietBridge();
    MatchInPlay match;
    bridge->setMatchTable(&match);
    hGameControl::shareInstance()->m_tNowPlayGameKind = eGameKind_Multi;
    const signed char message[2] = {'p', 4};
    for (auto _ : state) {
        bridge->RiceiveGooglePlayMsg(message, 2);
        if (bridge->m_aMessageStack.size() >= 10)
            bridge->clearMessages();
    }
    bridge->setMatchTable(nullptr);
}
BENCHMARK(BM_ScoreMessageQueued);

// A flood of one kind of log line, as a hostile peer or host makes, with the log going to a file.
void BM_LogFloodToFile(benchmark::State& state)
{
    quietBridge();
    const std::string file = (std::filesystem::temp_directory_path() / "spider-bench-host" / "flood.log").string();
    engine::Log::setFile(file);
    engine::Log::resetAllowances(); // each run a program of its own
    int i = 0;
    for (auto _ : state)
        engine::logf("Enemy Name = Rival%d", i++);
    engine::Log::setFile("");
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_LogFloodToFile);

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
