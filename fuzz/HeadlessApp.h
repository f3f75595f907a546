#pragma once
// The headless game, launched once per fuzzing process and brought to its main menu; each run then starts
// from the same place at a cost of microseconds, not a launch.
namespace app {
class Application;
}

namespace fuzz {

app::Application& headlessApp();
// Between runs: the host's bridge made anew, one idle frame, no host calls recorded, no files in the writable
// folder, the records read again (from none).
void resetBetweenRuns();

} // namespace fuzz
