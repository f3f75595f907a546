/*
 * Counts the games played on the table and keeps the totals in a small text file. Each piece of
 * news goes the same way: currentGame() finds the slot and row, data() makes sure the file has
 * been read, a method of Data changes the numbers, and save() writes the whole file again. The
 * read has to come before the change, since a first read replaces m_data. Data itself knows
 * neither table nor file, and its counting keeps the relations between the numbers that parse()
 * demands when the text comes back.
 */
#include "app/desktop/DesktopStatistics.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "records/RecordFiles.h"
#include "records/hGameControl.h"
#include "table/SpiderGameScene.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

namespace app {

namespace {

// parse() wants this line exactly, so files written under another header are refused.
constexpr const char* kHeader = "spider statistics 1";
// Both key tables follow the order of the Row and Slot enums, and format() and parse() share them;
// a renamed or moved key makes files already written unreadable.
const char* const kRowKeys[DesktopStatistics::kRowCount] = {"1suit", "2suits", "4suits", "stages"};
const char* const kSlotKeys[DesktopStatistics::kSlotCount] = {"classic", "stage"};

// The whole word must be the number: "12x", an empty word, a value too big for int or one outside
// least..most all give null.
std::optional<int> parseNumber(const std::string& word, int least, int most)
{
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

// A best value: "-" for none, else a number in range. False when the word is neither.
bool parseBest(const std::string& word, int least, std::optional<int>& out)
{
    if (word == "-") {
        out.reset();
        return true;
    }
    // A bad word empties out just as "-" does, so only the return value tells the two apart.
    out = parseNumber(word, least, DesktopStatistics::kMaxCount);
    return out.has_value();
}

std::string bestText(const std::optional<int>& value)
{
    return value ? std::to_string(*value) : "-";
}

// Runs of spaces count as one break, and a blank line gives an empty vector.
std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string word;
    while (in >> word)
        out.push_back(word);
    return out;
}

// The first value is taken whatever it is, and a tie keeps the old one. With higherIsBetter false,
// a best of 120 gives way to 95 but not to 130.
void keepBest(std::optional<int>& best, std::optional<int> value, bool higherIsBetter)
{
    if (!value)
        return;
    if (!best || (higherIsBetter ? *value > *best : *value < *best))
        best = value;
}

// The cap is also the largest count parse() accepts, and adding 1 to it still fits an int.
void addCapped(int& count)
{
    count = std::min(count + 1, DesktopStatistics::kMaxCount);
}

} // namespace

// ---- The counting ----

void DesktopStatistics::Data::startGame(Slot slot, int row)
{
    OpenGame& game = games[slot];
    // Only a game with a move made breaks the streak; an untouched deal is replaced at no cost. A
    // won game has already left the slot, so its streak lives on. longestStreak is not touched.
    if (game.open && game.played)
        rows[static_cast<size_t>(game.row)].streak = 0;
    game = OpenGame{true, false, row};
}

void DesktopStatistics::Data::resumeGame(Slot slot, int row, bool hasMoves)
{
    OpenGame& game = games[slot];
    // The game is already known here, so its played and hinted marks stay and it is not counted
    // twice.
    if (game.open && game.row == row)
        return;
    startGame(slot, row);
    // A game taken up with moves behind it counts as played at once, as its first move will not be
    // reported again.
    if (hasMoves)
        firstMove(slot);
}

// The played mark makes repeated calls harmless: each open game adds one to its row at most.
void DesktopStatistics::Data::firstMove(Slot slot)
{
    OpenGame& game = games[slot];
    if (!game.open || game.played)
        return;
    game.played = true;
    addCapped(rows[static_cast<size_t>(game.row)].played);
}

void DesktopStatistics::Data::hintShown(Slot slot)
{
    if (games[slot].open)
        games[slot].hinted = true;
}

void DesktopStatistics::Data::win(Slot slot, std::optional<int> score, int seconds, int moves)
{
    OpenGame& game = games[slot];
    if (!game.open)
        return;
    firstMove(slot); // a game cannot be won without moves; counted here should the first have gone unheard
    Record& record = rows[static_cast<size_t>(game.row)];
    // Won, streak and longest streak rise together, after firstMove() has seen to played, which
    // keeps streak <= longest <= won <= played.
    addCapped(record.won);
    if (game.hinted)
        addCapped(record.wonWithHints);
    addCapped(record.streak);
    record.longestStreak = std::max(record.longestStreak, record.streak);
    keepBest(record.bestScore, score, true);
    // Time and moves are set at every win, even when clamped to 0, because parse() refuses a row
    // with wins but without them.
    keepBest(record.bestTime, std::clamp(seconds, 0, kMaxCount), false);
    keepBest(record.fewestMoves, std::clamp(moves, 0, kMaxCount), false);
    // Emptying the slot makes a second report of the same win do nothing and keeps the next
    // startGame() from ending the streak.
    game = OpenGame{};
}

// ---- The table's news ----

DesktopStatistics& DesktopStatistics::shared()
{
    static DesktopStatistics statistics;
    return statistics;
}

// On false, slot and row may be left unset, so callers must return without reading them.
bool DesktopStatistics::currentGame(Slot& slot, int& row)
{
    SpiderGameScene* table = SpiderGameScene::existingInstance();
    if (!table)
        return false;
    switch (hGameControl::shareInstance()->m_tNowPlayGameKind) {
    case eGameKind_Classic:
        slot = ClassicSlot;
        // Levels 1, 2 and 3 become rows 0, 1 and 2; a level outside that range takes the nearest
        // row.
        row = std::clamp(table->m_tGameLv, 1, 3) - 1;
        return true;
    case eGameKind_Stage:
        slot = StageSlot;
        row = Stages;
        return true;
    default:
        return false;
    }
}

void DesktopStatistics::dealStarted(TableObserver::DealKind kind)
{
    Slot slot;
    int row;
    if (!currentGame(slot, row))
        return;
    data();
    if (kind == TableObserver::DealKind::Resumed)
        m_data.resumeGame(slot, row, SpiderGameScene::existingInstance()->m_nPlayMove > 0);
    else
        m_data.startGame(slot, row);
    save();
}

bool DesktopStatistics::tableSlot(Slot& slot)
{
    int row;
    if (!currentGame(slot, row))
        return false;
    data();
    return true;
}

void DesktopStatistics::movePlayed()
{
    Slot slot;
    // After the first move is marked, further moves return here and cost no file write.
    if (!tableSlot(slot) || m_data.games[slot].played)
        return;
    m_data.firstMove(slot);
    save();
}

void DesktopStatistics::gameWon()
{
    Slot slot;
    int row;
    if (!currentGame(slot, row))
        return;
    data();
    const SpiderGameScene* table = SpiderGameScene::existingInstance();
    // Stages pass no score, so keepBest() leaves their best score empty.
    const std::optional<int> score = slot == ClassicSlot ? std::optional<int>(table->m_nPlayScore) : std::nullopt;
    m_data.win(slot, score, table->m_nPlayTime, table->m_nPlayMove);
    save();
}

void DesktopStatistics::hintShown()
{
    Slot slot;
    if (!tableSlot(slot) || m_data.games[slot].hinted || !m_data.games[slot].open)
        return;
    m_data.hintShown(slot);
    save();
}

// ---- The file ----

const DesktopStatistics::Data& DesktopStatistics::data()
{
    if (m_loaded)
        return m_data;
    // Set before reading, so a missing or refused file is not tried again until reload().
    m_loaded = true;
    m_data = Data();
    const std::string path = hGameControl::writablePath(kFileName);
    auto& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(path))
        return m_data;
    auto text = files.getStringFromFile(path);
    // Text that cannot be read and text that does not parse end alike: the file is set aside and
    // counting goes on from zeros.
    auto parsed = text ? parse(*text) : std::nullopt;
    if (parsed)
        m_data = *parsed;
    else
        RecordFiles::setAside(path, "statistics");
    return m_data;
}

