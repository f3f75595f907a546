#pragma once
// Finds a picture's large opaque rectangle (see Image::opaqueInterior) from its rows handed in one at a time, in
// any order, so a picture made band by band never has to exist whole.
#include "engine/Image.h"

#include <cstdint>
#include <vector>

namespace engine {

class OpaqueInteriorFinder {
public:
    OpaqueInteriorFinder(int width, int height);

    // Row y's RGBA pixels (width of them).
    void addRow(int y, const uint8_t* rgba);
    // Once every row is in: the rectangle, or empty when none covers half the picture.
    Image::Region result() const;

private:
    int m_width, m_height;
    // Each row's one run of opaque pixels (first, end), or -1 where it has none or several.
    std::vector<int> m_first, m_end;
    std::vector<int> m_opaqueInColumn;
};

} // namespace engine
