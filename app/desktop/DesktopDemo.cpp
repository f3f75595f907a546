/*
 * Plays the solver's line on the open table, one move at a time, from a poll scheduled on that
 * table. start() checks that play is possible, installs the listeners that end the demo and
 * schedules frame(). Each frame() waits for a still table, takes the next step from the shared
 * known line or from a search it runs across several polls, and plays it. stop() undoes all that
 * start() set up and is the common end for a win, a failure and the player's input.
 */
#include "app/desktop/DesktopDemo.h"

#include "app/MenuItemFinder.h"
#include "app/desktop/DesktopShortcuts.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "records/hGameControl.h"
#include "rules/RunRules.h"
#include "table/SpiderGameScene.h"
#include "table/TableObserver.h"

namespace app {

namespace {

constexpr const char* kPoll = "desktopDemo";
// Before every other listener: the key or click that stops the demo goes no further.
constexpr int kListenerPriority = -100000;

bool hintPressable() { return MenuItemFinder::pressableItemShowing(DesktopShortcuts::kHintButton) != nullptr; }

} // namespace

DesktopDemo& DesktopDemo::shared()
{
    static DesktopDemo demo;
    return demo;
}

bool DesktopDemo::start()
{
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    // Never in a race: the rival plays alone.
    if (m_running || !table || !SolverLink::hintEnabled() || !hintPressable() || table->hasTouchSelection() ||
        hGameControl::shareInstance()->m_tNowPlayGameKind == eGameKind_Multi)
        return false;
    m_running = true;
    // The count is cleared here and not in stop(), so movesPlayed() still tells the last demo's
    // total after it has ended.
    m_moves = 0;
    listen();
    table->schedulePoll(kPoll, [this](float) { frame(); });
    return true;
}

void DesktopDemo::listen()
{
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    m_keys = engine::EventListenerKeyboard::create();
    m_keys->onKeyReleased = [this](int, engine::Event* event) {
        event->stopPropagation();
        stop();
    };
    events.addListenerWithFixedPriority(m_keys, kListenerPriority);
    m_touches = engine::EventListenerTouchOneByOne::create();
    m_touches->setSwallowTouches(true);
    m_touches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        stop();
        return true; // the click is the demo's: nothing is picked up with it
    };
    events.addListenerWithFixedPriority(m_touches, kListenerPriority);
}

// May be called at any time: without a running demo it returns at once, so the listeners below are
// there whenever they are removed.
void DesktopDemo::stop()
{
    if (!m_running)
        return;
    m_running = false;
    // Drops a search still under way, so the next demo begins its own from the position it finds.
    m_search.reset();
    if (SpiderGameScene* table = SpiderGameScene::existingInstance())
        table->unschedule(kPoll);
    // A claimed touch keeps its listener until it ends, so the click that stopped the demo reaches no one.
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    events.removeEventListener(m_keys.get());
    events.removeEventListener(m_touches.get());
    m_keys = nullptr;
    m_touches = nullptr;
    engine::logf("demo: stopped after %d moves", m_moves);
}

bool DesktopDemo::stopOnKey()
{
    if (!m_running)
        return false;
    stop();
    return true;
}

void DesktopDemo::frame()
{
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    // A table that has gone or a finished game ends the demo. This comes before the test for
    // moving cards, so a won game does not wait for the hint button.
    if (!table || RunRules::allCellsFilled(*table->m_CPosInfo)) {
        stop();
        return;
    }
    // The table's own pace: the next move once the cards lie still and nothing is over the table.
    if (table->isAnyCardSpriteMoving() || !hintPressable())
        return;
    const PosInfo& board = *table->m_CPosInfo;
    // The step is looked up afresh from the board each time and no place in the line is
    // remembered, so a known line serves from any position on it.
    std::optional<SolverLine::Step> step = SolverLine::known().stepFrom(board);
    if (!step) {
        if (!m_search) {
            // The search spans polls: this one starts it and returns, later ones return until it
            // is done. If none can be started the demo stops.
            m_search = SolverLink::startLine(board, hGameControl::shareInstance()->m_bEmptyDeal, kNodes);
            if (!m_search)
                stop();
            return;
        }
        if (!m_search->done())
            return;
        const SolverLine line = m_search->line();
        m_search.reset();
        // The result is kept only when it reached a verdict and began at the position now on the
        // table. Otherwise the known line stays as it was, and the look-up below decides whether
        // play goes on.
        if (line.verdict != SolverLine::Verdict::Unknown && line.start == SolverLine::keyOf(board))
            SolverLine::known() = line;
        step = SolverLine::known().stepFrom(board);
        if (!step) {
            engine::logf("demo: no winning line known from here");
            stop();
            return;
        }
    }
    table->removeHintSprites();
    // A step holds the number of cards to move, while playRun() is given the index of the first
    // one. Moving 3 cards from a column of 9 starts at index 9 - 3 = 6.
    const bool played = step->deal ? table->playStockDeal()
                                   : table->playRun(step->from,
                                                    board.m_CFieldCell[size_t(step->from)]->count() - step->count,
                                                    step->to);
    if (!played) {
        engine::logf("demo: the table refused the line's move; stopping");
        stop();
        return;
    }
    ++m_moves;
    // Each demo move is reported as a hint as well as a move, and only after the table has
    // accepted it.
    TableObserver::current().hintShown();
    TableObserver::current().movePlayed();
}

} // namespace app