// A failed write is only logged. The numbers stay in m_data, so the next save that succeeds
// carries them too.
void DesktopStatistics::save()
{
    if (!engine::FileUtils::getInstance().writeStringToFile(format(m_data), hGameControl::writablePath(kFileName)))
        engine::logf("statistics: %s could not be written ", kFileName);
}

std::string DesktopStatistics::format(const Data& data)
{
    std::ostringstream out;
    out << kHeader << '\n';
    for (int i = 0; i < kRowCount; ++i) {
        const Record& r = data.rows[static_cast<size_t>(i)];
        // Order: played, won, streak, longest streak, score, time, moves, wins with hints, as in
        // "1suit 5 3 2 2 400 180 95 1".
        out << kRowKeys[i] << ' ' << r.played << ' ' << r.won << ' ' << r.streak << ' ' << r.longestStreak << ' '
            << bestText(r.bestScore) << ' ' << bestText(r.bestTime) << ' ' << bestText(r.fewestMoves) << ' '
            << r.wonWithHints << '\n';
    }
    for (int i = 0; i < kSlotCount; ++i) {
        const OpenGame& g = data.games[static_cast<size_t>(i)];
        out << kSlotKeys[i] << ' ' << (g.open ? 1 : 0) << ' ' << (g.played ? 1 : 0) << ' ' << g.row << ' '
            << (g.hinted ? 1 : 0) << '\n';
    }
    return out.str();
}

