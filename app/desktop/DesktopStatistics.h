#pragma once
// The desktop's statistics per level (one, two and four suits) and for the stages: games played and won (and
// of those, won with a hint or the demo's help), the current and longest winning streaks, the best score, time
// and move count of a win. A game counts as played
// at its first move and as lost when a new game (a retry too) takes its place unfinished; a saved Classic game
// taken up again is the same game. Kept in "desktop_statistics.txt" in the data folder, written whole at
// each change; a file that does not check out is kept aside as "<name>.corrupt" and counting starts again.
#include "table/TableObserver.h"

#include <array>
#include <optional>
#include <string>

namespace app {

class DesktopStatistics {
public:
    static constexpr const char* kFileName = "desktop_statistics.txt";
    enum Row { OneSuit, TwoSuits, FourSuits, Stages, kRowCount };
    // The two games that can be unfinished at once: the Classic one (saved between runs) and a stage.
    enum Slot { ClassicSlot, StageSlot, kSlotCount };
    static constexpr int kMaxCount = 1000000000;

    struct Record {
        int played = 0;
        int won = 0;
        int streak = 0;
        int longestStreak = 0;
        std::optional<int> bestScore; // of a won game; stages keep none
        std::optional<int> bestTime;  // seconds
        std::optional<int> fewestMoves;
        int wonWithHints = 0; // of `won`: a hint was shown or the demo played in the game
        bool operator==(const Record&) const = default;
    };
    struct OpenGame {
        bool open = false;
        bool played = false; // its first move is made
        int row = OneSuit;
        bool hinted = false; // a hint was shown (or the demo played)
        bool operator==(const OpenGame&) const = default;
    };
    struct Data {
        std::array<Record, kRowCount> rows;
        std::array<OpenGame, kSlotCount> games;

        // A new game in the slot: the one it replaces is lost if it was played and not won.
        void startGame(Slot slot, int row);
        // The slot's game goes on (a saved game taken up again); one the file does not know is opened.
        void resumeGame(Slot slot, int row, bool hasMoves);
        void firstMove(Slot slot);
        void hintShown(Slot slot);
        void win(Slot slot, std::optional<int> score, int seconds, int moves);
        bool operator==(const Data&) const = default;
    };

    static DesktopStatistics& shared();

    // What the table tells (the game kind and level are read from the game).
    void dealStarted(TableObserver::DealKind kind);
    void movePlayed();
    void gameWon();
    void hintShown();

    // The statistics, read from the file on first use.
    const Data& data();
    // Forgets what was read: the next use reads the data folder again.
    void reload() { m_loaded = false; }

    // The file's text ("spider statistics 1", then a line per row and per slot); null when it does not check out.
    // Rows and slots written before hints were counted (one field fewer) read as won and played without.
    static std::optional<Data> parse(const std::string& text);
    static std::string format(const Data& data);
    static const char* rowName(int row); // "1 suit", "2 suits", "4 suits", "Stages"

private:
    // The slot and row of the game on the table; false for none (a race, the menus).
    static bool currentGame(Slot& slot, int& row);
    // The slot of the game on the table, with the statistics read; false for none.
    bool tableSlot(Slot& slot);
    void save();

    Data m_data;
    bool m_loaded = false;
};

} // namespace app
