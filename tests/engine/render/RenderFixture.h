/*
 * Gives each test an empty temporary folder at the front of the asset search paths, an empty
 * texture cache and a record of the log lines written while it runs. Tests write pictures and text
 * into the folder, load them by relative name through the engine, and count log lines to see what
 * was reported. The search paths, cache and log are shared by the whole process, so tear-down has
 * to undo what set-up did. Two free helpers judge drawn pixels.
 */
#pragma once
// Pictures made by the test itself in a temporary asset folder, and a watch on the log.
#include "engine/FileUtils.h"
#include "engine/Geometry.h"
#include "engine/Log.h"
#include "engine/Image.h"
#include "engine/ImageDecoder.h"
#include "engine/TextureCache.h"
#include "engine/headless/Screenshot.h"
#include "engine/sdl/FontconfigLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace render_test {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X's in place with the name it chose.
        char pattern[] = "/tmp/render_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        // Taken before the folder is added, so that restoring the list also drops the folder.
        m_savedPaths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().addSearchPathFront(m_folder);
        engine::FontconfigLookup::install();
        // Textures are cached by name and tests may reuse names, so a picture left from an earlier
        // test could be served instead of the new file.
        engine::TextureCache::getInstance().removeAllTextures();
        engine::Log::setQuiet(true);
        // The callback holds a pointer to this fixture, so it must be removed before the fixture
        // is destroyed.
        m_observer = engine::Log::addObserver([this](const std::string& line) { m_log.push_back(line); });
    }

    void TearDown() override
    {
        engine::Log::removeObserver(m_observer);
        engine::Log::setQuiet(false);
        engine::TextureCache::getInstance().removeAllTextures();
        engine::FileUtils::getInstance().setSearchPaths(m_savedPaths);
        std::filesystem::remove_all(m_folder);
    }

    // A picture of one colour; columns from splitX on get the second colour, rows from splitY on the third.
    std::string writePicture(const std::string& name, int width, int height, engine::Color4B colour,
                             int splitX = -1, engine::Color4B second = {}, int splitY = -1,
                             engine::Color4B third = {})
    {
        engine::Image image(width, height);
        for (int y = 0; y < height; ++y) {
            uint8_t* pixel = image.row(y);
            for (int x = 0; x < width; ++x, pixel += 4) {
                // The third colour wins where both splits apply, and a split of -1 is off. With
                // splitX 1 and a width of 3, column 0 gets the first colour and columns 1 and 2
                // the second.
                engine::Color4B c = splitY >= 0 && y >= splitY ? third : splitX >= 0 && x >= splitX ? second : colour;
                pixel[0] = c.r;
                pixel[1] = c.g;
                pixel[2] = c.b;
                pixel[3] = c.a;
            }
        }
        std::string path = m_folder + "/" + name;
        // The name may contain folders, as in "effect/dot.png".
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        writeBytes(path, engine::Screenshot::encodePng(image));
        return path;
    }

    static void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        // A failed ASSERT leaves only this function: the test is marked as failed, but
        // writePicture still returns the path.
        ASSERT_NE(file, nullptr) << path;
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
    }

    // A PNG or WebP file decoded by the engine (empty when it does not decode).
    static engine::Image load(const std::string& path)
    {
        auto bytes = engine::FileUtils::getInstance().getStringFromFile(path);
        return bytes ? engine::ImageDecoder::decode(*bytes, path.c_str()) : engine::Image();
    }

    void writeText(const std::string& name, const std::string& text)
    {
        std::string path = m_folder + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        // Stops at the first zero byte, so this suits text only.
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }

    int countLog(const std::string& line) const
    {
        int count = 0;
        for (auto& l : m_log)
            count += l == line;
        return count;
    }

    std::string m_folder;
    // Lines in the order they arrived since set-up; tests read it through countLog.
    std::vector<std::string> m_log;

private:
    std::vector<std::string> m_savedPaths;
    int m_observer = 0;
};

// Colour channels within a tolerance (software and GPU renderers round differently).
inline ::testing::AssertionResult near(engine::Color4B actual, engine::Color4B expected, int tolerance = 8)
{
    // Takes ints so that the difference may be negative before abs.
    auto close = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    // Alpha is left out of the comparison.
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                         << ") wanted (" << int(expected.r) << "," << int(expected.g) << ","
                                         << int(expected.b) << ")";
}

// The box around every lit pixel (summed channels over 200) of a shot drawn on black.
inline engine::Rect inkBox(const engine::Screenshot& shot, int width, int height)
{
    // Starts inside out, so the first lit pixel sets all four edges; maxX still at -1 afterwards
    // means nothing was lit.
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const engine::Color4B c = shot.pixel(x, y);
            // A grey of 67 sums to 201 and counts, one of 66 sums to 198 and does not, which
            // leaves out the faint edges of smoothed shapes.
            if (c.r + c.g + c.b > 200) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    // Both ends are included, hence the + 1: columns 3 to 5 are 3 wide. Rows count from the top,
    // so minY is the upper edge.
    return maxX < 0 ? engine::Rect()
                    : engine::Rect(float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1));
}

} // namespace render_test
