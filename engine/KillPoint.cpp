/*
 * Reads its target once, on the first call, and counts calls atomically, so threads share one
 * numbering and exactly one call matches.
 */
#include "engine/KillPoint.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

namespace engine {

void KillPoint::reach()
{
    static const long target = [] {
        const char* text = std::getenv("SPIDER_KILL_AT");
        return text ? std::atol(text) : 0L;
    }();
    static std::atomic<long> count { 0 };
    if (target > 0 && ++count == target)
        std::raise(SIGKILL);
}

} // namespace engine
