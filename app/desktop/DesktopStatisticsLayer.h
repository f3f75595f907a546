#pragma once
// S on the desktop: a card over the running screen with the statistics, a column per level and one for the
// stages. A click, S, Esc or Backspace closes it.
#include "app/desktop/DesktopCardLayer.h"
#include "app/desktop/DesktopStatistics.h"

#include <array>
#include <string>
#include <vector>

namespace app {

class DesktopStatisticsLayer : public DesktopCardLayer {
public:
    static constexpr int kTag = 4301;
    static constexpr int kColumns = 1 + DesktopStatistics::kRowCount;
    using Line = std::array<std::string, kColumns>;

    static bool toggle();
    static bool isOpen();
    // What the card shows, a line at a time: the heading line, then a name and a value per column; the words in
    // the language of the message tables' index.
    static std::vector<Line> lines(const DesktopStatistics::Data& data, int starsWon, int starsToWin, int language);
    static std::string timeText(int seconds); // "m:ss"

    const char* typeName() const override { return "DesktopStatisticsLayer"; }

private:
    DesktopStatisticsLayer() = default;
    bool init() override;
};

} // namespace app
