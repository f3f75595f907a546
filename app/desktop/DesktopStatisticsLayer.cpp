/*
 * Shows the statistics card, a grid with one line per figure and one column per level plus the
 * stages. lines() turns the numbers into text without touching the screen, and init() lays that
 * text out as labels, so the card shows the figures as they stood when it was opened. toggle() is
 * the way in and out: it finds an open card by its tag and closes it, or builds a new one.
 */
#include "app/desktop/DesktopStatisticsLayer.h"

#include "app/desktop/DesktopTexts.h"

#include "engine/Scene.h"
#include "records/hGameControl.h"
#include "widgets/TextFit.h"

#include <algorithm>

using engine::RefPtr;

namespace app {

namespace {
constexpr float kCardWidth = 460.0f;
// The heading, ten figures and the stars make the twelve; another line in lines() needs 30 more
// units of room.
constexpr float kCardHeight = 460.0f; // twelve lines
constexpr float kLineHeight = 30.0f;
constexpr float kNameLeft = 28.0f;
constexpr float kNameWidth = 140.0f;
// Left margin, name and four columns take 28 + 140 + 4 * 72 = 456 of the card's 460 units, so a
// wider column or a fifth one needs a wider card.
constexpr float kColumnWidth = 72.0f;

std::string orDash(const std::optional<int>& value, std::string (*text)(int))
{
    return value ? text(*value) : "-";
}

std::string plain(int value) { return std::to_string(value); }
} // namespace

// Minutes are not split into hours: 125 gives "2:05" and 3725 gives "62:05". A negative time shows
// as "0:00".
std::string DesktopStatisticsLayer::timeText(int seconds)
{
    seconds = std::max(seconds, 0);
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    return std::to_string(minutes) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

std::vector<DesktopStatisticsLayer::Line> DesktopStatisticsLayer::lines(const DesktopStatistics::Data& data,
                                                                        int starsWon, int starsToWin, int language)
{
    // Each figure pairs its name with a function that reads it from one record; the lambdas
    // capture nothing, so they fit a plain function pointer and the table can be static.
    struct Row {
        DesktopTexts::Id name;
        std::string (*value)(const DesktopStatistics::Record&);
    };
    static const Row rows[] = {
        {DesktopTexts::Played, [](const DesktopStatistics::Record& r) { return std::to_string(r.played); }},
        {DesktopTexts::Won, [](const DesktopStatistics::Record& r) { return std::to_string(r.won); }},
        {DesktopTexts::WonWithoutHints,
         [](const DesktopStatistics::Record& r) { return std::to_string(r.won - r.wonWithHints); }},
        {DesktopTexts::WonWithHints, [](const DesktopStatistics::Record& r) { return std::to_string(r.wonWithHints); }},
        {DesktopTexts::WinRate,
         [](const DesktopStatistics::Record& r) {
             // Adding 0.5 before the cut rounds to the nearest percent: 2 won of 3 is 66.67, shown
             // as "67%". Starting from 100.0 keeps the product out of int range trouble, and no
             // games played gives "-" instead of a division by zero.
             return r.played ? std::to_string(int(100.0 * r.won / r.played + 0.5)) + "%" : std::string("-");
         }},
        {DesktopTexts::Streak, [](const DesktopStatistics::Record& r) { return std::to_string(r.streak); }},
        {DesktopTexts::LongestStreak, [](const DesktopStatistics::Record& r) { return std::to_string(r.longestStreak); }},
        {DesktopTexts::BestScore, [](const DesktopStatistics::Record& r) { return orDash(r.bestScore, plain); }},
        {DesktopTexts::BestTime, [](const DesktopStatistics::Record& r) { return orDash(r.bestTime, timeText); }},
        {DesktopTexts::FewestMoves, [](const DesktopStatistics::Record& r) { return orDash(r.fewestMoves, plain); }},
    };
    std::vector<Line> out;
    // Must keep the order of the Row enum, since the same index picks the record under each
    // heading.
    static const DesktopTexts::Id columns[DesktopStatistics::kRowCount] = {
        DesktopTexts::OneSuit, DesktopTexts::TwoSuits, DesktopTexts::FourSuits, DesktopTexts::Stages};
    // Cell 0 belongs to the names and stays empty here; row c of the statistics goes to cell c +
    // 1.
    Line heading;
    for (int c = 0; c < DesktopStatistics::kRowCount; ++c)
        heading[size_t(c + 1)] = DesktopTexts::text(columns[c], language);
    out.push_back(heading);
    for (const Row& row : rows) {
        Line line;
        line[0] = DesktopTexts::text(row.name, language);
        for (int c = 0; c < DesktopStatistics::kRowCount; ++c)
            line[size_t(c + 1)] = row.value(data.rows[size_t(c)]);
        out.push_back(line);
    }
    Line stars;
    stars[0] = DesktopTexts::text(DesktopTexts::StarsWon, language);
    // Stars exist for stages alone, so only the last column is filled.
    stars[size_t(DesktopStatistics::Stages + 1)] = std::to_string(starsWon) + " / " + std::to_string(starsToWin);
    out.push_back(stars);
    return out;
}

bool DesktopStatisticsLayer::isOpen() { return dynamic_cast<DesktopStatisticsLayer*>(cardWithTag(kTag)) != nullptr; }

// False means that no card could be opened; closing one gives true.
bool DesktopStatisticsLayer::toggle()
{
    if (auto* card = dynamic_cast<DesktopStatisticsLayer*>(cardWithTag(kTag))) {
        card->close();
        return true;
    }
    RefPtr<DesktopStatisticsLayer> card(new DesktopStatisticsLayer());
    return card->init() && show(card, kTag);
}

bool DesktopStatisticsLayer::init()
{
    if (!initCard(engine::Size(kCardWidth, kCardHeight)))
        return false;
    // The title's centre, 34 units below the card's top edge.
    const float top = H / 2 + kCardHeight / 2 - 34;
    const int language = hGameControl::languageIndex();
    RefPtr<engine::Label> title =
        makeLabel(DesktopTexts::text(DesktopTexts::StatisticsTitle, language), 24, kTitleColour, engine::Vec2(0.5f, 0.5f));
    TextFit::fit(title.get(), engine::Size(kCardWidth - 40, 32), false);
    title->setPosition(W / 2, top);
    addChild(title);

    hGameControl* control = hGameControl::shareInstance();
    int stars = 0;
    // Entries without a result are null and add no stars.
    for (const auto& result : control->m_aStageClearResult)
        if (result)
            stars += result->m_nStarCount;
    const float left = (W - kCardWidth) / 2 + kNameLeft;
    float y = top - 14;
    // The total counts three stars for each stage. data() reads the file here if nothing has read
    // it yet.
    for (const Line& line : lines(DesktopStatistics::shared().data(), stars, 3 * control->m_nStageCount, language)) {
        // Moved down before use, so the heading line sits 44 units below the title.
        y -= kLineHeight;
        RefPtr<engine::Label> name = makeLabel(line[0], 17, kKeyColour, engine::Vec2(0, 0.5f));
        TextFit::fit(name.get(), engine::Size(kNameWidth, kLineHeight), false);
        name->setPosition(left, y);
        addChild(name);
        for (size_t c = 1; c < line.size(); ++c) {
            RefPtr<engine::Label> value = makeLabel(line[c], 17, kTextColour, engine::Vec2(0.5f, 0.5f));
            TextFit::fit(value.get(), engine::Size(kColumnWidth - 4, kLineHeight), false);
            // Subtracting half a column centres the value: column 1 lies 28 + 140 + 36 = 204 units
            // from the card's left edge, column 4 at 420.
            value->setPosition(left + kNameWidth + kColumnWidth * (float(c) - 0.5f), y);
            addChild(value);
        }
    }
    return true;
}

} // namespace app
