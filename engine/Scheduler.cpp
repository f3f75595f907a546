/*
 * Keeps timers in one list and runs the due ones on each update. Removal mostly just marks a
 * timer, and the outermost update erases the marked ones at its end, so callbacks may schedule and
 * unschedule freely while the list is walked. The frame number set by beginFrame holds a new timer
 * back until a later frame, so beginFrame has to come before each frame's update.
 */
#include "engine/Scheduler.h"

#include "engine/Node.h"
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) const
{
    for (auto& timer : m_timers)
        if (!timer->removed && timer->target == target && timer->key == key)
            return timer.get();
    return nullptr;
}

bool Scheduler::isActive(const Timer& timer) { return !timer.removed && (!timer.target || timer.target->isActive()); }

void Scheduler::schedule(Node* target, const std::string& key, Callback callback, float interval)
{
    if (Timer* existing = find(target, key)) {
        // A repeating timer changed outside an update keeps its place and its elapsed time; a
        // one-shot is retired and a new timer takes over the key.
        if (!existing->once) {
            existing->interval = std::max(0.0f, interval);
            // The running call-back may be this one: never replace a function while it runs.
            existing->poll = false;
            if (m_updateDepth == 0)
                existing->callback = std::move(callback);
            else
                existing->removed = true;
            if (!existing->removed)
                return;
        } else {
            existing->removed = true;
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    // update skips a timer whose startFrame is the current frame, so the time before it was
    // scheduled is not counted.
    timer->startFrame = m_frame;
    m_timers.push_back(std::move(timer));
}

void Scheduler::schedule(Node* target, const std::string& key, Callback callback, float interval, float firstDelay)
{
    if (Timer* existing = find(target, key))
        existing->removed = true;
    schedule(target, key, std::move(callback), interval);
    Timer* timer = m_timers.back().get();
    // The wait is shortened by starting with time already on the clock: interval 10 and firstDelay
    // 3 give elapsed 7, so the first call comes after 3 seconds.
    timer->elapsed = std::clamp(double(interval) - double(firstDelay), 0.0, double(std::max(0.0f, interval)));
}

void Scheduler::schedulePoll(Node* target, const std::string& key, Callback callback)
{
    schedule(target, key, std::move(callback), 0.0f);
    // The flag goes on after schedule, which clears it on a timer it reuses.
    if (Timer* timer = find(target, key))
        timer->poll = true;
}

void Scheduler::scheduleOnce(Node* target, const std::string& key, Callback callback, float delay)
{
    if (Timer* existing = find(target, key))
        existing->removed = true;
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, delay);
    timer->once = true;
    timer->startFrame = m_frame;
    m_timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const Node* target, const std::string& key)
{
    if (Timer* timer = find(target, key))
        timer->removed = true;
}

void Scheduler::unscheduleAllForTarget(const Node* target)
{
    for (auto& timer : m_timers)
        if (timer->target == target) {
            // A null target otherwise means a global, active timer, so the removed mark has to go
            // with clearing it.
            timer->removed = true;
            timer->target = nullptr; // the node may be going away
            timer->key.clear();
        }
}

void Scheduler::unscheduleAll()
{
    for (auto& timer : m_timers)
        timer->removed = true;
    // Emptying the list during an update would destroy the callback that is running.
    if (m_updateDepth == 0)
        m_timers.clear();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const { return find(target, key) != nullptr; }

void Scheduler::targetEntered(const Node* target)
{
    // Timers that have neither run nor gathered time begin with this frame; one given a head start
    // by firstDelay keeps its startFrame.
    for (auto& timer : m_timers)
        if (!timer->removed && timer->target == target && !timer->fired && timer->elapsed == 0)
            timer->startFrame = m_frame;
}

void Scheduler::update(float dt)
{
    ++m_updateDepth;
    // Timers added while walking are appended and wait for the next frame (their startFrame is this one).
    for (size_t i = 0; i < m_timers.size(); ++i) {
        // The pointer stays good when a callback appends and the list reallocates, because each
        // timer has its own allocation.
        Timer* timer = m_timers[i].get();
        if (!isActive(*timer) || timer->startFrame == m_frame)
            continue;
        RefPtr<Node> keep(timer->target); // the call-back may remove its own node
        if (timer->interval <= 0 && !timer->once) {
            timer->fired = true;
            timer->callback(dt);
            continue;
        }
        timer->elapsed += dt;
        if (timer->elapsed < timer->interval - Action::kTimeEpsilon)
            continue;
        timer->fired = true;
        if (timer->once) {
            // Marked before the call, so the callback can schedule the same key again without
            // finding this timer.
            timer->removed = true;
            timer->callback(static_cast<float>(timer->elapsed));
            continue;
        }
        // Keep the remainder so that a 1 s timer fires every second of elapsed time; catch up at most once a frame.
        timer->elapsed -= timer->interval;
        // The tolerance above can let a timer fire a hair early, which would leave a negative
        // remainder.
        if (timer->elapsed < 0)
            timer->elapsed = 0;
        timer->callback(static_cast<float>(timer->interval));
    }
    --m_updateDepth;
    if (m_updateDepth == 0)
        std::erase_if(m_timers, [](const std::unique_ptr<Timer>& t) { return t->removed; });
}

// With 2 seconds left on one timer and 0.5 on another the answer is 0.5; an overdue timer gives 0.
double Scheduler::secondsUntilNextTimer() const
{
    double best = -1;
    for (auto& timer : m_timers) {
        if (!isActive(*timer) || timer->poll)
            continue;
        if (timer->interval <= 0 && !timer->once)
            return 0;
        double left = std::max(0.0, timer->interval - timer->elapsed);
        if (best < 0 || left < best)
            best = left;
    }
    return best;
}

} // namespace engine
