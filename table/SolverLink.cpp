#include "table/SolverLink.h"

#include "engine/SettingsStore.h"

namespace {

struct LinkState {
    SolverLink::Hooks hooks;
    bool forced = false;
};

LinkState& state()
{
    static LinkState s;
    return s;
}

} // namespace

void SolverLink::link(Hooks hooks) { state().hooks = std::move(hooks); }

void SolverLink::setForced(bool on) { state().forced = on; }

bool SolverLink::enabled()
{
    const LinkState& s = state();
    if (!s.hooks.winnableLayout || !s.hooks.provedLost)
        return false;
    return s.forced || engine::SettingsStore::getInstance().getBoolForKey(kSettingsKey, false);
}

DealLayout SolverLink::classicLayout(const std::vector<int>& description, bool emptyDeal)
{
    return enabled() ? state().hooks.winnableLayout(description, emptyDeal) : RandomLayout::make(description);
}

bool SolverLink::provedLost(const PosInfo& board, bool emptyDeal)
{
    return enabled() && state().hooks.provedLost(board, emptyDeal);
}
