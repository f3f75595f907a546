#pragma once
// Command-line options shared by the desktop program and the headless runner.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    bool help = false;
    std::string scriptPath;
    std::string dataDirectory;              // empty: the platform default
    std::vector<std::string> assetDirectories; // searched before the built-in assets, in the given order
    std::optional<uint32_t> seed;
    std::string hostLanguage = "en";
    std::string hostCountry = "us";
    std::string hostPackage = "com.velmora.Tarnwell";
    std::string contentServer;
    std::string logFile;
    std::string renderer; // "software", "gpu", or empty/"auto": the window's renderer (else SPIDER_RENDERER)

    // Parses argv; on a bad argument returns null and fills error.
    static std::optional<AppOptions> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
};

} // namespace app
