/*
 * Decides whether a call runs on the spot or waits in a mutex-guarded queue for the loop's thread.
 * Posted work either runs inside post or goes through enqueue, which input always does, and drain
 * later takes the whole queue in one swap. The atomic thread id picks the route, and m_unboundRun
 * keeps binding from overlapping a call that runs before any loop exists.
 */
#include "engine/GameLoopInbox.h"

#include "engine/Log.h"

namespace engine {

GameLoopInbox& GameLoopInbox::getInstance()
{
    static GameLoopInbox instance;
    return instance;
}

bool GameLoopInbox::isGameLoopThread() const { return m_loopThread.load() == std::this_thread::get_id(); }

void GameLoopInbox::post(std::function<void()> work)
{
    if (!work)
        return;
    const std::thread::id self = std::this_thread::get_id();
    std::thread::id loop = m_loopThread.load();
    if (loop == std::thread::id() && !m_hold.load()) {
        std::unique_lock<std::recursive_mutex> running(m_unboundRun);
        // Read again under the lock: another thread may have bound itself while this one waited,
        // and the work must then queue. The mutex is recursive so that work can itself post.
        loop = m_loopThread.load();
        if (loop == std::thread::id() || loop == self) {
            work();
            return;
        }
    } else if (loop == self) {
        work();
        return;
    }
    enqueue(std::move(work), false);
}

void GameLoopInbox::postInput(std::function<void()> work, bool move)
{
    if (work)
        enqueue(std::move(work), move);
}

void GameLoopInbox::enqueue(std::function<void()> work, bool move)
{
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Down, move A, move B, up leaves down, move B, up; replacing keeps the count, so the cap
        // needs no check.
        if (move && m_lastIsMove && !m_waiting.empty()) {
            m_waiting.back() = std::move(work);
        } else {
            if (m_waiting.size() >= kCapacity) {
                m_waiting.pop_front();
                ++m_dropped;
            }
            m_waiting.push_back(std::move(work));
        }
        m_lastIsMove = move;
        // Copied so that it is called unlocked and may use the inbox itself.
        wake = m_wake;
    }
    if (wake)
        wake();
}

void GameLoopInbox::setWake(std::function<void()> wake)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wake = std::move(wake);
}

void GameLoopInbox::bindCurrentThread()
{
    const std::thread::id self = std::this_thread::get_id();
    if (m_loopThread.load() == self)
        return;
    // Waits for a call running before any loop existed.
    std::lock_guard<std::recursive_mutex> running(m_unboundRun);
    m_loopThread.store(self);
}

void GameLoopInbox::drain()
{
    std::deque<std::function<void()>> batch;
    size_t dropped = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping lets the work run without m_mutex held, so it can post input.
        batch.swap(m_waiting);
        dropped = m_dropped;
        m_dropped = 0;
        m_lastIsMove = false;
    }
    if (dropped > 0)
        logf("game loop inbox full: %zu oldest calls from other threads dropped", dropped);
    for (auto& work : batch)
        work();
}

bool GameLoopInbox::hasWork() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_waiting.empty();
}

void GameLoopInbox::reset()
{
    std::lock_guard<std::recursive_mutex> running(m_unboundRun);
    m_loopThread.store(std::thread::id());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_waiting.clear();
    m_dropped = 0;
    m_lastIsMove = false;
}

} // namespace engine
