#pragma once
// The debug log: printf-style lines, to standard error and an optional file; tests observe it.
#include <functional>
#include <string>

namespace engine {

class Log {
public:
    using Observer = std::function<void(const std::string& line)>;

    static void setFile(const std::string& path); // empty: no file
    static void setQuiet(bool quiet);             // true: nothing to standard error
    static int addObserver(Observer observer);    // returns a handle for removeObserver
    static void removeObserver(int handle);
    static void write(const std::string& line);
};

// printf-style debug line, e.g. logf("setGameOrder = %d ", order).
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace engine
