/*
 * Maps the sequence's own progress to seconds and hands each part its share of them. The
 * constructor records in m_starts when each part begins; startWithTarget rewinds to the first
 * part, update starts, drives and stops the parts in order, and stop ends the one in progress.
 */
#include "engine/actions/Sequence.h"

#include "engine/Log.h"

namespace engine {

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions)
{
    std::vector<RefPtr<FiniteTimeAction>> kept;
    double total = 0;
    for (auto& action : actions) {
        if (!action) {
            logf("Sequence: null action left out");
            continue;
        }
        total += action->getDuration();
        kept.push_back(std::move(action));
    }
    return RefPtr<Sequence>(new Sequence(std::move(kept), static_cast<float>(total)));
}

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions, float duration)
    : ActionInterval(duration), m_actions(std::move(actions))
{
    double at = 0;
    for (auto& action : m_actions) {
        m_starts.push_back(at);
        at += action->getDuration();
    }
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop()
{
    if (m_current < m_actions.size() && m_currentStarted) {
        // Cleared before the call, so a stop from inside the part doesn't stop it twice.
        m_currentStarted = false;
        m_actions[m_current]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    double now = t >= 1 ? m_duration : static_cast<double>(t) * m_duration;
    Node* target = m_target;
    // With parts of 1 and 2 seconds, t = 0.5 gives now = 1.5: the first gets update(1) and stop,
    // then the second starts and gets (1.5 - 1) / 2 = 0.25.
    while (m_current < m_actions.size() && m_target) {
        // Hold the part: a call-back inside it may stop this sequence and drop the last reference elsewhere.
        RefPtr<FiniteTimeAction> part = m_actions[m_current];
        double start = m_starts[m_current];
        double length = part->getDuration();
        if (!m_currentStarted) {
            if (now < start - kTimeEpsilon)
                return;
            m_currentStarted = true;
            part->startWithTarget(target);
        }
        // A part of zero length ends here and never reaches the division below.
        if (length <= 0 || now >= start + length - kTimeEpsilon) {
            part->update(1);
            if (!m_target || !m_currentStarted)
                return; // stopped from inside the part
            m_currentStarted = false;
            part->stop();
            ++m_current;
            continue;
        }
        part->update(static_cast<float>((now - start) / length));
        return;
    }
}

} // namespace engine
