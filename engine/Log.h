#pragma once
// The debug log: printf-style lines, to standard error and an optional file; tests observe it.
//
// Much of what it says comes from outside (a peer, the host, a server, a file), and a flood of it must not
// cost a flood of writes: each call site (a format; a text for a plain write) may write a burst of
// kBurstLines, then one line a second. What it could not write is counted, and its next written line says how
// many were held back ("... [and 41235 more like it]").
#include <functional>
#include <string>

namespace engine {

class Log {
public:
    using Observer = std::function<void(const std::string& line)>;
    using Clock = std::function<double()>; // seconds, steady

    static constexpr int kBurstLines = 20;

    static void setFile(const std::string& path); // empty: no file
    static void setQuiet(bool quiet);             // true: nothing to standard error
    static int addObserver(Observer observer);    // returns a handle for removeObserver
    static void removeObserver(int handle);
    static void write(const std::string& line);
    // The line of a call site (its format), held to the rate above.
    static void writeFrom(const char* site, const std::string& line);
    static void setClock(Clock clock); // null: the steady clock; either way every site starts a fresh burst
    static void resetAllowances();     // every site starts a fresh burst
};

// printf-style debug line, e.g. logf("setGameOrder = %d ", order).
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace engine
