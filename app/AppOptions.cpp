#include "app/AppOptions.h"

#include <charconv>

namespace app {

std::optional<AppOptions> AppOptions::parse(const std::vector<std::string>& args, std::string& error)
{
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "missing value after " + arg;
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--script") {
            if (!value(options.scriptPath))
                return std::nullopt;
        } else if (arg == "--data") {
            if (!value(options.dataDirectory))
                return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(text))
                return std::nullopt;
            options.assetDirectories.push_back(text);
        } else if (arg == "--seed") {
            if (!value(text))
                return std::nullopt;
            uint32_t seed = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (ec != std::errc() || end != text.data() + text.size()) {
                error = "--seed needs a number from 0 to 4294967295, not '" + text + "'";
                return std::nullopt;
            }
            options.seed = seed;
        } else if (arg == "--host-language") {
            if (!value(options.hostLanguage))
                return std::nullopt;
        } else if (arg == "--host-country") {
            if (!value(options.hostCountry))
                return std::nullopt;
        } else if (arg == "--host-package") {
            if (!value(options.hostPackage))
                return std::nullopt;
        } else if (arg == "--content-server") {
            if (!value(options.contentServer))
                return std::nullopt;
        } else if (arg == "--log") {
            if (!value(options.logFile))
                return std::nullopt;
        } else if (arg == "--renderer") {
            if (!value(options.renderer))
                return std::nullopt;
            if (options.renderer != "software" && options.renderer != "gpu" && options.renderer != "auto") {
                error = "--renderer takes software, gpu or auto, not '" + options.renderer + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    if (options.headless && options.scriptPath.empty() && !options.help) {
        error = "--headless needs --script FILE";
        return std::nullopt;
    }
    return options;
}

std::string AppOptions::usage()
{
    return "usage: spider [options]\n"
           "       spider --headless --script FILE [options]\n"
           "\n"
           "  --headless              run without a window, driven by a script (see --script)\n"
           "  --script FILE           headless script: one command a line\n"
           "  --data DIR              where saved games, records and settings are kept\n"
           "                          (default: $XDG_DATA_HOME/spider, or ~/.local/share/spider)\n"
           "  --assets DIR            look for pictures and sounds in DIR first (repeatable)\n"
           "  --seed N                seed the deal generator, so a deal can be reproduced\n"
           "  --host-language CODE    device language reported by the host (default en)\n"
           "  --host-country CODE     device country reported by the host (default us)\n"
           "  --host-package NAME     application package name reported by the host\n"
           "  --content-server URL    base address of the content server\n"
           "  --log FILE              also write the debug log to FILE\n"
           "  --renderer KIND         software, gpu or auto (default; also SPIDER_RENDERER): the GPU only\n"
           "                          where there is one, SDL's software renderer otherwise\n"
           "  --help                  show this text\n";
}

} // namespace app
