#pragma once
// The process-wide game control object: current screen, options, records, stage table and results, board
// snapshots, and their files in the writable directory.
#include "engine/Ref.h"
#include "records/GameTableState.h"
#include "records/NationWord.h"
#include "records/StageClearInfo.h"
#include "records/UndoDictionaryCache.h"
#include "rules/PosInfo.h"
#include "rules/GameState.h"
#include "rules/ScoreRules.h"
#include "rules/StackGameData.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum _gameKind {
    eGameKind_None = 0,
    eGameKind_MainMenu = 1,
    eGameKind_StageSelect = 2,
    eGameKind_Classic = 3,
    eGameKind_Stage = 4,
    eGameKind_Multi = 5,
};

enum _saveGameDataKind {
    eSaveKind_ClassicBestScore = 0,
    eSaveKind_ClassicBestTime = 1,
    eSaveKind_ClassicBestMove = 2,
    eSaveKind_MultiWinCount = 3,
    eSaveKind_MultiPoint = 4,
    eSaveKind_EmptyDeal = 5,
    eSaveKind_HomecellPositon = 6,
    eSaveKind_SoundOption = 7,
    eSaveKind_Agree = 8,
    eSaveKind_Review = 9,
    eSaveKind_RetryClassicMode = 10,
    eSaveKind_RetryStageMode = 11,
    eSaveKind_NowClassicMode = 12,
};

class hGameControl : public engine::Ref {
public:
    // File names in the writable directory.
    static constexpr const char* kEtcFile = "etcGameData.txt";
    static constexpr const char* kSavedGameFile = "savedGameData.txt";
    static constexpr const char* kResultFile = "GameResultSave.txt";
    static constexpr const char* kRetryClassicFile = "SaveKind_RetryClassicMode.plist";
    static constexpr const char* kRetryStageFile = "SaveKind_RetryStageMode.plist";
    static constexpr const char* kNowClassicFile = "SaveKind_NowClassicMode.plist";
    static constexpr const char* kUndoFile = "SaveUndo.plist";
    // The staged halves of an unfinished-game save and the mark that commits them (see saveNowClassicGame).
    static constexpr const char* kNowClassicNextFile = "SaveKind_NowClassicMode.plist.next";
    static constexpr const char* kUndoNextFile = "SaveUndo.plist.next";
    static constexpr const char* kNowClassicCommitFile = "SaveKind_NowClassicMode.commit";
    static constexpr const char* kStageTableAsset = "stageinfotxt/stagedata.txt";

    // The first call builds the object, publishes it, then runs init(): calls made from inside init get the
    // object under construction.
    static hGameControl* shareInstance();
    // The object if it exists; null before the first use and after destroyInstance (teardown must not re-create it).
    static hGameControl* existingInstance();
    // Only the shell at process end, and tests that start over with other files.
    static void destroyInstance();

    bool init();

    // The most a game can give, so the most a records file may hold. A record is a whole decimal number from 0 to
    // its most (the best values 0 while none is set); multiplayer wins and points any number from 0. A stage
    // result is "stars,time": 0..3 stars and 0..kMostBestTime seconds, or "0,2147483647" for a stage not
    // cleared; "resultGameCount" the number of entries, stage[0] up to stage[count-1] each present. A results
    // file that differs (no count, a count the entries disagree with, an entry past the stages) is damaged:
    // its entries are read by their keys and it is kept aside.
    static constexpr int kMostBestScore = ScoreRules::kMaxScore;       // 500 and all eight runs
    static constexpr int kMostBestTime = ScoreRules::kCounterLimit;    // the clock stops there
    static constexpr int kMostBestMoves = ScoreRules::kCounterLimit;   // the move count stops there
    static constexpr int kMostStars = 3;
    // Settings: the flags (empty deal, home-cell side, sound, agreement) 0 or 1, the review progress 0..5.
    static constexpr int kMostReview = 5;

    // Settings and records ("etcGameData.txt"); kinds 0..9. Kinds 0..2 use the game table's level. A record or
    // setting out of range is refused (logged): it keeps the value held, the rest of the file stands, and the
    // file is kept aside as "<name>.corrupt" and written again from what was taken. The same for the stage results.
    void etcGameData_Load();
    void etcGameData_Save(_saveGameDataKind kind, int value);
    // Whether the records were pulled from the cloud once ("savedGameData.txt").
    void savedGame_Load();
    void savedGame_Save(bool flag);

    // Stage table and results.
    void stageDataInit();
    // Logs "count = %d total = %d" when the row's cards do not add up to 104; false (logged) when the row
    // cannot be dealt, and the table then leaves it out.
    bool checkStageInfo(int rowCount, const std::vector<int>& row);
    void loadStageResult();
    void saveStageResult(int stageIndex, int stars, int time);

    // Board snapshots (kinds 10, 11, 12; kind 12 with the counters as the two-argument saveNowClassicGame
    // takes them) and the undo history of the unfinished Classic game. A board without
    // its 104 cards is never saved nor loaded: it could not be played. A file that cannot be read, or that its
    // reader rejects, is kept aside as "<name>.corrupt" before anything overwrites it.
    void savePosInfo(_saveGameDataKind kind, PosInfo* board);
    void loadPosInfo(_saveGameDataKind kind);
    bool isPosInfo(_saveGameDataKind kind);
    void removeDataFile();
    void saveUndoInfo(const StackGameDataArray* steps); // null writes nothing; skipped while cards move
    static std::optional<StackGameDataArray> loadUndoInfo(); // null when absent, unreadable or invalid
    static void removeUndoInfo();

