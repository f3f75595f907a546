#pragma once
// The bars beside the design's shape in an output, covered with a picture laid in a grid from the design's
// origin (the same grid a scene that fills the surface lays its cloth in), each tile cut to its bar: nothing is
// drawn under the design, and no clip ever cuts a stretched picture.
#include "engine/Geometry.h"

#include <vector>

namespace engine {

class BarTiling {
public:
    struct Tile {
        Rect source;     // in the picture's pixels, rows from the top
        Vec2 corners[4]; // design units: bottom-left, bottom-right, top-right, top-left
    };
    // output: the whole output in design units (it holds the design's rectangle from (0, 0)); tile: the
    // picture's size in design units. sides only: the bars left and right of the design, none above or below.
    static std::vector<Tile> tiles(Size design, Rect output, Size tile, Size picturePixels, bool sidesOnly = false);
};

} // namespace engine
