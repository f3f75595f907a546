#pragma once
// A region of an image resampled once to another size with a proper filter (a tent over every source pixel an
// output pixel covers, in premultiplied alpha), so drawing it later is a plain copy instead of a stretch.
#include "engine/Image.h"

namespace engine {

class PictureScaler {
public:
    // The region (x, y, width, height) of the image at width x height pixels; empty when the region does not
    // lie inside the image or a size is not positive. Edge pixels are never blended with pixels outside the region.
    static Image scaled(const Image& from, int x, int y, int width, int height, int toWidth, int toHeight);
};

} // namespace engine