    // The unfinished Classic game, history and board as one pair, with the game's clock, moves, score and
    // level. Both are staged as ".next" files, a commit mark is written, then both are renamed into place and
    // the mark removed; the next start finishes a committed pair or drops an uncommitted one, so a crash leaves
    // both old or both new. Saves the game as it stands, cards in flight or not; refused for a board without
    // its 104 cards and for a won one.
    void saveNowClassicGame(const GameState& game);
    // The same for a history and board held apart (tools and tests): the counters are those of the game table's
    // game (gameTable), or the saved ones when there is no table.
    void saveNowClassicGame(const StackGameDataArray* steps, PosInfo* board);
    // The table's periodic save: as saveNowClassicGame, but skipped while only the clock has moved since this
    // run's last save of the game, until that is kClockOnlySaveSeconds of play old. Ends, the background and
    // closing save with saveNowClassicGame, clock and all.
    void autosaveNowClassicGame(const GameState& game);
    static constexpr int kClockOnlySaveSeconds = 60;
    // Forgets the unfinished Classic game, board and history together, after every save still being written
    // has landed; the retry deal stays.
    void forgetNowClassicGame();
    // The history of the unfinished game when it can be read and fits its board; otherwise none (logged), and
    // the game goes on without undo.
    std::optional<StackGameDataArray> loadNowClassicUndo();

    // Localized text of word in the host's language; null for a word without text. Static data.
    static const char* getNationWord(_nationWord word);
    static const char* getNationWord(_nationWord word, int languageIndex);
    // The host's language index, as the localized messages use it (0 before the bridge links).
    static int languageIndex();

    // Links to objects outside records/. The table registers itself while it exists (null when gone); the
    // bridge gives the language index and receives the stage star total (achievement and leaderboard). The two
    // bridge links are process-wide: they outlive a rebuilt control object.
    // The live table's game and card motion; a stand-in set here (tools, tests) takes the table's place.
    void setGameTable(GameTableState* table) { m_pGameTable = table; }
    GameTableState* gameTable() const;
    static void setLanguageSource(std::function<int()> source);
    static void setStageStarReporter(std::function<void(int totalStars)> reporter);

    static std::string writablePath(const char* fileName);

    // Read and written directly by the screens.
    _gameKind m_tNowPlayGameKind = eGameKind_None;
    int m_nHomeCellPos = 1;
    bool m_bEmptyDeal = true;
    bool m_bYoutubeTurn = true;
    std::vector<engine::RefPtr<StageClearInfo>> m_aStageClearResult;
    engine::RefPtr<PosInfo> m_CRetryClassicPosInfo;
    engine::RefPtr<PosInfo> m_CRetryStagePosInfo;
    engine::RefPtr<PosInfo> m_CNowClassicPosInfo;
    // What the unfinished game's file holds, as the last load read it or the last save wrote it: continuing the
    // game starts from these. Never the live game's counters (those are the table's GameState).
    int m_nSaveTime = 0;
    int m_nSaveMove = 0;
    int m_nSaveScore = 500;
    int m_nSaveLv = 1;
    int m_nNowStage = 0;
    std::array<int, 3> m_nBestScore{};
    std::array<int, 3> m_nBestTime{};
    std::array<int, 3> m_nBestMove{};
    int m_nMultiWinCount = 0;
    int m_nMultiPoint = 0;
    int m_nStageCount = 0;
    int m_nTotalStar = 0;
    std::vector<std::vector<int>> m_aStageInfo;
    bool m_bAgree = false;
    int m_nReview = 0;
    bool m_bSavedGame = false;

private:
    hGameControl() = default;
    void setStartValues();
    // The kind-12 file of board with the counters of game (null: the saved ones), which become the saved ones;
    // the slot gets a copy of the board.
    engine::Dictionary nowClassicDictionary(PosInfo& board, const GameState* game);
    // The game of the table (or its stand-in), or null.
    const GameState* tableGame() const;
    void saveNowClassicPair(const StackGameDataArray& steps, PosInfo& board, const GameState* game);
    // What a save of the game holds but its clock: the board, moves, score, level and the history's length.
    static engine::Dictionary savedWithoutClock(PosInfo& board, const GameState& game, size_t steps);
    // The unfinished game's pair: both files, their staged copies and the commit mark.
    struct NowClassicPaths {
        std::string undo, undoNext, board, boardNext, commit;
    };
    static NowClassicPaths nowClassicPaths();
    // Stages both files, marks the pair committed, renames both into place (on the writer's thread).
    static void writeNowClassicPair(const NowClassicPaths& paths, const std::string& undoText,
                                    const engine::Dictionary& board);
    // Completes a committed pair a kill interrupted, or drops an uncommitted one.
    static void finishNowClassicSave(const NowClassicPaths& paths);
    void putEtcValues(engine::Dictionary& d) const;
    // One stage's "stars,time" when a stage can give it.
    static std::optional<std::pair<int, int>> stageResultOf(std::string_view text);
    // Writes the stage results file from memory; the star total.
    int writeStageResults();

    GameTableState* m_pGameTable = nullptr;
    bool m_bEtcFileKnown = false; // the settings file was read or written in this run: losing it must not lose a value
    UndoDictionaryCache m_undoCache;
    // savedWithoutClock of this run's last save of the unfinished game; empty before one and after a forget.
    engine::Dictionary m_savedWithoutClock;
    int m_savedClock = 0; // and its clock
};
