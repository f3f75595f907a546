#pragma once
// Where an installed or built program finds the game's own assets folder: beside the program as installed
// (<prefix>/games/spider reads <prefix>/share/spider, wherever the prefix was moved), in the build tree (the
// program's folder holds a link "assets"), else the data folder of the prefix the build was configured with.
// No path of the source checkout is compiled in. The phone never asks: its host or its --assets folder is all.
#include <string>
#include <vector>

namespace engine {

class AssetFolder {
public:
    // The first candidate for a program at programPath that holds the assets' manifest; empty when none does.
    static std::string forProgram(const std::string& programPath);
    // The same for the running program (/proc/self/exe); empty when that cannot be read.
    static std::string forThisProgram();
    // The folders forProgram tries, in order.
    static std::vector<std::string> candidates(const std::string& programPath);
};

} // namespace engine
