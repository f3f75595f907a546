/*
 * Starts solver work on a worker thread and hands back a Search to poll. Each start method checks
 * that its feature is on, copies or draws the input on the calling thread, and passes a hook to
 * Search::start. The hook writes its answer into the Search, and m_done then publishes it. The
 * hooks and forced flags live in one static LinkState that the public methods share.
 */
#include "table/SolverLink.h"

#include "engine/Director.h"
#include "engine/SettingsStore.h"

#include <algorithm>

namespace {

struct LinkState {
    SolverLink::Hooks hooks;
    bool forced = false;
    bool hintForced = false;
};

LinkState& state()
{
    static LinkState s;
    return s;
}

int levelOf(const std::vector<int>& description) { return description.empty() ? 1 : description[0]; }

std::vector<DealLayout> drawLayouts(const std::vector<int>& description)
{
    const int count = std::max(1, state().hooks.layoutsToTry(description));
    std::vector<DealLayout> layouts;
    for (int i = 0; i < count; ++i)
        layouts.push_back(RandomLayout::make(description));
    return layouts;
}

} // namespace

SolverLink::Search::~Search()
{
    // The flag must be set before the join, or the join would wait for the search to run its full
    // course.
    m_cancel.store(true);
    if (m_thread.joinable())
        m_thread.join();
}

void SolverLink::Search::start(std::function<void(Search&)> work)
{
    m_thread = std::thread([this, work = std::move(work)] {
        work(*this);
        // Pairs with the acquire load in done(): whoever reads true also sees the results that
        // work wrote before it.
        m_done.store(true, std::memory_order_release);
        // The table looks at the search in its frames: a loop asleep on a still table wakes for the answer.
        engine::Director::requestFrame();
    });
}

DealLayout SolverLink::Search::takeLayout()
{
    // The layout is moved out, so it can be taken once; the join makes sure the worker has
    // finished with it.
    if (m_thread.joinable())
        m_thread.join();
    return std::move(m_layout);
}

void SolverLink::link(Hooks hooks) { state().hooks = std::move(hooks); }

void SolverLink::setForced(bool on) { state().forced = on; }

bool SolverLink::enabled()
{
    const LinkState& s = state();
    if (!s.hooks.layoutsToTry || !s.hooks.pickLayout || !s.hooks.provedLost)
        return false;
    return s.forced || engine::SettingsStore::getInstance().getBoolForKey(kSettingsKey, false);
}

void SolverLink::setHintForced(bool on) { state().hintForced = on; }

bool SolverLink::hintEnabled()
{
    const LinkState& s = state();
    if (!s.hooks.findLine)
        return false;
    return s.hintForced || engine::SettingsStore::getInstance().getBoolForKey(kHintSettingsKey, false);
}

std::unique_ptr<SolverLink::Search> SolverLink::onCopyOf(const PosInfo& board, bool emptyDeal)
{
    std::unique_ptr<Search> search(new Search);
    search->m_board = PosInfo::create();
    // The worker reads this copy while the table goes on changing its own board.
    search->m_board->setPosInfo(&board);
    search->m_emptyDeal = emptyDeal;
    return search;
}

std::unique_ptr<SolverLink::Search> SolverLink::startLine(const PosInfo& board, bool emptyDeal, uint64_t nodes)
{
    if (!hintEnabled())
        return nullptr;
    std::unique_ptr<Search> search = onCopyOf(board, emptyDeal);
    search->m_nodes = nodes;
    // The hook is captured by value, so the worker never reads the shared LinkState.
    search->start([find = state().hooks.findLine](Search& s) {
        s.m_line = find(*s.m_board, s.m_emptyDeal, s.m_nodes, s.m_cancel);
    });
    return search;
}

std::unique_ptr<SolverLink::Search> SolverLink::startClassicLayout(const std::vector<int>& description, bool emptyDeal)
{
    if (!enabled())
        return nullptr;
    std::unique_ptr<Search> search(new Search);
    search->m_layouts = drawLayouts(description);
    search->m_level = levelOf(description);
    search->m_emptyDeal = emptyDeal;
    search->start([pick = state().hooks.pickLayout](Search& s) {
        s.m_layout = pick(std::move(s.m_layouts), s.m_level, s.m_emptyDeal, s.m_cancel);
    });
    return search;
}

std::unique_ptr<SolverLink::Search> SolverLink::startLostProof(const PosInfo& board, bool emptyDeal)
{
    if (!enabled())
        return nullptr;
    std::unique_ptr<Search> search = onCopyOf(board, emptyDeal);
    search->start([proved = state().hooks.provedLost](Search& s) {
        s.m_lost = proved(*s.m_board, s.m_emptyDeal, s.m_cancel);
    });
    return search;
}
