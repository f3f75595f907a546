#include "widgets/Navigator.h"

#include "engine/Log.h"

#include <map>

namespace {
std::map<ScreenName, Navigator::Opener>& openers()
{
    static std::map<ScreenName, Navigator::Opener> table;
    return table;
}
} // namespace

void Navigator::define(ScreenName screen, Opener opener) { openers()[screen] = std::move(opener); }

bool Navigator::has(ScreenName screen)
{
    auto found = openers().find(screen);
    return found != openers().end() && found->second;
}

bool Navigator::open(ScreenName screen)
{
    auto found = openers().find(screen);
    if (found == openers().end() || !found->second) {
        engine::logf("Navigator: no screen registered for %d ", static_cast<int>(screen));
        return false;
    }
    // A copy: the opener may redefine screens while it runs.
    Opener opener = found->second;
    opener();
    return true;
}
