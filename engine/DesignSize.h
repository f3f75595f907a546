#pragma once
// The design space: every screen is laid out in 480 x 800 units, origin bottom left; the window and the phone's
// surface show it whole at this shape.
#include "engine/Geometry.h"

namespace engine {

inline constexpr float kDesignWidth = 480.0f;
inline constexpr float kDesignHeight = 800.0f;
inline constexpr Size kDesignSize{kDesignWidth, kDesignHeight};

} // namespace engine

// The screens' short names: positions are fractions of W and H plus offsets.
inline constexpr float W = engine::kDesignWidth;
inline constexpr float H = engine::kDesignHeight;
