#pragma once
// A bar that shows part of a sprite's picture: percentage 0..100 of it, growing from the midpoint along the
// change rate's axes.
#include "engine/Node.h"
#include "engine/PercentageTarget.h"
#include "engine/Sprite.h"

namespace engine {

class ProgressTimer : public Node, public PercentageTarget {
public:
    enum class Type { Radial, Bar };

    // Null when sprite is null.
    static RefPtr<ProgressTimer> create(RefPtr<Sprite> sprite);
    const char* typeName() const override { return "ProgressTimer"; }

    void setType(Type type);
    Type getType() const { return m_type; }
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return m_barChangeRate; }
    void setPercentage(float percentage) override; // clamped to 0..100
    float getPercentage() const override { return m_percentage; }
    Sprite* getSprite() const { return m_sprite.get(); }

    // The part of the content rectangle that is shown, in node space.
    Rect shownRect() const;

    void draw(Renderer& renderer, const AffineTransform& world, Color4B color) override;
    void dumpFields(std::vector<DumpField>& out) const override;

protected:
    ProgressTimer();

    RefPtr<Sprite> m_sprite;
    Type m_type = Type::Radial;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
    float m_percentage = 0;
};

} // namespace engine
