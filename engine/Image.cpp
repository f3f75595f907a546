#include "engine/Image.h"

namespace engine {

Image::Image(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    m_width = width;
    m_height = height;
    m_pixels.assign(size_t(width) * size_t(height) * 4, 0);
}

bool Image::isOpaque() const
{
    for (size_t i = 3; i < m_pixels.size(); i += 4)
        if (m_pixels[i] != 255)
            return false;
    return true;
}

} // namespace engine
