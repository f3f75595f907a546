// Every test program of the game finds the game's font families as the desktop program does.
#include "engine/sdl/FontconfigLookup.h"

#include <gtest/gtest.h>

namespace {

class DesktopFonts : public ::testing::Environment {
public:
    void SetUp() override { engine::FontconfigLookup::install(); }
};

const auto* const fonts = ::testing::AddGlobalTestEnvironment(new DesktopFonts);

} // namespace
