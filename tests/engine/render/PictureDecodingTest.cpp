// Pictures decode from their bytes into the engine's own image, and a picture whose header claims too much is
// refused before anything is allocated for its pixels.
#include "RenderFixture.h"

#include "engine/ImageDecoder.h"
#include "engine/Texture.h"
#include "tests/support/HugePictures.h"

#include <webp/encode.h>

#include <fstream>
#include <unistd.h>

using namespace engine;
using render_test::RenderTest;

namespace {

// Adds a writer for raw bytes, which hides the fixture's own writeBytes inside these tests. It
// takes a name within the temporary folder and creates no subfolders, so names must be flat.
class PictureDecoding : public RenderTest {
protected:
    void writeBytes(const std::string& name, const std::string& bytes)
    {
        std::ofstream(m_folder + "/" + name, std::ios::binary) << bytes;
    }
};

// Resident memory of this process in bytes.
size_t residentBytes()
{
    // The first two figures are the total and resident sizes in pages, hence the multiplication by
    // the page size. Both stay 0 if the file cannot be opened.
    std::ifstream status("/proc/self/statm");
    size_t pages = 0, resident = 0;
    status >> pages >> resident;
    return resident * size_t(sysconf(_SC_PAGESIZE));
}

TEST_F(PictureDecoding, PngAndWebpDecodeToStraightRgba)
{
    // Half transparent on purpose: premultiplied, the red of 10 would come out as 5, so the
    // comparison below can tell the two forms apart.
    const Color4B half(10, 200, 30, 128);
    // Column 0 gets the half-transparent colour, columns 1 and 2 opaque red. The loop below builds
    // the same pixels by hand.
    writePicture("half.png", 3, 2, half, 1, Color4B(255, 0, 0, 255));
    Image expected(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            uint8_t* p = expected.row(y) + x * 4;
            const Color4B c = x >= 1 ? Color4B(255, 0, 0, 255) : half;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    uint8_t* webp = nullptr;
    // Lossless, so the bytes can be compared exactly later. The library allocates the buffer,
    // which is copied into a string and then released with WebPFree.
    const size_t webpSize = WebPEncodeLosslessRGBA(expected.pixels(), 3, 2, int(expected.stride()), &webp);
    ASSERT_GT(webpSize, 0u);
    writeBytes("half.webp", std::string(reinterpret_cast<char*>(webp), webpSize));
    WebPFree(webp);

    for (const char* name : {"half.png", "half.webp"}) {
        SCOPED_TRACE(name);
        RefPtr<Texture> texture = TextureCache::getInstance().addImage(name);
        ASSERT_TRUE(texture);
        EXPECT_FALSE(texture->isDecoded()); // the header gave the size
        EXPECT_EQ(texture->getContentSize(), Size(3, 2));
        const Image* image = texture->getImage();
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width(), 3);
        // 24 bytes are 3 x 2 pixels of 4 channels, compared as one run, which relies on rows
        // without padding.
        EXPECT_TRUE(std::equal(image->pixels(), image->pixels() + 24, expected.pixels()));
        EXPECT_FALSE(texture->isOpaque());
    }
}

TEST_F(PictureDecoding, AHeaderClaimingTooLargeAPictureIsRefusedUndecoded)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool refused;
    };
    // At 4 bytes a pixel, 20000 a side would take 1.6 GB and 16384 a side 1 GiB. The 4097 cases
    // need only about 256 KiB, so it is the limit on a side that must refuse them, not the total.
    const Case cases[] = {
        {"claims_20000.png", huge_pictures::png(20000, 20000), true},
        {"claims_20000.webp", huge_pictures::webpCanvas(20000, 20000), true},
        {"claims_16384.webp", huge_pictures::webpLossless(16384, 16384), true},
        {"wide.png", huge_pictures::png(4097, 16), true},
        {"tall.webp", huge_pictures::webpCanvas(16, 4097), true},
        // The largest allowed: 4,096 a side, exactly 64 MiB decoded. Its data is short, so it fails later.
        {"largest.png", huge_pictures::png(4096, 4096), false},
    };
    const size_t before = residentBytes();
    for (const Case& c : cases) {
        // True for the last case alone, so the memory is read after the refused pictures have gone
        // through and before the allowed one can take its 64 MiB. That case has to stay last.
        if (!c.refused) {
            // A decoder trusting the headers above would have asked for gigabytes.
            EXPECT_LT(residentBytes(), before + (96u << 20));
        }
        SCOPED_TRACE(c.name);
        writeBytes(c.name, c.bytes);
        // The counter runs on across tests, so only its change is compared.
        const uint64_t decodes = ImageDecoder::decodesStarted();
        RefPtr<Texture> texture = TextureCache::getInstance().addImage(c.name);
        EXPECT_EQ(texture == nullptr, c.refused);
        EXPECT_EQ(ImageDecoder::decodesStarted(), decodes); // nothing decoded yet either way
        // Both kinds end up empty, but for different reasons: a refused picture never starts
        // decoding, while the allowed one starts, raises the counter by one and fails on its short
        // data.
        EXPECT_TRUE(ImageDecoder::decode(c.bytes, c.name).empty());
        EXPECT_EQ(ImageDecoder::decodesStarted(), decodes + (c.refused ? 0 : 1));
        if (c.refused) {
            EXPECT_EQ(countLog(std::string("missing picture ") + c.name), 1);
        }
    }
}

