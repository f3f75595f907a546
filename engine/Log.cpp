/*
 * Sends log lines to standard error, an optional file and registered observers. The formatting
 * function fills a buffer and passes it to write, which does the delivery. One shared state holds
 * the targets, and its mutex is held throughout delivery, so lines from different threads do not
 * mix.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace engine {

namespace {
// Any thread may log (a host's call, the save writer); an observer may log again.
struct LogState {
    // Recursive because observers run with the lock held; a plain mutex would deadlock when one of
    // them logs.
    std::recursive_mutex mutex;
    FILE* file = nullptr;
    bool quiet = false;
    int nextHandle = 1;
    std::map<int, Log::Observer> observers;
};
LogState& state()
{
    static LogState s;
    return s;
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

void Log::write(const std::string& line)
{
    auto& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (!s.quiet)
        std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        std::fflush(s.file);
    }
    // Copy: an observer may remove itself.
    std::vector<Observer> observers;
    // An observer removed during this pass still receives the current line.
    for (auto& [handle, observer] : s.observers)
        observers.push_back(observer);
    for (auto& observer : observers)
        observer(line);
}

void logf(const char* format, ...)
{
    // Longer lines are cut to 2047 characters plus the terminating zero.
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Log::write(buffer);
}

} // namespace engine
