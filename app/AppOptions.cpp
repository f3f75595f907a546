/*
 * Reads command-line words from left to right into one AppOptions value, then checks the
 * combinations that can only be judged once all the words are known. The first problem found fills
 * error and returns an empty optional, so a caller gets complete options or none. The surface-size
 * parser sits apart from the option loop because the headless runner's surface command applies the
 * same rule. The help text is plain text beside the parser, so an option added to one has to be
 * added to the other by hand.
 */
#include "app/AppOptions.h"

#include "host/RaceAddress.h"

#include <charconv>

namespace app {

// Expects the words after the program name, since the first element is already matched as an
// option. A repeated option overwrites its earlier value, except --assets, which collects. On
// success error is left as the caller passed it.
std::optional<AppOptions> AppOptions::parse(const std::vector<std::string>& args, std::string& error)
{
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next word whatever it looks like: "--log --help" logs to a file named "--help"
        // and shows no help. arg refers to the vector's element, not to the index, so it still
        // names the option in later messages after i has moved.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "missing value after " + arg;
                return false;
            }
            // Moving i here makes the loop's own ++i step past the value, which would otherwise be
            // read as an option.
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
            // Appending keeps the order given on the command line, and that is the order the
            // folders are searched in.
            options.assetDirectories.push_back(text);
        } else if (arg == "--seed" || arg == "--deal") {
            // Both options take the same 32-bit number, so they share the parsing; arg decides at
            // the end which field receives it.
            if (!value(text))
                return std::nullopt;
            uint32_t number = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
            // from_chars stops at the first character it cannot use, so the end test is what
            // rejects "12abc", where it reads 12 and stops at 'a'. 4294967296 comes back as an
            // out-of-range error, and "-1" fails because an unsigned target takes no sign.
            if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
                error = arg + " needs a number from 0 to 4294967295, not '" + text + "'";
                return std::nullopt;
            }
            (arg == "--seed" ? options.seed : options.deal) = number;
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
        } else if (arg == "--policy-server") {
            if (!value(options.policyServer))
                return std::nullopt;
        } else if (arg == "--gdpr-server") {
            if (!value(options.gdprServer))
                return std::nullopt;
        } else if (arg == "--log") {
            if (!value(options.logFile))
                return std::nullopt;
        } else if (arg == "--race-listen") {
            if (!value(text))
                return std::nullopt;
            // Parsed into a type wider than the 16-bit field, so 70000 is seen as 70000 and
            // refused instead of wrapping to 4464. Port 0 is refused too, because 0 in
            // raceListenPort means that no race is being listened for.
            unsigned port = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
            if (ec != std::errc() || end != text.data() + text.size() || port == 0 || port > 65535) {
                error = "--race-listen needs a port from 1 to 65535, not '" + text + "'";
                return std::nullopt;
            }
            options.raceListenPort = static_cast<uint16_t>(port);
        } else if (arg == "--race-join") {
            if (!value(text))
                return std::nullopt;
            if (!host::RaceAddress::parse(text, options.raceJoinHost, options.raceJoinPort)) {
                error = "--race-join needs HOST:PORT, not '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--winnable") {
            options.winnable = true;
        } else if (arg == "--surface") {
            if (!value(text))
                return std::nullopt;
            // Width and height are written together or not at all, so later code can test the
            // width alone.
            if (!parseSurface(text, options.surfaceWidth, options.surfaceHeight)) {
                error = "--surface needs WIDTHxHEIGHT in pixels, each from 100 to 8192, not '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--solver-hint") {
            options.solverHint = true;
        } else if (arg == "--player-name") {
            if (!value(options.playerName))
                return std::nullopt;
        } else if (arg == "--renderer") {
            if (!value(options.renderer))
                return std::nullopt;
            // The word is stored before it is checked; a bad one is discarded together with the
            // options. An empty word is refused here, although an empty renderer is the normal
            // state when the option is absent.
            if (options.renderer != "software" && options.renderer != "gpu" && options.renderer != "auto" &&
                options.renderer != "gles") {
                error = "--renderer takes software, gpu, auto or gles, not '" + options.renderer + "'";
                return std::nullopt;
            }
        } else {
            // There are no positional arguments, so a stray file name ends up here as well.
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // These checks wait until the loop is done so that the order of the words does not matter:
    // "--surface 800x600 --headless" passes just like the reverse. --help lifts the three checks
    // below this one, but not this one.
    if (options.raceListenPort != 0 && !options.raceJoinHost.empty()) {
        error = "--race-listen and --race-join cannot be used together";
        return std::nullopt;
    }
    if (options.renderer == "gles" && !options.headless && !options.help) {
        error = "--renderer gles draws headless screenshots only (with --headless)";
        return std::nullopt;
    }
    if (options.surfaceWidth > 0 && !options.headless && !options.help) {
        error = "--surface sets the headless runner's surface (with --headless); a window takes its own size";
        return std::nullopt;
    }
    if (options.headless && options.scriptPath.empty() && !options.help) {
        error = "--headless needs --script FILE";
        return std::nullopt;
    }
    return options;
}

// Splits at the first lowercase x: "800x600" gives 800 from the characters before index 3 and 600
// from those after it. In "800x600x2" the height part is "600x2", which does not parse to its end,
// so the result is false. The outputs are untouched on failure.
bool AppOptions::parseSurface(const std::string& text, int& width, int& height)
{
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    int w = 0, h = 0;
    // Succeeds only when the whole range is one number. An empty side, as in "x600" or "800x", is
    // refused.
    auto number = [](const char* begin, const char* end, int& out) {
        auto [stop, ec] = std::from_chars(begin, end, out);
        return begin != end && ec == std::errc() && stop == end;
    };
    if (!number(text.data(), text.data() + x, w) || !number(text.data() + x + 1, text.data() + text.size(), h))
        return false;
    // Both bounds are inclusive, so 100x8192 passes and 99x800 does not. Negative numbers do parse
    // as int and are turned away here.
    if (w < kMinSurface || h < kMinSurface || w > kMaxSurface || h > kMaxSurface)
        return false;
    width = w;
    height = h;
    return true;
}

// The pieces are joined into one literal, so each line of the text needs its own newline. The
// defaults and limits quoted in it are typed out, not taken from the constants.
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
           "  --seed N                seed the deal generator, so a deal can be reproduced (the first\n"
           "                          Classic deal is deal number N)\n"
           "  --deal N                the next new Classic game, at the level chosen, is deal number N\n"
           "  --host-language CODE    device language: a code (ko, pt-BR) or the index of the\n"
           "                          game's languages (default: the locale, else en; headless: en)\n"
           "  --host-country CODE     device country: a region (kr) or a calling code\n"
           "                          (default: the locale, else us; headless: us)\n"
           "  --host-package NAME     application package name reported by the host\n"
           "  --content-server URL    base address of the content server (also SPIDER_CONTENT_SERVER)\n"
           "  --policy-server URL     where the terms and privacy pages are (also SPIDER_POLICY_SERVER)\n"
           "  --gdpr-server URL       where the GDPR information page is (also SPIDER_GDPR_SERVER)\n"
           "  --log FILE              also write the debug log to FILE\n"
           "  --race-listen PORT      race a friend: wait for one rival on this UDP port\n"
           "  --race-join HOST:PORT   race a friend: connect to a copy started with --race-listen\n"
           "  --player-name NAME      the name your rival sees (default: your login name)\n"
           "  --renderer KIND         software, gpu or auto (default; also SPIDER_RENDERER): the GPU only\n"
           "                          where there is one, SDL's software renderer otherwise; with\n"
           "                          --headless, gles draws the screenshots through the phone's\n"
           "                          OpenGL ES 2 renderer in an offscreen EGL context (default software)\n"
           "  --winnable              deal only Classic games the solver proves winnable, and have the\n"
           "                          hint say when no winning line is left (also the settings key\n"
           "                          solverWinnableDeals in UserDefault.xml)\n"
           "  --surface WxH           with --headless: the surface's size in pixels (default 480x800); a\n"
           "                          wider one lays the table out across it, screenshots are that size\n"
           "  --solver-hint           the hint shows the next move of a winning line, P plays the line,\n"
           "                          and the table says whether it can still be won (also the settings\n"
           "                          key solverHint)\n"
           "  --help                  show this text\n";
}

} // namespace app