// Nothing is half accepted: one bad line gives null for the whole text.
std::optional<DesktopStatistics::Data> DesktopStatistics::parse(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader)
        return std::nullopt;
    Data data;
    for (int i = 0; i < kRowCount; ++i) {
        if (!std::getline(in, line))
            return std::nullopt;
        const auto w = words(line);
        if ((w.size() != 8 && w.size() != 9) || w[0] != kRowKeys[i])
            return std::nullopt;
        Record& r = data.rows[static_cast<size_t>(i)];
        auto played = parseNumber(w[1], 0, kMaxCount);
        auto won = parseNumber(w[2], 0, kMaxCount);
        auto streak = parseNumber(w[3], 0, kMaxCount);
        auto longest = parseNumber(w[4], 0, kMaxCount);
        // Five played with six won is refused, as is a streak above the longest one.
        if (!played || !won || !streak || !longest || *won > *played || *streak > *longest || *longest > *won)
            return std::nullopt;
        r.played = *played;
        r.won = *won;
        r.streak = *streak;
        r.longestStreak = *longest;
        if (!parseBest(w[5], -kMaxCount, r.bestScore) || !parseBest(w[6], 0, r.bestTime) ||
            !parseBest(w[7], 0, r.fewestMoves))
            return std::nullopt;
        // A win leaves its time and moves; none without a win.
        if ((r.won > 0) != r.bestTime.has_value() || (r.won > 0) != r.fewestMoves.has_value())
            return std::nullopt;
        if (w.size() == 9) {
            auto hinted = parseNumber(w[8], 0, kMaxCount);
            if (!hinted || *hinted > r.won)
                return std::nullopt;
            r.wonWithHints = *hinted;
        }
    }
    for (int i = 0; i < kSlotCount; ++i) {
        if (!std::getline(in, line))
            return std::nullopt;
        const auto w = words(line);
        if ((w.size() != 4 && w.size() != 5) || w[0] != kSlotKeys[i])
            return std::nullopt;
        auto open = parseNumber(w[1], 0, 1);
        auto played = parseNumber(w[2], 0, 1);
        auto row = parseNumber(w[3], OneSuit, Stages);
        // A four-word line has no hint field and reads as not hinted.
        auto hinted = w.size() == 5 ? parseNumber(w[4], 0, 1) : std::optional<int>(0);
        if (!open || !played || !row || !hinted)
            return std::nullopt;
        // An open game lies in its slot's rows.
        if (*open == 1 && (i == StageSlot) != (*row == Stages))
            return std::nullopt;
        data.games[static_cast<size_t>(i)] = OpenGame{*open == 1, *played == 1, *row, *hinted == 1};
    }
    // Blank lines may follow the last slot; other text there refuses the file.
    while (std::getline(in, line))
        if (!words(line).empty())
            return std::nullopt;
    return data;
}

const char* DesktopStatistics::rowName(int row)
{
    static const char* const names[kRowCount] = {"1 suit", "2 suits", "4 suits", "Stages"};
    return row >= 0 && row < kRowCount ? names[row] : "";
}

} // namespace app
