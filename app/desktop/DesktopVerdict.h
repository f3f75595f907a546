#pragma once
// The verdict on the table, with the solver's hint on: whether the position can still be won (a winning line
// is known), is proved lost, or is not known yet. After each move the solver looks again on its worker
// thread; the game thread only compares boards and turns a label's text.
#include "engine/Geometry.h"
#include "table/SolverLink.h"

#include <memory>
#include <string>

namespace app {

class DesktopVerdict {
public:
    // Boards each look may enter.
    static constexpr uint64_t kNodes = 1500000;
    static constexpr int kTag = 4890; // the label, on the running scene, under the desktop's cards

    static DesktopVerdict& shared();

    // Once a frame.
    void frame();
    // "won", "lost", "unknown", or "" when there is no verdict to show (the option off, no table).
    std::string current() const;
    static const char* text(SolverLine::Verdict verdict);
    bool searching() const { return m_search != nullptr; }

private:
    void show(bool visible);
    static engine::Vec2 place();

    std::unique_ptr<SolverLink::Search> m_search;
    std::string m_key; // the board the verdict is about
    SolverLine::Verdict m_verdict = SolverLine::Verdict::Unknown;
    bool m_shown = false;
};

} // namespace app
