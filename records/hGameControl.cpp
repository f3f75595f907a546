/*
 * Holds the player's settings, records, stage results and saved boards in memory and keeps their
 * files in step with it. At launch init sets start values and then runs the loaders, which replace
 * a held value only with one that passes their checks; a damaged file is put aside and, for
 * records and results, rewritten from memory. Small files are written at once on the calling
 * thread, while the unfinished game goes as a board and undo pair to SaveWriter, fed by the
 * difference m_undoCache finds since the last save. Code that touches the pair's files directly
 * flushes the writer first, or a queued save could land over its work. The pair is staged under
 * separate names and marked committed before it replaces the old one, so an interrupted save can
 * be finished or dropped as a whole.
 */
#include "records/hGameControl.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "records/RecordFiles.h"
#include "records/LiveTable.h"
#include "records/NationWordTable.h"
#include "records/SaveWriter.h"
#include "records/SavedBoardCodec.h"
#include "records/StageTableReader.h"
#include "records/hSound.h"
#include "rules/RandomLayout.h"
#include "rules/RunRules.h"
#include "rules/ScoreRules.h"

#include <algorithm>
#include <climits>
#include <map>
#include <cstdio>

namespace {

hGameControl* s_instance = nullptr;
// Called with the new star total after saveStageResult has written its file; may be empty, so it
// is tested before each call.
std::function<void(int)> s_starReporter;

// The format must hold exactly one int conversion: "stage[%d]" with 7 gives "stage[7]". A key of
// 64 characters or more would be cut by snprintf.
std::string formatKey(const char* format, int value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string number(int value)
{
    return std::to_string(value);
}

// Null for a kind that is not kept per level. etcGameData_Save relies on that both to decide
// whether it needs a table's level and to choose the key.
const char* levelKeyFormat(_saveGameDataKind kind)
{
    switch (kind) {
    case eSaveKind_ClassicBestScore: return "eSaveKind_ClassicBestScore%d";
    case eSaveKind_ClassicBestTime: return "eSaveKind_ClassicBestTime%d";
    case eSaveKind_ClassicBestMove: return "eSaveKind_ClassicBestMove%d";
    default: return nullptr;
    }
}

} // namespace

// Creates the object on first use. The pointer is set before init runs, so a call made from within
// init would get this same object instead of starting a second one.
hGameControl* hGameControl::shareInstance()
{
    if (!s_instance) {
        s_instance = new hGameControl();
        s_instance->retain();
        s_instance->init();
    }
    return s_instance;
}

// Never creates anything: null before the first shareInstance and again after destroyInstance.
hGameControl* hGameControl::existingInstance() { return s_instance; }

void hGameControl::destroyInstance()
{
    // Queued saves are finished even when there is no instance to destroy.
    SaveWriter::shared().flush();
    if (!s_instance)
        return;
    // The global pointer is cleared before the release, so code run by the destructor finds no
    // instance rather than one half destroyed.
    hGameControl* instance = s_instance;
    s_instance = nullptr;
    instance->release();
}

std::string hGameControl::writablePath(const char* fileName)
{
    return engine::FileUtils::getInstance().getWritablePath() + fileName;
}

// These are the values that stay when a file is missing or an entry in it is refused, so they must
// be set before any loader runs.
void hGameControl::setStartValues()
{
    m_tNowPlayGameKind = eGameKind_None;
    m_nHomeCellPos = 1;
    m_bEmptyDeal = true;
    m_bYoutubeTurn = true;
    m_aStageClearResult.clear();
    m_CRetryClassicPosInfo.reset();
    m_CRetryStagePosInfo.reset();
    m_CNowClassicPosInfo.reset();
    m_nSaveTime = 0;
    m_nSaveMove = 0;
    // The four counters of the unfinished game start as in forgetNowClassicGame; a change to one
    // place belongs in both.
    m_nSaveScore = 500;
    m_nSaveLv = 1;
    m_nNowStage = 0;
    m_nBestScore = {};
    m_nBestTime = {};
    m_nBestMove = {};
    m_nMultiWinCount = 0;
    m_nMultiPoint = 0;
    m_nStageCount = 0;
    m_nTotalStar = 0;
    m_aStageInfo.clear();
    m_bAgree = false;
    m_nReview = 0;
    m_bSavedGame = false;
}

// The order matters: start values first because the loaders keep what they cannot replace, and the
// stage table before the results because loadStageResult bounds its indexes by m_nStageCount.
bool hGameControl::init()
{
    // Left by a process killed between writing a file and renaming it.
    engine::FileUtils::getInstance().removeStaleTemporaryFiles();
    setStartValues();
    stageDataInit();
    loadStageResult();
    etcGameData_Load();
    savedGame_Load();
    loadPosInfo(eSaveKind_RetryClassicMode);
    loadPosInfo(eSaveKind_RetryStageMode);
    // finishNowClassicSave works here on the same staged files as the writer's thread, so the
    // writer must be idle; it also has to run before the board is loaded, or the old half of an
    // interrupted pair could be read.
    SaveWriter::shared().flush();
    finishNowClassicSave(nowClassicPaths());
    loadPosInfo(eSaveKind_NowClassicMode);
    return true;
}

void hGameControl::etcGameData_Load()
{
    const std::string path = writablePath(kEtcFile);
    auto file = RecordFiles::readOrSetAside(path);
    if (file.state != RecordFiles::State::Readable)
        return;
    // Lets etcGameData_Save tell a file that was lost during the run from one that has not existed
    // yet.
    m_bEtcFileKnown = true;
    const auto& d = file.dictionary;
    // A record or setting only takes a value the game writes; any other keeps the one held (the start value
    // at launch).
    bool refused = false;
    // A missing key changes nothing and is no damage. A present one must be a whole number from 0
    // to most: with most = 1, "2" is refused, the held value stays and the file is marked for
    // rewriting.
    auto readValue = [&](const std::string& name, int most, auto&& apply) {
        auto it = d.find(name);
        if (it == d.end())
            return;
        auto value = RecordFiles::parseWholeInt(it->second);
        if (!value || *value < 0 || *value > most) {
            engine::logf("%s: %s = \"%s\" is not a value the game writes; refused", kEtcFile, name.c_str(), it->second.c_str());
            refused = true;
            return;
        }
        apply(*value);
    };
    auto readRecord = [&](const std::string& name, int most, int& slot) { readValue(name, most, [&](int v) { slot = v; }); };
    for (int level = 1; level <= 3; ++level) {
        // Levels run from 1 to 3 and the arrays from 0, so level 3 uses slot 2.
        size_t e = static_cast<size_t>(level - 1);
        readRecord(formatKey("eSaveKind_ClassicBestScore%d", level), kMostBestScore, m_nBestScore[e]);
        readRecord(formatKey("eSaveKind_ClassicBestTime%d", level), kMostBestTime, m_nBestTime[e]);
        readRecord(formatKey("eSaveKind_ClassicBestMove%d", level), kMostBestMoves, m_nBestMove[e]);
    }
    readValue("eSaveKind_EmptyDeal", 1, [&](int v) { m_bEmptyDeal = v != 0; });
    readValue("eSaveKind_HomecellPositon", 1, [&](int v) { m_nHomeCellPos = v; });
    readValue("eSaveKind_SoundOption", 1, [&](int v) { hSound::sharedInstand()->m_bSoundOn = v != 0; });
    readValue("eSaveKind_Agree", 1, [&](int v) { m_bAgree = v != 0; });
    readRecord("eSaveKind_Review", kMostReview, m_nReview);
    readRecord("eSaveKind_MultiWinCount", INT_MAX, m_nMultiWinCount);
    readRecord("eSaveKind_MultiPoint", INT_MAX, m_nMultiPoint);
    if (refused) {
        // The file as it was stays to inspect; the one in place holds what was taken.
        RecordFiles::setAside(path, "out-of-range");
        // Built from memory rather than from the dictionary read, so a refused entry is written
        // with the value held and a key putEtcValues does not know is dropped.
        engine::Dictionary kept;
        putEtcValues(kept);
        RecordFiles::write(kept, path);
    }
}

// A table set explicitly wins over the live one. The result can be null, which callers have to
// test.
GameTableState* hGameControl::gameTable() const
{
    return m_pGameTable ? m_pGameTable : LiveTable::as<GameTableState>();
}

// Changes one value in memory and in the file by reading the file, replacing its key and writing
// it back. The best score, time and move kinds belong to the level of the current table; without a
// valid level nothing is changed at all.
void hGameControl::etcGameData_Save(_saveGameDataKind kind, int value)
{
    int level = 0;
    if (levelKeyFormat(kind)) {
        const GameTableState* table = gameTable();
        if (!table) {
            engine::logf("etcGameData_Save kind %d: no game table, level unknown", static_cast<int>(kind));
            return;
        }
        level = table->gameState().level;
        if (level < 1 || level > 3) {
            engine::logf("etcGameData_Save kind %d: table level %d is not 1..3", static_cast<int>(kind), level);
            return;
        }
    }

    const std::string path = writablePath(kEtcFile);
    auto file = RecordFiles::readOrSetAside(path);
    engine::Dictionary& d = file.dictionary;
    // A file lost or damaged after it was read (a bad cloud copy, say) would otherwise be rewritten with this
    // one key: every record would be gone at the next start. Memory holds them all.
    if (file.state != RecordFiles::State::Readable && (file.setAside || m_bEtcFileKnown)) {
        engine::logf("%s: rewriting every setting and record from memory", kEtcFile);
        // Done before the switch, so the old value memory holds for this kind is then overwritten
        // with the new one.
        putEtcValues(d);
    }
    // Level is 0 for the kinds not kept per level; the slot 0 this gives is not used by their
    // cases.
    size_t e = static_cast<size_t>(level > 0 ? level - 1 : 0);
    switch (kind) {
    case eSaveKind_ClassicBestScore: m_nBestScore[e] = value; break;
    case eSaveKind_ClassicBestTime: m_nBestTime[e] = value; break;
    case eSaveKind_ClassicBestMove: m_nBestMove[e] = value; break;
    case eSaveKind_MultiWinCount: m_nMultiWinCount = value; d["eSaveKind_MultiWinCount"] = number(value); break;
    case eSaveKind_MultiPoint: m_nMultiPoint = value; d["eSaveKind_MultiPoint"] = number(value); break;
    case eSaveKind_EmptyDeal: m_bEmptyDeal = value != 0; d["eSaveKind_EmptyDeal"] = number(value); break;
    case eSaveKind_HomecellPositon: m_nHomeCellPos = value; d["eSaveKind_HomecellPositon"] = number(value); break;
    case eSaveKind_Agree: m_bAgree = value != 0; d["eSaveKind_Agree"] = number(value); break;
    case eSaveKind_Review: m_nReview = value; d["eSaveKind_Review"] = number(value); break;
    // The switch takes effect at once: off stops the music, on starts the track that suits the
    // current mode. In a mode not listed here only the flag changes.
    case eSaveKind_SoundOption: {
        d["eSaveKind_SoundOption"] = number(value);
        hSound* sound = hSound::sharedInstand();
        sound->m_bSoundOn = value != 0;
        if (!sound->m_bSoundOn)
            sound->Sound_StopBg();
        else if (m_tNowPlayGameKind == eGameKind_Classic || m_tNowPlayGameKind == eGameKind_Stage
            || m_tNowPlayGameKind == eGameKind_Multi)
            sound->Sound_StartBg("sound/02.ogg");
        else if (m_tNowPlayGameKind == eGameKind_MainMenu)
            sound->Sound_StartBg("sound/01.ogg");
        break;
    }
    // A kind without a case changes no value, but the file is still written below.
    default: break;
    }
    // The per-level kinds get their key here because it carries the level: a best time on level 2
    // goes to "eSaveKind_ClassicBestTime2".
    if (const char* format = levelKeyFormat(kind))
        d[formatKey(format, level)] = number(value);
    // A failed write leaves the flag as it was, since it proves nothing about the file on disk.
    if (RecordFiles::write(d, path))
        m_bEtcFileKnown = true;
}

// Has to write every key etcGameData_Load reads: both rewrites from memory use this list, and a
// setting left out here would be lost when they run.
void hGameControl::putEtcValues(engine::Dictionary& d) const
{
    for (int level = 1; level <= 3; ++level) {
        size_t e = static_cast<size_t>(level - 1);
        d[formatKey("eSaveKind_ClassicBestScore%d", level)] = number(m_nBestScore[e]);
        d[formatKey("eSaveKind_ClassicBestTime%d", level)] = number(m_nBestTime[e]);
        d[formatKey("eSaveKind_ClassicBestMove%d", level)] = number(m_nBestMove[e]);
    }
    d["eSaveKind_EmptyDeal"] = number(m_bEmptyDeal ? 1 : 0);
    d["eSaveKind_HomecellPositon"] = number(m_nHomeCellPos);
    d["eSaveKind_SoundOption"] = number(hSound::sharedInstand()->m_bSoundOn ? 1 : 0);
    d["eSaveKind_Agree"] = number(m_bAgree ? 1 : 0);
    d["eSaveKind_Review"] = number(m_nReview);
    d["eSaveKind_MultiWinCount"] = number(m_nMultiWinCount);
    d["eSaveKind_MultiPoint"] = number(m_nMultiPoint);
}

// A missing file means no saved game, but one just set aside as damaged, or one without the key,
// leaves the flag as it is.
void hGameControl::savedGame_Load()
{
    auto file = RecordFiles::readOrSetAside(writablePath(kSavedGameFile));
    if (file.setAside)
        return;
    if (file.state == RecordFiles::State::Missing) {
        m_bSavedGame = false;
        return;
    }
    auto it = file.dictionary.find("m_bSavedGame");
    if (it != file.dictionary.end())
        m_bSavedGame = RecordFiles::parseInt(it->second) != 0;
}

// The flag in memory changes whatever becomes of the write, so this run goes on with the new value
// even if the disk refuses it.
void hGameControl::savedGame_Save(bool flag)
{
    const std::string path = writablePath(kSavedGameFile);
    auto file = RecordFiles::readOrSetAside(path);
    m_bSavedGame = flag;
    file.dictionary["m_bSavedGame"] = flag ? "1" : "0";
    RecordFiles::write(file.dictionary, path);
}

// ---- Stage table and results

void hGameControl::stageDataInit()
{
    auto& files = engine::FileUtils::getInstance();
    std::string path = files.fullPathForFilename(kStageTableAsset);
    // A path not found and a file that cannot be read both end as no text, and so take the same
    // way out below.
    auto text = path.empty() ? std::nullopt : files.getStringFromFile(path);
    if (!text) {
        engine::logf("stage table %s not found", kStageTableAsset);
        m_nStageCount = static_cast<int>(m_aStageInfo.size());
        return;
    }
    // Counts the rows splitRows returns, including those refused, so the log's number is the row's
    // place in the text and not its index in m_aStageInfo. If row 3 is refused, row 4 is stored at
    // index 2.
    int line = 0;
    for (auto& row : StageTableReader::splitRows(*text)) {
        // A row that cannot be dealt would fail (or exhaust memory) when its stage starts.
        if (!checkStageInfo(++line, row))
            continue;
        m_aStageInfo.push_back(std::move(row));
    }
    // Taken from the list itself, so refused rows are not counted.
    m_nStageCount = static_cast<int>(m_aStageInfo.size());
}

// The card total is logged on its own as a help in correcting the table; whether the row is
// accepted rests on StageTableReader::problem alone.
bool hGameControl::checkStageInfo(int rowCount, const std::vector<int>& row)
{
    long long total = StageTableReader::cardCount(row);
    if (total != 104)
        engine::logf("count = %d total = %lld", rowCount, total);
    std::string problem = StageTableReader::problem(row);
    if (!problem.empty())
        engine::logf("stage row %d skipped: %s", rowCount, problem.c_str());
    return problem.empty();
}

namespace {

// The index of a "stage[i]" key written as the game writes it (no sign, no leading zero), below limit.
std::optional<size_t> stageKeyIndex(std::string_view key, size_t limit)
{
    constexpr std::string_view prefix = "stage[";
    // The shortest valid key has one digit and the closing bracket after the prefix: "stage[0]" is
    // 6 + 2 characters, while "stage[]" has 7 and is refused. This also keeps digits from being
    // empty below.
    if (key.size() < prefix.size() + 2 || key.substr(0, prefix.size()) != prefix || key.back() != ']')
        return std::nullopt;
    // For "stage[12]" the length is 9 - 6 - 1 = 2, which leaves "12".
    const std::string_view digits = key.substr(prefix.size(), key.size() - prefix.size() - 1);
    // "stage[01]" would otherwise be a second key for index 1 and could replace the real entry.
    if (digits.size() > 1 && digits[0] == '0')
        return std::nullopt;
    auto index = RecordFiles::parseWholeInt(digits);
    // The sign is tested apart from the value because "-0" is not below zero as a number.
    if (!index || *index < 0 || digits[0] == '-')
        return std::nullopt;
    return static_cast<size_t>(*index) < limit ? std::optional<size_t>(static_cast<size_t>(*index)) : std::nullopt;
}

} // namespace

// Reads the results into a list where the position is the stage index, so a gap has to be filled
// and not skipped. The list held so far is replaced only once the file is known to offer
// something.
void hGameControl::loadStageResult()
{
    const std::string path = writablePath(kResultFile);
    auto file = RecordFiles::readOrSetAside(path);
    if (file.state != RecordFiles::State::Readable)
        return;
    const auto& d = file.dictionary;
    // The game writes "resultGameCount" = n with the entries stage[0..n-1], nothing else. Any other file is
    // damaged: every entry is read by its key, and the file is kept aside.
    bool refused = false;
    // A sound file of n results has n + 1 keys, so its size admits all of them even when the stage
    // table failed to load. The limit also stops a single huge index from making the loop below
    // fill a list of that length.
    const size_t limit = std::max(d.size(), static_cast<size_t>(std::max(0, m_nStageCount)));
    // Sorted by number: the dictionary's own text order puts "stage[10]" before "stage[2]", so its
    // last key need not be the highest stage.
    std::map<size_t, const std::string*> entries;
    for (auto it = d.lower_bound("stage["); it != d.end() && it->first.rfind("stage[", 0) == 0; ++it) {
        if (auto index = stageKeyIndex(it->first, limit)) {
            entries[*index] = &it->second;
        } else {
            engine::logf("%s: %s is not a stage this game has", kResultFile, it->first.c_str());
            refused = true;
        }
    }
    auto countEntry = d.find("resultGameCount");
    if (countEntry == d.end() && entries.empty())
        return;
    // One past the highest index found. With stages 0, 1 and 4 this is 5 while entries.size() is
    // 3, and that difference is how a gap shows up below.
    const size_t present = entries.empty() ? 0 : entries.rbegin()->first + 1;
    const auto count = countEntry == d.end() ? std::nullopt : RecordFiles::parseWholeInt(countEntry->second);
    // Three things must agree: the written count, the highest index and the number of entries. A
    // wrong count alone loses no result, since the entries are read by key either way.
    if (!count || *count < 0 || static_cast<size_t>(*count) != present || entries.size() != present) {
        engine::logf("resultGameCount = \"%s\" does not fit the %zu stage results in the file; reading them by their keys",
            countEntry == d.end() ? "(none)" : countEntry->second.c_str(), entries.size());
        refused = true;
    }
    m_aStageClearResult.clear();
    int total = 0;
    for (size_t i = 0; i < present; ++i) {
        auto it = entries.find(i);
        auto result = it == entries.end() ? std::nullopt : stageResultOf(*it->second);
        if (!result) {
            // Keeps the later stages at their index; any clear of this stage replaces it.
            if (it == entries.end()) {
                engine::logf("stage[%zu] missing from the results file", i);
            } else {
                engine::logf("stage[%zu] = \"%s\" is not a result a stage gives; refused", i, it->second->c_str());
                refused = true;
            }
            // Zero stars with INT_MAX is the one pair outside the time limit that stageResultOf
            // accepts, so this filler survives being written and read again.
            m_aStageClearResult.push_back(StageClearInfo::createStageClearInfo(0, INT_MAX));
            continue;
        }
        m_aStageClearResult.push_back(StageClearInfo::createStageClearInfo(result->first, result->second));
        total += result->first;
    }
    // Placeholders add nothing, so this is the sum of the accepted results only.
    m_nTotalStar = total;
    if (refused) {
        // The file as it was stays to inspect; the one in place holds what was taken.
        RecordFiles::setAside(path, "out-of-range");
        // Also sets m_nTotalStar again to the same sum. The star reporter is not called, as
        // nothing new was won.
        writeStageResults();
    }
}

// Takes "stars,time" split at the first comma. In "2,95,1" the time part would be "95,1", which is
// no whole number, so extra fields are refused as well.
std::optional<std::pair<int, int>> hGameControl::stageResultOf(std::string_view text)
{
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    auto stars = RecordFiles::parseWholeInt(text.substr(0, comma));
    auto time = RecordFiles::parseWholeInt(text.substr(comma + 1));
    if (!stars || !time || *stars < 0 || *stars > kMostStars)
        return std::nullopt;
    // A stage never cleared keeps the longest time, so any clear replaces it.
    const bool notCleared = *stars == 0 && *time == INT_MAX;
    // The INT_MAX time passes only together with zero stars; with one star or more it is out of
    // range.
    if (!notCleared && (*time < 0 || *time > kMostBestTime))
        return std::nullopt;
    return std::pair{ *stars, *time };
}

// Stars and time are kept as separate bests: 3 stars in 120 followed by 2 stars in 90 is stored as
// 3 and 90. stageIndex is expected to be an existing result or the next one after the last.
void hGameControl::saveStageResult(int stageIndex, int stars, int time)
{
    if (stageIndex >= 0 && static_cast<size_t>(stageIndex) < m_aStageClearResult.size()) {
        auto& old = m_aStageClearResult[static_cast<size_t>(stageIndex)];
        // Neither value is better, so nothing is written and the reporter is not called.
        if (old->m_nStarCount >= stars && time >= old->m_nBestTime)
            return;
        old = StageClearInfo::createStageClearInfo(std::max(old->m_nStarCount, stars), std::min(old->m_nBestTime, time));
    } else {
        // The result goes into the next free position and stageIndex itself is not used; the two
        // agree when stageIndex equals the list's size.
        m_aStageClearResult.push_back(StageClearInfo::createStageClearInfo(stars, time));
    }
    const int total = writeStageResults();
    if (s_starReporter)
        s_starReporter(total);
}

// Rebuilds the whole file from memory in the form loadStageResult checks: entries without gaps
// from stage[0], and a count equal to their number. Returns the star total, which it also stores
// in m_nTotalStar.
int hGameControl::writeStageResults()
{
    engine::Dictionary d;
    int total = 0;
    char buffer[64];
    for (size_t i = 0; i < m_aStageClearResult.size(); ++i) {
        const auto& result = *m_aStageClearResult[i];
        std::snprintf(buffer, sizeof buffer, "%d,%d", result.m_nStarCount, result.m_nBestTime);
        d[formatKey("stage[%d]", static_cast<int>(i))] = buffer;
        total += result.m_nStarCount;
    }
    m_nTotalStar = total;
    d["resultGameCount"] = number(static_cast<int>(m_aStageClearResult.size()));
    RecordFiles::write(d, writablePath(kResultFile));
    return total;
}

// ---- Board snapshots and the undo history

namespace {

// Null marks a kind that has no board file; the callers then return without doing anything.
const char* boardFile(_saveGameDataKind kind)
{
    switch (kind) {
    case eSaveKind_RetryClassicMode: return hGameControl::kRetryClassicFile;
    case eSaveKind_RetryStageMode: return hGameControl::kRetryStageFile;
    case eSaveKind_NowClassicMode: return hGameControl::kNowClassicFile;
    default: return nullptr;
    }
}

// The slot's object is made once and refilled afterwards, not replaced by a new one.
void installCopy(engine::RefPtr<PosInfo>& slot, const PosInfo* board)
{
    if (!slot)
        slot = PosInfo::create();
    slot->setPosInfo(board);
}

} // namespace

// Writes a board straight away on the calling thread. An incomplete board is refused before memory
// or disk is touched, so the last good save stays in both.
void hGameControl::savePosInfo(_saveGameDataKind kind, PosInfo* board)
{
    const char* file = boardFile(kind);
    if (!file)
        return;
    if (!board) {
        engine::logf("savePosInfo kind %d: no board", static_cast<int>(kind));
        return;
    }
    if (!SavedBoardCodec::holdsEveryCard(*board)) {
        engine::logf("savePosInfo kind %d: the board does not hold all 104 cards; the saved one stays", static_cast<int>(kind));
        return;
    }
    engine::Dictionary d;
    switch (kind) {
    case eSaveKind_RetryClassicMode:
    case eSaveKind_RetryStageMode:
        // A retry deal is saved without score, time, moves or level; loadPosInfo accordingly reads
        // it back with level 0.
        SavedBoardCodec::writeBoard(*board, true, d);
        installCopy(kind == eSaveKind_RetryClassicMode ? m_CRetryClassicPosInfo : m_CRetryStagePosInfo, board);
        break;
    default:
        // The unfinished game carries its counters along, and building its dictionary also updates
        // the copy held in memory.
        d = nowClassicDictionary(*board, tableGame());
        break;
    }
    // A pair still queued for the writer must not land over this.
    SaveWriter::shared().flush();
    RecordFiles::write(d, writablePath(file));
}

const GameState* hGameControl::tableGame() const
{
    const GameTableState* table = gameTable();
    return table ? &table->gameState() : nullptr;
}

// Builds the board file's content and, as a side effect, makes memory hold the same game, so that
// continuing without a restart matches what is on disk.
engine::Dictionary hGameControl::nowClassicDictionary(PosInfo& board, const GameState* game)
{
    engine::Dictionary d;
    SavedBoardCodec::writeBoard(board, false, d);
    if (game) {
        // The file's values from now on: continuing the game in this run starts from them.
        m_nSaveTime = game->seconds;
        m_nSaveMove = game->moves;
        m_nSaveScore = game->score;
        m_nSaveLv = game->level;
    } else {
        engine::logf("savePosInfo: no game table, keeping the saved clock, moves, score and level");
    }
    // Written from the members in both cases: they were just set from the game, or still hold the
    // last saved values when there is no table.
    d["score"] = number(m_nSaveScore);
    d["time"] = number(m_nSaveTime);
    d["move"] = number(m_nSaveMove);
    d["lv"] = number(m_nSaveLv);
    installCopy(m_CNowClassicPosInfo, &board);
    return d;
}

// Reads one board file into its memory slot. All checks come before the first assignment, so a
// rejected file leaves the slot and the counters as they were; a file rejected by a check is put
// aside.
void hGameControl::loadPosInfo(_saveGameDataKind kind)
{
    const char* file = boardFile(kind);
    if (!file)
        return;
    // A save still queued would otherwise be missed, and the older file read in its place.
    SaveWriter::shared().flush();
    const std::string path = writablePath(file);
    auto read = RecordFiles::readOrSetAside(path);
    if (read.state != RecordFiles::State::Readable)
        return;
    const auto& d = read.dictionary;
    // An emptied file is how a finished game's slot is cleared: nothing to offer, nothing damaged.
    if (d.empty())
        return;

    if (kind != eSaveKind_NowClassicMode) {
        auto board = SavedBoardCodec::readBoard(d, 0);
        if (!board || !SavedBoardCodec::holdsEveryCard(*board)) {
            engine::logf("%s rejected: the deal cannot be replayed", file);
            RecordFiles::setAside(path, "rejected");
            return;
        }
        installCopy(kind == eSaveKind_RetryClassicMode ? m_CRetryClassicPosInfo : m_CRetryStagePosInfo, board.get());
        return;
    }

    // The score is the one counter that must be present: without it the file is passed over and
    // left where it is.
    if (!d.count("score"))
        return;
    // Each counter a whole decimal number in the range a game reaches; absent clock, moves or level keep the
    // values already held (the start values at launch).
    bool whole = true;
    // A missing entry gives the fallback. An unreadable one gives -1 and clears whole, and the
    // reading goes on so that the log line below can show all four values.
    auto valueOr = [&](const char* name, int fallback) {
        auto it = d.find(name);
        if (it == d.end())
            return fallback;
        auto value = RecordFiles::parseWholeInt(it->second);
        if (!value) {
            engine::logf("%s: %s = \"%s\" is not a whole number", file, name, it->second.c_str());
            whole = false;
        }
        return value.value_or(-1);
    };
    const int points = valueOr("score", m_nSaveScore);
    const int seconds = valueOr("time", m_nSaveTime);
    const int moves = valueOr("move", m_nSaveMove);
    const int level = valueOr("lv", m_nSaveLv);
    auto inRange = [](int value, int most) { return value >= 0 && value <= most; };
    if (!whole || !inRange(points, ScoreRules::kMaxScore) || !inRange(seconds, ScoreRules::kCounterLimit)
        || !inRange(moves, ScoreRules::kCounterLimit) || level < 1 || level > 3) {
        engine::logf("%s rejected: score %d, time %d, move %d or lv %d out of range", file, points, seconds, moves, level);
        RecordFiles::setAside(path, "rejected");
        return;
    }
    auto board = SavedBoardCodec::readBoard(d, level);
    // The level was checked against 1..3 above, before readBoard makes use of it.
    if (!board || !SavedBoardCodec::holdsEveryCard(*board)) {
        engine::logf("%s rejected: the unfinished game is not offered", file);
        RecordFiles::setAside(path, "rejected");
        return;
    }
    // Continuing it would only count a win that was never played to its end.
    if (RunRules::allCellsFilled(*board)) {
        engine::logf("%s rejected: every run is complete, the game is not unfinished", file);
        RecordFiles::setAside(path, "rejected");
        return;
    }
    // Counters and board are taken over together, after the last check, so they always belong to
    // the same file.
    m_nSaveScore = points;
    m_nSaveTime = seconds;
    m_nSaveMove = moves;
    m_nSaveLv = level;
    installCopy(m_CNowClassicPosInfo, board.get());
}

// Looks at the file and not at the board in memory. True means only that it can be read and is not
// empty; whether its board is acceptable is for loadPosInfo to decide.
bool hGameControl::isPosInfo(_saveGameDataKind kind)
{
    const char* file = boardFile(kind);
    if (!file)
        return false;
    SaveWriter::shared().flush();
    auto read = RecordFiles::readOrSetAside(writablePath(file));
    if (read.state != RecordFiles::State::Readable)
        return false;
    if (read.dictionary.empty()) {
        engine::logf("count = 0");
        return false;
    }
    return true;
}

namespace {

// Overwrites with an empty dictionary, which loadPosInfo takes for a cleared slot. A missing file
// is not created, and a damaged one is kept aside instead of being emptied.
void emptyIfReadable(const std::string& path)
{
    if (RecordFiles::readOrSetAside(path).state == RecordFiles::State::Readable)
        RecordFiles::write(engine::Dictionary(), path);
}

} // namespace

void hGameControl::removeDataFile()
{
    forgetNowClassicGame();
    emptyIfReadable(writablePath(kRetryClassicFile));
}

// Drops the unfinished game from memory, from disk and from the undo cache. All three have to go
// together, or a later save or load would mix the old game with the new one.
void hGameControl::forgetNowClassicGame()
{
    // A save still being written would land after this and bring the forfeited game back.
    SaveWriter::shared().flush();
    m_CNowClassicPosInfo.reset();
    m_nSaveTime = 0;
    m_nSaveMove = 0;
    m_nSaveScore = 500;
    m_nSaveLv = 1;
    // The board first: a crash in between leaves a history with no board, which is never offered.
    emptyIfReadable(writablePath(kNowClassicFile));
    // The cache must be cleared along with this file: the next diff then starts at step 0 and
    // sends the whole history, not just what was added to the old one.
    emptyIfReadable(writablePath(kUndoFile));
    m_undoCache.clear();
    // Empty means there is no save to compare with, so the next autosave writes without waiting.
    m_savedWithoutClock.clear();
}

void hGameControl::saveNowClassicGame(const GameState& game)
{
    if (game.board)
        saveNowClassicPair(game.history, *game.board, &game);
}

// Saves at once when the board, score, moves, level or number of steps changed. If only the clock
// moved on, it waits until kClockOnlySaveSeconds have passed since the clock value of the last
// save.
void hGameControl::autosaveNowClassicGame(const GameState& game)
{
    if (!game.board)
        return;
    // Each save is several fsyncs: a still table must not wake the disk every few seconds for its clock.
    const bool clockOnly = !m_savedWithoutClock.empty()
                           && savedWithoutClock(*game.board, game, game.history.size()) == m_savedWithoutClock;
    if (clockOnly && game.seconds - m_savedClock < kClockOnlySaveSeconds)
        return;
    saveNowClassicGame(game);
}

// The content autosaves are compared by. A value that should cause a save when it changes has to
// be in here; "steps" stands for the history and is used for the comparison only, not written to
// the board file.
engine::Dictionary hGameControl::savedWithoutClock(PosInfo& board, const GameState& game, size_t steps)
{
    engine::Dictionary d;
    SavedBoardCodec::writeBoard(board, false, d);
    d["score"] = number(game.score);
    d["move"] = number(game.moves);
    d["lv"] = number(game.level);
    d["steps"] = std::to_string(steps);
    return d;
}

// For callers without a GameState: the counters come from the current table, or stay as last saved
// when there is none.
void hGameControl::saveNowClassicGame(const StackGameDataArray* steps, PosInfo* board)
{
    if (steps && board)
        saveNowClassicPair(*steps, *board, tableGame());
}

// Checks the board, notes what is being saved and hands the pair to the writer. Both refusals come
// before m_undoCache.diff, so a refused save leaves the cache's view of the last history
// unchanged.
void hGameControl::saveNowClassicPair(const StackGameDataArray& steps, PosInfo& board, const GameState* game)
{
    // Cards still in flight do not matter: the model is already where they are going.
    if (!SavedBoardCodec::holdsEveryCard(board)) {
        engine::logf("saveNowClassicGame: the board does not hold all 104 cards; the saved game stays");
        return;
    }
    if (RunRules::allCellsFilled(board)) {
        engine::logf("saveNowClassicGame: the game is won, nothing is left to continue; the saved game stays");
        return;
    }
    // Worked out here and captured by value, so the writer's job needs nothing from this object.
    const NowClassicPaths paths = nowClassicPaths();
    engine::Dictionary boardDictionary = nowClassicDictionary(board, game);
    if (game) {
        m_savedWithoutClock = savedWithoutClock(board, *game, steps.size());
        m_savedClock = game->seconds;
    } else {
        // Without a game there are no counters to compare, so the next autosave is written in any
        // case.
        m_savedWithoutClock.clear();
    }
    // Only the fingerprints and the changed steps are handled here; the pair is written on the writer's thread.
    SaveWriter& writer = SaveWriter::shared();
    // Private copies of the steps are made only when another thread will encode them. Each diff
    // counts from the one before it, so every one taken must reach the writer, in order; dropping
    // one would leave its history with steps missing.
    writer.writeUndoThen(m_undoCache.diff(steps, writer.isBackground()),
                         [paths, boardDictionary = std::move(boardDictionary)](const std::string& undoText) {
                             writeNowClassicPair(paths, undoText, boardDictionary);
                         });
}

hGameControl::NowClassicPaths hGameControl::nowClassicPaths()
{
    return {writablePath(kUndoFile), writablePath(kUndoNextFile), writablePath(kNowClassicFile),
            writablePath(kNowClassicNextFile), writablePath(kNowClassicCommitFile)};
}

// Replaces both files as one: stage the two halves, write the commit mark, rename both, remove the
// mark. A crash before the mark keeps the old pair; a crash after it lets finishNowClassicSave
// complete the new one.
void hGameControl::writeNowClassicPair(const NowClassicPaths& paths, const std::string& undoText,
                                       const engine::Dictionary& board)
{
    // Comes first because a mark left by an earlier save would otherwise vouch for the halves
    // staged now while they are still incomplete.
    finishNowClassicSave(paths);
    auto& files = engine::FileUtils::getInstance();
    // The order of the three writes is the rule: || stops at the first failure, so the mark can
    // exist only after both halves were written in full.
    if (!SaveWriter::writeText(undoText, paths.undoNext) || !RecordFiles::write(board, paths.boardNext)
        || !files.writeStringToFile("", paths.commit)) {
        // The pair on disk stays as it was.
        files.removeFile(paths.undoNext);
        files.removeFile(paths.boardNext);
        return;
    }
    files.renameFile(paths.undoNext, paths.undo);
    files.renameFile(paths.boardNext, paths.board);
    // Last, because the mark is what tells the next start to finish the renames. Removed any
    // earlier, a crash could leave a new history beside an old board.
    files.removeFile(paths.commit);
}

// Brings the files back to one whole pair, using the commit mark to choose between finishing and
// dropping what is staged. With nothing staged it changes nothing, so it can run at launch and
// before each save.
void hGameControl::finishNowClassicSave(const NowClassicPaths& paths)
{
    auto& files = engine::FileUtils::getInstance();
    // A folder at a staged name would otherwise be renamed into the pair's place.
    for (const std::string* path : { &paths.undoNext, &paths.boardNext, &paths.commit })
        engine::FileUtils::clearWay(*path);
    if (!files.isFileExist(paths.commit)) {
        // Staged but never committed: the pair in place is the last whole save.
        files.removeFile(paths.undoNext);
        files.removeFile(paths.boardNext);
        return;
    }
    engine::logf("finishing the interrupted save of the unfinished game");
    // A half already renamed has no ".next" any more; renaming the other completes the pair.
    files.renameFile(paths.undoNext, paths.undo);
    files.renameFile(paths.boardNext, paths.board);
    files.removeFile(paths.commit);
}

// Needs the board and level that loadPosInfo accepted, since the history is checked against them.
// No value means the game continues without undo, not that it is lost.
std::optional<StackGameDataArray> hGameControl::loadNowClassicUndo()
{
    if (!m_CNowClassicPosInfo)
        return std::nullopt;
    const std::string path = writablePath(kUndoFile);
    auto read = RecordFiles::readOrSetAside(path);
    // Unless the history comes back whole from the deal, the one the game now saves starts mid-game.
    m_undoCache.setStartsMidGame(true);
    if (read.state == RecordFiles::State::Missing)
        return std::nullopt;
    std::optional<StackGameDataArray> steps;
    if (read.state == RecordFiles::State::Readable)
        steps = SavedBoardCodec::readUndo(read.dictionary);
    // readOrSetAside may already have moved a damaged file, so it is put aside here only if it was
    // readable but held no valid history.
    if (!steps) {
        // Kept aside before the next save overwrites it; the board is still offered.
        if (!read.setAside)
            RecordFiles::setAside(path, "rejected");
        engine::logf("%s cannot be read: the saved game goes on without undo", kUndoFile);
        return std::nullopt;
    }
    // A history cut to its file's size starts where its oldest kept step does; any other starts from the deal.
    const bool cut = read.dictionary.count(SavedBoardCodec::kStepsLeftOutKey) != 0;
    const std::vector<int> deal = cut ? std::vector<int>() : RandomLayout::classicDescription(m_nSaveLv);
    if (!SavedBoardCodec::historyReplays(*steps, *m_CNowClassicPosInfo, deal)) {
        // Undoing it would put cards twice on the table, lose some or end on a board no deal makes: kept
        // aside, the board is still offered.
        RecordFiles::setAside(path, "rejected");
        engine::logf("%s does not fit the saved board: the saved game goes on without undo", kUndoFile);
        return std::nullopt;
    }
    // Reached only by a history that passed. A whole one clears the flag; a cut one keeps it, so
    // that the next text again carries kStepsLeftOutKey even if no further step is left out.
    m_undoCache.setStartsMidGame(cut);
    return steps;
}

// Queues the undo file alone, without the staging used for the pair. It shares m_undoCache with
// the pair's saves, so both kinds continue the same sequence of changes.
void hGameControl::saveUndoInfo(const StackGameDataArray* steps)
{
    if (!steps)
        return;
    // Nothing is queued while a card is moving, and since diff is not called either, the next save
    // still picks up these steps.
    if (const GameTableState* table = gameTable(); table && table->isAnyCardSpriteMoving())
        return;
    // Only the fingerprints and the changed steps are handled here; the rest is the writer's.
    SaveWriter& writer = SaveWriter::shared();
    writer.writeUndo(m_undoCache.diff(*steps, writer.isBackground()), writablePath(kUndoFile));
}

// Only decodes the file: unlike loadNowClassicUndo, it does not compare the history with the board
// and puts nothing aside.
std::optional<StackGameDataArray> hGameControl::loadUndoInfo()
{
    // A damaged history was kept aside when the saved game was offered.
    SaveWriter::shared().flush();
    auto read = RecordFiles::read(writablePath(kUndoFile));
    if (read.state != RecordFiles::State::Readable)
        return std::nullopt;
    return SavedBoardCodec::readUndo(read.dictionary);
}

void hGameControl::removeUndoInfo()
{
    SaveWriter::shared().flush();
    emptyIfReadable(writablePath(kUndoFile));
    // Uses the existing instance without creating one, since with no instance there is no cache to
    // clear. Clearing makes the next save send its history from step 0, to match the emptied file.
    if (s_instance)
        s_instance->m_undoCache.clear();
}

// ---- Localized messages

namespace {
std::function<int()> s_languageSource;
}

// Replaces any earlier reporter; an empty function turns the reports off.
void hGameControl::setStageStarReporter(std::function<void(int totalStars)> reporter)
{
    s_starReporter = std::move(reporter);
}

void hGameControl::setLanguageSource(std::function<int()> source)
{
    s_languageSource = std::move(source);
}

const char* hGameControl::getNationWord(_nationWord word)
{
    return getNationWord(word, languageIndex());
}

// Asks the source on every call, so a change of language shows in the next word fetched. Index 0
// is used until a source is set.
int hGameControl::languageIndex()
{
    return s_languageSource ? s_languageSource() : 0;
}

const char* hGameControl::getNationWord(_nationWord word, int languageIndex)
{
    return NationWordTable::text(static_cast<int>(word), languageIndex);
}
