// Picture bytes, as a download or a damaged asset hands them in: they decode to exactly the size their header
// claims, within the limits, or to nothing; never more memory than the limits allow.
#include "engine/ImageDecoder.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUpProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = fuzz::bytesOf(data, size);
    int width = 0, height = 0;
    const bool sized = engine::ImageDecoder::readSize(bytes, width, height);
    const engine::Image image = engine::ImageDecoder::decode(bytes, "fuzzed");
    if (image.empty())
        return 0;
    if (!sized || image.width() != width || image.height() != height)
        fuzz::broken("a picture decoded to another size than its header claims");
    if (!engine::ImageDecoder::sizeAllowed(image.width(), image.height()))
        fuzz::broken("a picture larger than the limits was decoded");
    return 0;
}
