#pragma once
// A node whose fill can be driven by ProgressFromTo (0..100).

namespace engine {

class PercentageTarget {
public:
    virtual ~PercentageTarget() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

} // namespace engine
