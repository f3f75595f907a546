#pragma once
// Crash testing of the save path (scripts/killtest). With SPIDER_KILL_AT=n in the environment, the n-th call of
// reach() in the process kills it on the spot with SIGKILL, as a phone killing the app would. Without the
// variable (the normal case) reach() does nothing. The file writer calls it around each of its steps.
namespace engine {

class KillPoint {
public:
    static void reach();
};

} // namespace engine
