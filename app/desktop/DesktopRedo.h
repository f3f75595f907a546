#pragma once
// Redo on the desktop: each undo press remembers the player's action it took back (a run moved, a row dealt
// from the stock; a completed run comes again by itself), and redo plays the last one again as the player's
// own move, counted and charged. Any new move, deal or game forgets them all. Redo can be done exactly when
// the undo button could be pressed: not while cards move or are held, nor under a popup, nor in a race.
#include "rules/StackGameData.h"

#include <optional>
#include <vector>

namespace app {

class DesktopRedo {
public:
    struct Step {
        enum class Kind { Run, StockDeal } kind = Kind::Run;
        int column = -1; // a run: from (column, index) onto target
        int index = -1;
        int target = -1;
        bool operator==(const Step&) const = default;
    };

    static DesktopRedo& shared();

    // The action an undo press takes back from this stack: its newest step below any completed runs (which
    // the undo takes back with it). None when the stack is empty or the step is not one a player makes.
    static std::optional<Step> actionUndoneBy(const StackGameDataArray& stack);

    void undoStarting(const StackGameDataArray& stack);
    void forget() { m_steps.clear(); }
    // The steps that could be redone, the next one last.
    const std::vector<Step>& steps() const { return m_steps; }
    // True when the table would take a redo now (and there is one).
    bool canRedo() const;
    // Plays the last undone step again; false (nothing changes) when it cannot be done now.
    bool redo();

private:
    std::vector<Step> m_steps;
};

} // namespace app
