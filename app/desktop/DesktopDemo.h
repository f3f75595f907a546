#pragma once
// The demo: plays the solver's winning line from the position on the table, move by move with the table's own
// animations, each move counted as the player's; any key or click stops it. It plays while the solver's hint
// is on and the hint button could be pressed (no popup, no card held), and stops at the win, when the line
// runs out or when the solver knows none.
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "table/SolverLink.h"

#include <memory>

namespace app {

class DesktopDemo {
public:
    // Boards a search for the line may enter when no known line passes through the table's position.
    static constexpr uint64_t kNodes = 4000000;

    static DesktopDemo& shared();

    // False when it cannot play now (the option off, no table, a race, the hint button not pressable).
    bool start();
    void stop();
    bool running() const { return m_running; }
    int movesPlayed() const { return m_moves; }
    // A key from the window while it plays: it stops, and the key does nothing else.
    bool stopOnKey();

private:
    void frame();
    void listen();

    bool m_running = false;
    int m_moves = 0;
    std::unique_ptr<SolverLink::Search> m_search;
    engine::RefPtr<engine::EventListenerKeyboard> m_keys;
    engine::RefPtr<engine::EventListenerTouchOneByOne> m_touches;
};

} // namespace app
