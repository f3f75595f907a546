// Property-list costs at the size of a very long saved game: 20,000 keys.
#include "engine/FileUtils.h"
#include "engine/PropertyList.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace {

// Times writing, serializing and reading back one generated dictionary. Each record adds a pair of
// keys, so ten records give 20 keys per step, and steps 0 to 999 fill it to exactly 20,000, the
// size the read benchmark checks for. The files go into a scratch folder that is made on first use
// and shared by the write and read benchmarks.
engine::Dictionary bigDictionary()
{
    engine::Dictionary dictionary;
    for (int step = 0; dictionary.size() < 20000; ++step)
        for (int record = 0; record < 10 && dictionary.size() < 20000; ++record) {
            std::string index = "[" + std::to_string(step) + "][" + std::to_string(record) + "]";
            dictionary["m_aACardPostionInfo" + index] = std::to_string((step * 31 + record) % 1100);
            dictionary["m_aBCardPostionInfo" + index] = std::to_string((step * 17 + record) % 1100);
        }
    return dictionary;
}

std::string benchFolder()
{
    // Never destroyed, so the clean-up at exit can still read it.
    static const std::string* folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "spider-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return new std::string("/tmp/");
        // Registered only once mkdtemp has succeeded, so the /tmp/ fallback is never handed to
        // remove_all.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(benchFolder(), ec);
        });
        return new std::string(pattern + "/");
    }();
    return *folder;
}

void BM_PropertyListWrite20000(benchmark::State& state)
{
    const auto dictionary = bigDictionary();
    const std::string path = benchFolder() + "SaveUndo.plist";
    for (auto _ : state) {
        bool ok = engine::PropertyList::writeDictionary(dictionary, path);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_PropertyListWrite20000)->Unit(benchmark::kMillisecond);

void BM_PropertyListSerialize20000(benchmark::State& state)
{
    const auto dictionary = bigDictionary();
    for (auto _ : state) {
        std::string text = engine::PropertyList::serialize(dictionary);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_PropertyListSerialize20000)->Unit(benchmark::kMillisecond);

void BM_PropertyListRead20000(benchmark::State& state)
{
    const std::string path = benchFolder() + "SaveUndoRead.plist";
    // Written once ahead of the timing, under a name of its own, so this benchmark does not depend
    // on the write benchmark having run.
    engine::PropertyList::writeDictionary(bigDictionary(), path);
    for (auto _ : state) {
        auto dictionary = engine::PropertyList::readDictionary(path);
        // A failed read counts as an error too. SkipWithError does not leave the loop body, so the
        // line after it still runs.
        if (!dictionary || dictionary->size() != 20000)
            state.SkipWithError("read back the wrong dictionary");
        benchmark::DoNotOptimize(dictionary);
    }
}
BENCHMARK(BM_PropertyListRead20000)->Unit(benchmark::kMillisecond);

} // namespace
