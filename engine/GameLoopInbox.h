#pragma once
// Work handed to the game loop's thread by other threads (a phone host often calls from its UI thread). The
// frame loop drains it at the start of every frame, in arrival order; work posted on the loop's own thread
// runs at once. Until a frame has run, no thread is the loop's: calls then run at once, one at a time.
#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class GameLoopInbox {
public:
    // Past this many waiting calls the oldest is dropped (logged): a stalled loop must not hoard memory.
    static constexpr size_t kCapacity = 4096;

    static GameLoopInbox& getInstance();

    void post(std::function<void()> work);
    // Input from the host (a touch, the back key): it always waits for the next drain, even when it comes on
    // the loop's own thread (a GL view may deliver its touches there), under the same cap; a move replaces a
    // move still waiting right behind it, so a flood of moves costs one.
    void postInput(std::function<void()> work, bool move);
    // While no thread is the loop's, work from every thread waits for the first drain instead of running at
    // once (a phone library whose host may call before the game has started).
    void setHoldUntilBound(bool hold) { m_hold.store(hold); }
    // The calling thread runs the frames from now on (the director calls this every frame).
    void bindCurrentThread();
    bool isGameLoopThread() const;
    // Runs what other threads posted, oldest first; work they post meanwhile waits for the next drain.
    void drain();
    bool hasWork() const;
    // Back to no loop thread, and nothing waiting (tests, and the director's reset).
    void reset();
    // Called (on the posting thread) when work is left waiting, so that a sleeping loop wakes for it.
    void setWake(std::function<void()> wake);

private:
    GameLoopInbox() = default;
    void enqueue(std::function<void()> work, bool move);

    std::atomic<std::thread::id> m_loopThread {};
    std::atomic<bool> m_hold {false};
    std::recursive_mutex m_unboundRun; // one call at a time while no thread runs the loop
    mutable std::mutex m_mutex;
    std::deque<std::function<void()>> m_waiting;
    std::function<void()> m_wake;
    size_t m_dropped = 0;
    bool m_lastIsMove = false; // the newest waiting call is a move

};

} // namespace engine
