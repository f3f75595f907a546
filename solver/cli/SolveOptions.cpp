/*
 * Turns the command line's arguments into a SolveOptions value, or into an error text and no
 * value. One pass from left to right fills the options; an option with a value consumes the
 * argument after it, and numeric values must convert as a whole. Checks that involve two options
 * wait until the pass is over, so the order on the command line does not matter. An option given
 * twice keeps its last value.
 */
#include "solver/cli/SolveOptions.h"

#include <charconv>

namespace solver {

namespace {

// Converts the whole text or fails. std::from_chars skips no leading spaces and accepts no plus
// sign, and it stops at the first character that does not fit: for "12x" the end pointer rests on
// the x, short of the end of the text, so the result is false. Empty text and values too large for
// T come back as an error code. For the unsigned options a minus sign fails as well.
template <typename T>
bool number(const std::string& text, T& out)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

std::optional<SolveOptions> SolveOptions::parse(const std::vector<std::string>& args, std::string& error)
{
    SolveOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Fetches the current option's value and moves i onto it, so the loop does not read that
        // value as an option. Whatever follows is taken, even text that starts with dashes:
        // "--board --json" asks for a board file named --json. A null return means error is
        // already set.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        const std::string* v = nullptr;
        // Help does not end the pass, so a bad option after it still makes the whole command line
        // fail.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--winnable") {
            o.winnable = true;
        } else if (arg == "--show-deal") {
            o.showDeal = true;
        } else if (arg == "--summary") {
            o.summary = true;
        } else if (arg == "--suits") {
            if (!(v = value()))
                return std::nullopt;
            // A value such as 3 converts and is stored before the range test refuses it, which
            // does no harm because o is dropped on failure.
            if (!number(*v, o.suits) || (o.suits != 1 && o.suits != 2 && o.suits != 4)) {
                error = "--suits takes 1, 2 or 4, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            if (!(v = value()))
                return std::nullopt;
            if (!number(*v, o.seed)) {
                error = "--seed needs a number from 0 to 4294967295, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--count") {
            if (!(v = value()))
                return std::nullopt;
            // Refusing 0 also keeps the seed range check after the loop sound, since that check
            // subtracts 1 from the count.
            if (!number(*v, o.count) || o.count == 0) {
                error = "--count needs a positive number, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--empty-deal") {
            if (!(v = value()))
                return std::nullopt;
            if (*v != "on" && *v != "off") {
                error = "--empty-deal takes on or off, not '" + *v + "'";
                return std::nullopt;
            }
            o.emptyDeal = *v == "on";
        } else if (arg == "--board") {
            if (!(v = value()))
                return std::nullopt;
            o.boardPath = *v;
        } else if (arg == "--stage") {
            if (!(v = value()))
                return std::nullopt;
            // Stage 0 must be refused because 0 in the field means that no stage was asked for.
            if (!number(*v, o.stage) || o.stage < 1) {
                error = "--stage needs a stage number from 1, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--stages") {
            if (!(v = value()))
                return std::nullopt;
            o.stagesPath = *v;
        } else if (arg == "--budget-ms") {
            if (!(v = value()))
                return std::nullopt;
            if (!number(*v, o.budgetMs) || o.budgetMs < 0) {
                error = "--budget-ms needs a number of milliseconds (0: no limit), not '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--budget-nodes") {
            if (!(v = value()))
                return std::nullopt;
            if (!number(*v, o.budgetNodes)) {
                error = "--budget-nodes needs a number of boards (0: no limit), not '" + *v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    // Tests the last seed of the range in 64 bits, where the sum cannot wrap. Seed 4294967295 with
    // count 1 ends at 4294967295 and passes; with count 2 it ends at 4294967296 and is refused.
    if (uint64_t(o.seed) + o.count - 1 > 0xFFFFFFFFull) {
        error = "--seed + --count runs past 4294967295";
        return std::nullopt;
    }
    if (!o.boardPath.empty() && o.stage > 0) {
        error = "--board and --stage do not go together";
        return std::nullopt;
    }
    // Runs after the pass, so --winnable is refused beside a board or a stage whichever came
    // first.
    if (o.winnable && (!o.boardPath.empty() || o.stage > 0)) {
        error = "--winnable is for seeded Classic deals";
        return std::nullopt;
    }
    return o;
}

const char* SolveOptions::usage()
{
    return "usage: spider-solve [--suits 1|2|4] [--seed N] [--count K] [--empty-deal on|off] [--json]\n"
           "       spider-solve --board FILE [--empty-deal on|off] [--json]\n"
           "       spider-solve --stage K [--stages FILE] [--seed N] [--count K] [--json]\n"
           "Decides Spider deals: won (with the moves), lost (every reachable board tried) or unknown.\n"
           "  --suits 1|2|4           Classic deals at this many suits (default 1)\n"
           "  --seed N --count K      the first Classic deal of `spider --seed S` for S = N .. N+K-1\n"
           "  --winnable              the deals of `spider --winnable --seed S` (drawn until proved winnable)\n"
           "  --empty-deal on|off     whether the stock deals while a column is empty (the game's default: on)\n"
           "  --board FILE            decide a saved board (SaveKind_NowClassicMode.plist or a retry file)\n"
           "  --stage K               deal stage K of the stage table (--stages FILE, else the shipped one)\n"
           "  --budget-ms MS          time budget per deal, 0 for none (default 1000)\n"
           "  --budget-nodes N        node budget per deal, 0 for none (default none; decides reproducibly)\n"
           "  --json                  one JSON object a line: seed, suits, result, nodes, ms, moves\n"
           "  --show-deal             print each deal (field, home, deck as the headless dump has them) instead\n"
           "  --summary               a closing line with the shares decided and won, the times and the peak memory\n"
           "Every won solution is replayed through the game's rules; a replay that fails exits with 1.\n";
}

} // namespace solver
