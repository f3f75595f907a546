#pragma once
// The desktop's way to find the game's font families: fontconfig, asked for each family by name, and its
// answer taken only when it is that family (not an alias or the nearest match standing in for it).
#include "engine/FontFinder.h"

#include <optional>
#include <string>

namespace engine {

class FontconfigLookup {
public:
    // Makes FontFinder ask fontconfig; the desktop and headless front ends call it at start-up.
    static void install();
    static std::optional<FontFinder::FontFile> find(const std::string& family);
};

} // namespace engine
