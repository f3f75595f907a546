#include "engine/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// One call site's allowance: a token a line, one back a second, at most a burst's worth.
struct Allowance {
    double tokens = Log::kBurstLines;
    double at = 0;
    long long held = 0; // lines not written since its last written one
};

// Plain lines are told apart by their text: beyond this many texts, the oldest allowances are forgotten.
constexpr size_t kTrackedTexts = 4096;

// Any thread may log (a host's call, the save writer); an observer may log again.
struct LogState {
    std::recursive_mutex mutex;
    FILE* file = nullptr;
    bool quiet = false;
    int nextHandle = 1;
    std::map<int, Log::Observer> observers;
    Log::Clock clock;
    std::unordered_map<std::string, Allowance> texts;
    std::unordered_map<const char*, Allowance> sites;
};

LogState& state()
{
    static LogState s;
    return s;
}

double now(LogState& s)
{
    if (s.clock)
        return s.clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void emit(LogState& s, const std::string& line)
{
    if (!s.quiet)
        std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        std::fflush(s.file);
    }
    // Copy: an observer may remove itself.
    std::vector<Log::Observer> observers;
    for (auto& [handle, observer] : s.observers)
        observers.push_back(observer);
    for (auto& observer : observers)
        observer(line);
}

std::string withHeldCount(const std::string& line, long long count)
{
    return count > 0 ? line + " [and " + std::to_string(count) + " more like it]" : line;
}

// True when the line may be written now; what its site held back before is taken into heldBefore.
bool admit(LogState& s, const char* site, const std::string& line, long long& heldBefore)
{
    const double t = now(s);
    if (!site && s.texts.size() >= kTrackedTexts && !s.texts.count(line))
        s.texts.clear();
    Allowance& allowance = site ? s.sites[site] : s.texts[line];
    if (allowance.at == 0)
        allowance.at = t;
    allowance.tokens = std::min<double>(Log::kBurstLines, allowance.tokens + (t - allowance.at));
    allowance.at = t;
    if (allowance.tokens < 1) {
        ++allowance.held;
        return false;
    }
    allowance.tokens -= 1;
    heldBefore = allowance.held;
    allowance.held = 0;
    return true;
}

} // namespace

void Log::setFile(const std::string& path)
{
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (s.file)
        std::fclose(s.file);
    // Appends to an existing file. If opening fails the pointer is null and write skips the file.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::setQuiet(bool quiet)
{
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    state().quiet = quiet;
}

void Log::setClock(Clock clock)
{
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.clock = std::move(clock);
    resetAllowances();
}

void Log::resetAllowances()
{
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.texts.clear();
    s.sites.clear();
}

int Log::addObserver(Observer observer)
{
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.observers[s.nextHandle] = std::move(observer);
    return s.nextHandle++;
}

void Log::removeObserver(int handle)
{
    std::lock_guard<std::recursive_mutex> lock(state().mutex);
    state().observers.erase(handle);
}

void Log::write(const std::string& line) { writeFrom(nullptr, line); }

void Log::writeFrom(const char* site, const std::string& line)
{
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    long long held = 0;
    if (admit(s, site, line, held))
        emit(s, withHeldCount(line, held));
}

void logf(const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Log::writeFrom(format, buffer);
}

} // namespace engine
