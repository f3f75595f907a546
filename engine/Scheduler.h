#pragma once
// Per-frame, interval and one-shot timers, keyed by (target node, key).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    // interval 0: every frame. A null target is a global timer that is always active.
    // Scheduling an existing key again changes its interval and callback.
    void schedule(Node* target, const std::string& key, Callback callback, float interval);
    // An interval timer whose first call falls after firstDelay seconds (0..interval) instead of a whole
    // interval: a clock that stopped keeps its beat when it starts again. Replaces a timer of the same key.
    void schedule(Node* target, const std::string& key, Callback callback, float interval, float firstDelay);
    // A per-frame check of something set from outside (a flag the host raises): it runs on every frame the
    // loop runs, but does not keep an idle loop awake. Whatever sets what it checks must call
    // Director::requestFrame(), so the check sees it on the next frame.
    void schedulePoll(Node* target, const std::string& key, Callback callback);
    void scheduleOnce(Node* target, const std::string& key, Callback callback, float delay);
    void unschedule(const Node* target, const std::string& key);
    void unscheduleAllForTarget(const Node* target);
    void unscheduleAll();
    bool isScheduled(const Node* target, const std::string& key) const;

    void beginFrame() { ++m_frame; }
    void update(float dt);
    void targetEntered(const Node* target);

    // 0 when a per-frame timer is active, else seconds to the next active timer, or a negative value when none.
    // Polls do not count.
    double secondsUntilNextTimer() const;

private:
    struct Timer {
        Node* target = nullptr;
        std::string key;
        Callback callback;
        double interval = 0;
        double elapsed = 0;
        bool once = false;
        bool poll = false;
        bool removed = false;
        bool fired = false;
        uint64_t startFrame = 0;
    };
    Timer* find(const Node* target, const std::string& key) const;
    static bool isActive(const Timer& timer);

    std::vector<std::unique_ptr<Timer>> m_timers;
    uint64_t m_frame = 0;
    int m_updateDepth = 0;
};

} // namespace engine
