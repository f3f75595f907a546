#pragma once
// A region of an image resampled once to another size with a proper filter (a tent over every source pixel an
// output pixel covers, in premultiplied alpha), so drawing it later is a plain copy instead of a stretch.
#include "engine/Image.h"

#include <cstdint>
#include <functional>

namespace engine {

class PictureScaler {
public:
    // The region (x, y, width, height) of the image at toWidth x toHeight pixels, handed over a row at a time
    // (its number and toWidth RGBA pixels, which the callee may change), so the whole result never has to exist
    // at once; false, and no row, when the region does not lie inside the image or a size is not positive. Edge
    // pixels are never blended with pixels outside the region.
    using RowSink = std::function<void(int row, uint8_t* rgba)>;
    static bool scaleRows(const Image& from, int x, int y, int width, int height, int toWidth, int toHeight,
                          const RowSink& sink);
};

} // namespace engine
