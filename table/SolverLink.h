#pragma once
// The table's link to the solver, made by the app at start-up: the solver is built over the rules, so the
// table cannot depend on it. Winnable deals and the knowing hint are on with --winnable (for the run) or the
// settings key; off, or with nothing linked, deals and hints are exactly as without a solver.
//
// Searches run on a worker thread of their own: the table starts one, asks each frame whether it is done (an
// ended search asks the loop for a frame, so a sleeping loop hears of it at once), and drops it (which stops
// it within a millisecond) when a move, an undo or a new game makes it moot.
#include "rules/PosInfo.h"
#include "rules/RandomLayout.h"
#include "table/SolverLine.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class SolverLink {
public:
    // In the engine's settings store; off unless set.
    static constexpr const char* kSettingsKey = "solverWinnableDeals";
    // The solver's hint (a winning line's next move), the demo and the verdict; off unless set.
    static constexpr const char* kHintSettingsKey = "solverHint";

    // The hooks run on the worker thread, on records that thread alone holds until it ends; they stop soon
    // after `cancel` is set.
    struct Hooks {
        // How many layouts of this description the search may try.
        std::function<int(const std::vector<int>& description)> layoutsToTry;
        // The first of the layouts (drawn beforehand, in order) proved winnable, or else the last one tried.
        std::function<DealLayout(std::vector<DealLayout> layouts, int level, bool emptyDeal,
                                 const std::atomic<bool>& cancel)>
            pickLayout;
        // True only when no line of play from the board wins.
        std::function<bool(const PosInfo& board, bool emptyDeal, const std::atomic<bool>& cancel)> provedLost;
        // A winning line from the board within `nodes` boards, a proved loss, or nothing known.
        std::function<SolverLine(const PosInfo& board, bool emptyDeal, uint64_t nodes, const std::atomic<bool>& cancel)>
            findLine;
    };

    // One search on the worker thread. Dropping it stops the search and waits for the thread.
    class Search {
    public:
        ~Search();
        Search(const Search&) = delete;
        Search& operator=(const Search&) = delete;

        bool done() const { return m_done.load(std::memory_order_acquire); }
        // Once done: the layout to deal (a deal search) or whether the board is lost (a lost-line search).
        DealLayout takeLayout();
        bool provedLost() const { return m_lost; }
        const SolverLine& line() const { return m_line; }

    private:
        friend class SolverLink;
        Search() = default;
        void start(std::function<void(Search&)> work);

        std::atomic<bool> m_cancel{false};
        std::atomic<bool> m_done{false};
        std::thread m_thread;
        std::vector<DealLayout> m_layouts;
        DealLayout m_layout;
        engine::RefPtr<PosInfo> m_board;
        int m_level = 1;
        bool m_emptyDeal = true;
        bool m_lost = false;
        uint64_t m_nodes = 0;
        SolverLine m_line;
    };

    static void link(Hooks hooks);
    static void setForced(bool on);
    static bool enabled();
    static void setHintForced(bool on);
    static bool hintEnabled();

    // A new Classic deal's layout, proved winnable within the budget when it can be. Null when not enabled
    // (deal the game's own layout then). The layouts are drawn here, from the shared random generator, so the
    // game thread alone ever touches it.
    static std::unique_ptr<Search> startClassicLayout(const std::vector<int>& description, bool emptyDeal);
    // Whether no line of play from the board wins. Null when not enabled. The search works on a copy.
    static std::unique_ptr<Search> startLostProof(const PosInfo& board, bool emptyDeal);
    // A winning line from the board (or a proof there is none) within `nodes` boards. Null when the solver's
    // hint is not on. The search works on a copy.
    static std::unique_ptr<Search> startLine(const PosInfo& board, bool emptyDeal, uint64_t nodes);

private:
    // A search not yet started over a copy of the board.
    static std::unique_ptr<Search> onCopyOf(const PosInfo& board, bool emptyDeal);
};
