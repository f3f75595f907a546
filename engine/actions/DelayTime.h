#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Does nothing for a while; the pause between the parts of a Sequence.
class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration) { return RefPtr<DelayTime>(new DelayTime(duration)); }

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

} // namespace engine
