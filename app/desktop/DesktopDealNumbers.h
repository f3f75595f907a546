#pragma once
// Numbered Classic deals on the desktop. Every new Classic deal is drawn from a number: the deal generator is
// seeded with it first, so a number always deals the same cards, the same that `spider-solve --seed N` takes
// (with --winnable, the first layout proved winnable from it, as `spider-solve --winnable --seed N`). The
// first deal after `--seed S` is deal S, exactly the deal S has always made; later ones draw their number
// from the generator. `--deal N` and Ctrl+G ask for a number. The number of the game on the table is kept in
// "desktop_deal.txt" with a fingerprint of its deal, so the saved game has it again after a restart, and a
// file that speaks of another deal gives no number rather than a wrong one.
#include "table/TableObserver.h"

#include <cstdint>
#include <optional>
#include <string>

class PosInfo;

namespace app {

struct AppOptions;

class DesktopDealNumbers {
public:
    static constexpr const char* kFileName = "desktop_deal.txt";

    static DesktopDealNumbers& shared();
    // A new run: --seed and --deal, nothing dealt yet, the file read again when needed.
    void configure(const AppOptions& options);

    // The number the new Classic deal being made is drawn from.
    uint32_t numberForNewDeal();
    // The next new Classic deal is this one.
    void request(uint32_t number) { m_requested = number; }
    void dealStarted(TableObserver::DealKind kind);
    void tableCleared() { m_current.reset(); }
    // The number of the Classic deal on the table, when known.
    std::optional<uint32_t> current() const { return m_current; }

    // True when the Classic table could start a new game now (a game in play, nothing over it).
    static bool tableTakesNewDeal();
    // Replaces the Classic game on the table by deal `number` at its level; false when it cannot now.
    bool dealNow(uint32_t number);

    // Which cards lie where in a deal, as text; equal deals give equal prints.
    static std::string fingerprint(const PosInfo& board);
    struct Stored {
        uint32_t number = 0;
        std::string fingerprint;
    };
    // The file's text ("spider deal 1", then the number and the fingerprint); null when it does not check out.
    static std::optional<Stored> parse(const std::string& text);
    static std::string format(const Stored& stored);

private:
    std::optional<Stored> readFile() const;

    std::optional<uint32_t> m_seed;      // --seed, until the first new Classic deal
    std::optional<uint32_t> m_requested; // --deal or Ctrl+G, until dealt
    std::optional<uint32_t> m_dealing;   // the new deal being made
    std::optional<uint32_t> m_current;
};

} // namespace app
