#pragma once
// Runs job(0) .. job(count - 1): job 0 on the calling thread, the others on threads of their own, and returns
// when all are done. For a few large slices of one piece of work, not for many small tasks.
#include <cstddef>
#include <thread>
#include <vector>

namespace engine {

template <typename Job>
void forkJoin(size_t count, Job&& job)
{
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < count; ++i)
        helpers.emplace_back([&job, i] { job(i); });
    if (count > 0)
        job(size_t{0});
    for (auto& helper : helpers)
        helper.join();
}

} // namespace engine
