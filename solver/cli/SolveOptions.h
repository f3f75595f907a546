#pragma once
// The command line of spider-solve.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace solver {

struct SolveOptions {
    int suits = 1;
    uint32_t seed = 1;
    uint32_t count = 1;
    std::optional<bool> emptyDeal; // the game's default (on) unless given
    std::string boardPath;         // --board FILE: decide a saved board instead of seeded deals
    int stage = 0;                 // --stage K: deal stage K (1-based) of the stage table instead of Classic
    std::string stagesPath;        // the stage table for --stage; the shipped one by default
    bool json = false;
    double budgetMs = 1000;
    uint64_t budgetNodes = 0;
    bool summary = false;          // a closing line of figures (standard error with --json)
    bool winnable = false;         // the deals of `spider --winnable`
    bool showDeal = false;         // print each deal (as the headless dump shows a table) instead of deciding it
    bool help = false;

    // Null with `error` set for a bad command line.
    static std::optional<SolveOptions> parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();
};

} // namespace solver
