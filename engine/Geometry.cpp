/*
 * Holds the longer arithmetic of the geometry types: vector length, the union of rectangles, and
 * joining, inverting and applying transforms.
 */
#include "engine/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::GRAY{166, 166, 166};

float Vec2::length() const { return std::sqrt(x * x + y * y); }

Rect Rect::unionWith(const Rect& o) const
{
    // An empty rectangle still counts as a point, so joining with a default Rect stretches the
    // result to (0, 0).
    float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
    float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

// Order matters: a move by 10 concat a scale by 2 takes x = 3 to 16, the other way round to 26.
AffineTransform AffineTransform::concat(const AffineTransform& o) const
{
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

AffineTransform AffineTransform::inverse() const
{
    // A determinant of 0 flattens the plane and cannot be undone; identity avoids the division.
    float det = a * d - b * c;
    if (det == 0)
        return identity();
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::applyToRect(const Rect& r) const
{
    // Rotation or mirroring can make any corner the outermost, so all four are mapped.
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                 apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace engine
