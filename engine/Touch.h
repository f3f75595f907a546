#pragma once
// One finger (or the mouse) on the screen, in design units with the origin at the bottom left.
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Touch : public Ref {
public:
    Vec2 getLocation() const { return m_location; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getDelta() const { return m_location - m_previous; }
    int getId() const { return m_id; }

    void begin(Vec2 point)
    {
        m_start = m_previous = m_location = point;
    }
    void moveTo(Vec2 point)
    {
        m_previous = m_location;
        m_location = point;
    }

private:
    Vec2 m_location, m_start, m_previous;
    int m_id = 0;
};

} // namespace engine