TEST_F(PictureDecoding, DamagedPicturesDoNotLoad)
{
    std::string truncated = huge_pictures::png(8, 8);
    // Takes 20 bytes off the end and leaves the start of the file as it was.
    truncated.resize(truncated.size() - 20);
    const std::pair<const char*, std::string> cases[] = {
        {"text.png", "not a picture"}, {"empty.png", ""}, {"truncated.png", truncated},
        {"header_only.webp", huge_pictures::webpLossless(8, 8)}};
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        writeBytes(name, bytes);
        RefPtr<Texture> texture = TextureCache::getInstance().addImage(name);
        // Either outcome is accepted: no texture at all, or one whose header could be read but
        // which yields no image.
        if (texture) {
            EXPECT_EQ(texture->getImage(), nullptr);
        }
    }
}

} // namespace

// Shrinking averages what each new pixel covers, and a transparent pixel lends it no colour.
TEST(PictureResampling, EachNewPixelAveragesWhatItCovers)
{
    engine::Image image(4, 2);
    const uint8_t red[4] = {255, 0, 0, 255}, blue[4] = {0, 0, 255, 255}, clear[4] = {0, 255, 0, 0};
    const uint8_t* rows[2][4] = {{red, red, blue, clear}, {red, red, blue, clear}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            std::copy(rows[y][x], rows[y][x] + 4, image.row(y) + x * 4);
    const engine::Image half = image.resampled(2, 1);
    ASSERT_EQ(half.width(), 2);
    ASSERT_EQ(half.height(), 1);
    EXPECT_EQ(std::vector<uint8_t>(half.pixels(), half.pixels() + 8),
              (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    // An odd size: every source column lands in exactly one new pixel.
    const engine::Image third = image.resampled(3, 2);
    EXPECT_EQ(third.row(1)[0 * 4 + 0], 255);
    EXPECT_EQ(third.row(1)[2 * 4 + 2], 255);
    EXPECT_EQ(third.row(1)[2 * 4 + 3], 128);
    EXPECT_TRUE(image.resampled(0, 3).empty());

    // Pixels held are counted while they live.
    const size_t live = engine::Image::liveBytes();
    {
        engine::Image big(100, 100), copy = big;
        EXPECT_EQ(engine::Image::liveBytes(), live + 2 * 100 * 100 * 4);
        engine::Image moved = std::move(big);
        EXPECT_EQ(engine::Image::liveBytes(), live + 2 * 100 * 100 * 4);
        EXPECT_TRUE(big.empty());
    }
    EXPECT_EQ(engine::Image::liveBytes(), live);
}
