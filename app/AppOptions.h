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
    // The numbered Classic deal the next new Classic game deals (the desktop's numbered deals).
    std::optional<uint32_t> deal;
    // Empty: the headless runner answers "en" and "us", the desktop its locale's.
    std::string hostLanguage;
    std::string hostCountry;
    std::string hostPackage = "com.velmora.Tarnwell";
    std::string contentServer; // empty: SPIDER_CONTENT_SERVER, else the build's default (likewise below)
    std::string policyServer;
    std::string gdprServer;
    std::string logFile;
    // A race over the network: listen on a port, or join HOST:PORT; the name the rival sees.
    uint16_t raceListenPort = 0;
    std::string raceJoinHost;
    uint16_t raceJoinPort = 0;
    std::string playerName;
    // New Classic deals proved winnable by the solver, and the knowing hint, for this run (the settings key
    // turns them on for good).
    bool winnable = false;
    // Headless: the surface the game is shown on, in pixels (0: the design's 480 x 800).
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    static constexpr int kMinSurface = 100;
    static constexpr int kMaxSurface = 8192;
    // "WxH" within the bounds above; false for anything else.
    static bool parseSurface(const std::string& text, int& width, int& height);
    // The hint shows a winning line's next move, the desktop plays the line on a key and says whether the
    // position can be won, for this run (the settings key solverHint turns it on for good).
    bool solverHint = false;

    bool isRacing() const { return raceListenPort != 0 || !raceJoinHost.empty(); }
    // "software", "gpu", or empty/"auto": the window's renderer (else SPIDER_RENDERER); "gles": headless screenshots
    // through the OpenGL ES 2 renderer.
    std::string renderer;

    // Parses argv; on a bad argument returns null and fills error.
    static std::optional<AppOptions> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
};

} // namespace app
