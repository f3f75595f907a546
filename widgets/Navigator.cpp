/*
 * Holds one opener per screen and one end handler for the whole program; they are registered first
 * and looked up when a screen is left.
 */
#include "widgets/Navigator.h"

#include "engine/Log.h"

#include <map>

namespace {
// Built on first use, so registration works however early it happens.
std::map<ScreenName, Navigator::Opener>& openers()
{
    static std::map<ScreenName, Navigator::Opener> table;
    return table;
}
std::function<void()>& endHandler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

void Navigator::defineEnd(std::function<void()> handler) { endHandler() = std::move(handler); }

void Navigator::endApplication()
{
    if (!endHandler()) {
        engine::logf("Navigator: no end handler registered");
        return;
    }
    // Runs a copy, so the handler may call defineEnd without destroying itself.
    std::function<void()> handler = endHandler();
    handler();
}

void Navigator::define(ScreenName screen, Opener opener) { openers()[screen] = std::move(opener); }

bool Navigator::has(ScreenName screen)
{
    auto found = openers().find(screen);
    // An entry holding an empty function counts as not registered, as in open.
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
