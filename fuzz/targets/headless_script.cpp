// The headless runner's scripts: any text is run line by line or stopped at a bad line, never anything
// else. The game is launched once; each script gets at most a second of game clock.
#include "app/Application.h"
#include "app/HeadlessRunner.h"
#include "engine/Director.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/HeadlessApp.h"

#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::headlessApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::resetBetweenRuns();
    std::vector<std::string> lines;
    std::istringstream text {std::string(fuzz::bytesOf(data, size))};
    for (std::string line; lines.size() < 64 && std::getline(text, line);) {
        // Files and screenshots would land outside the writable folder; dumps to standard output flood it.
        if (line.find("screenshot") != std::string::npos || line.find("dump") != std::string::npos)
            continue;
        lines.push_back(line);
    }
    app::HeadlessRunner runner(fuzz::headlessApp());
    runner.setFrameBudget(60);
    const int code = runner.runLines(lines);
    if (code != 0 && code != 2)
        fuzz::broken("a script line ended the run with neither success nor the bad-line code");
    // The screen a script reached stays for the next one, but not the background: frames would stand still.
    if (!engine::Director::getInstance().isAnimating())
        fuzz::headlessApp().enterForeground();
    return 0;
}
