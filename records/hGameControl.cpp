#include "records/hGameControl.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "records/RecordFiles.h"
#include "records/NationWordTable.h"
#include "records/SaveWriter.h"
#include "records/SavedBoardCodec.h"
#include "records/hSound.h"

#include <climits>
#include <cstdio>

namespace {

hGameControl* s_instance = nullptr;
std::function<void(int)> s_starReporter;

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

hGameControl* hGameControl::shareInstance()
{
    if (!s_instance) {
        s_instance = new hGameControl();
        s_instance->retain();
        s_instance->init();
    }
    return s_instance;
}

hGameControl* hGameControl::existingInstance() { return s_instance; }

void hGameControl::destroyInstance()
{
    SaveWriter::shared().flush();
    if (!s_instance)
        return;
    hGameControl* instance = s_instance;
    s_instance = nullptr;
    instance->release();
}

std::string hGameControl::writablePath(const char* fileName)
{
    return engine::FileUtils::getInstance().getWritablePath() + fileName;
}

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

bool hGameControl::init()
{
    setStartValues();
    stageDataInit();
    loadStageResult();
    etcGameData_Load();
    savedGame_Load();
    loadPosInfo(eSaveKind_RetryClassicMode);
    loadPosInfo(eSaveKind_RetryStageMode);
    loadPosInfo(eSaveKind_NowClassicMode);
    return true;
}

void hGameControl::etcGameData_Load()
{
    auto file = RecordFiles::readOrSetAside(writablePath(kEtcFile));
    if (file.state != RecordFiles::State::Readable)
        return;
    const auto& d = file.dictionary;
    auto readInt = [&](const std::string& name, auto&& apply) {
        auto it = d.find(name);
        if (it != d.end())
            apply(RecordFiles::parseInt(it->second));
    };
    for (int level = 1; level <= 3; ++level) {
        size_t e = static_cast<size_t>(level - 1);
        readInt(formatKey("eSaveKind_ClassicBestScore%d", level), [&](int v) { m_nBestScore[e] = v; });
        readInt(formatKey("eSaveKind_ClassicBestTime%d", level), [&](int v) { m_nBestTime[e] = v; });
        readInt(formatKey("eSaveKind_ClassicBestMove%d", level), [&](int v) { m_nBestMove[e] = v; });
    }
    readInt("eSaveKind_EmptyDeal", [&](int v) { m_bEmptyDeal = v != 0; });
    readInt("eSaveKind_HomecellPositon", [&](int v) { m_nHomeCellPos = v; });
    readInt("eSaveKind_SoundOption", [&](int v) { hSound::sharedInstand()->m_bSoundOn = v != 0; });
    readInt("eSaveKind_Agree", [&](int v) { m_bAgree = v != 0; });
    readInt("eSaveKind_Review", [&](int v) { m_nReview = v; });
    readInt("eSaveKind_MultiWinCount", [&](int v) { m_nMultiWinCount = v; });
    readInt("eSaveKind_MultiPoint", [&](int v) { m_nMultiPoint = v; });
}

void hGameControl::etcGameData_Save(_saveGameDataKind kind, int value)
{
    int level = 0;
    if (levelKeyFormat(kind)) {
        if (!m_pGameTable) {
            engine::logf("etcGameData_Save kind %d: no game table, level unknown", static_cast<int>(kind));
            return;
        }
        level = m_pGameTable->gameLevel();
        if (level < 1 || level > 3) {
            engine::logf("etcGameData_Save kind %d: table level %d is not 1..3", static_cast<int>(kind), level);
            return;
        }
    }

    const std::string path = writablePath(kEtcFile);
    auto file = RecordFiles::readOrSetAside(path);
    engine::Dictionary& d = file.dictionary;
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
    default: break;
    }
    if (const char* format = levelKeyFormat(kind))
        d[formatKey(format, level)] = number(value);
    RecordFiles::write(d, path);
}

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
    auto text = path.empty() ? std::nullopt : files.getStringFromFile(path);
    if (!text) {
        engine::logf("stage table %s not found", kStageTableAsset);
        m_nStageCount = static_cast<int>(m_aStageInfo.size());
        return;
    }
    size_t start = 0;
    while (text->size() - start >= 4) {
        size_t end = text->find('\n', start);
        std::string line = text->substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text->size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty()) {
            engine::logf("stage table: blank line skipped");
            continue;
        }
        std::vector<int> row;
        size_t from = 0;
        for (;;) {
            size_t comma = line.find(',', from);
            row.push_back(RecordFiles::parseInt(line.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
        m_aStageInfo.push_back(row);
        checkStageInfo(static_cast<int>(m_aStageInfo.size()), row);
    }
    m_nStageCount = static_cast<int>(m_aStageInfo.size());
}

bool hGameControl::checkStageInfo(int rowCount, const std::vector<int>& row)
{
    auto at = [&](size_t i) { return i < row.size() ? row[i] : 0; };
    if (row.size() < 16)
        engine::logf("stage row %d has %d values, expected 16", rowCount, static_cast<int>(row.size()));
    int digits = 0;
    for (int v = at(1); v > 0; v /= 10)
        ++digits;
    long long total = static_cast<long long>(at(2)) * 10 + digits * 13;
    for (size_t i = 3; i <= 12; ++i)
        total += at(i);
    if (total != 104)
        engine::logf("count = %d total = %d", rowCount, static_cast<int>(total));
    return true;
}

void hGameControl::loadStageResult()
{
    auto file = RecordFiles::readOrSetAside(writablePath(kResultFile));
    if (file.state != RecordFiles::State::Readable)
        return;
    const auto& d = file.dictionary;
    auto countEntry = d.find("resultGameCount");
    if (countEntry == d.end())
        return;
    int count = RecordFiles::parseInt(countEntry->second);
    // Every result needs its own key, so a count above the number of keys is certainly wrong.
    if (count < 0 || static_cast<size_t>(count) > d.size()) {
        engine::logf("resultGameCount = %d does not fit the file; reading the stages present", count);
        count = count < 0 ? 0 : static_cast<int>(d.size());
        while (count > 0 && !d.count(formatKey("stage[%d]", count - 1)))
            --count;
    }
    m_aStageClearResult.clear();
    int total = 0;
    for (int i = 0; i < count; ++i) {
        auto it = d.find(formatKey("stage[%d]", i));
        if (it == d.end()) {
            // Keeps the later stages at their index; any clear of this stage replaces it.
            engine::logf("stage[%d] missing from the results file", i);
            m_aStageClearResult.push_back(StageClearInfo::createStageClearInfo(0, INT_MAX));
            continue;
        }
        auto n = RecordFiles::parseNumbers(it->second, 2);
        m_aStageClearResult.push_back(StageClearInfo::createStageClearInfo(n[0], n[1]));
        total += n[0];
    }
    m_nTotalStar = total;
}

void hGameControl::saveStageResult(int stageIndex, int stars, int time)
{
    if (stageIndex >= 0 && static_cast<size_t>(stageIndex) < m_aStageClearResult.size()) {
        auto& old = m_aStageClearResult[static_cast<size_t>(stageIndex)];
        if (old->m_nStarCount >= stars && time >= old->m_nBestTime)
            return;
        old = StageClearInfo::createStageClearInfo(std::max(old->m_nStarCount, stars), std::min(old->m_nBestTime, time));
    } else {
        m_aStageClearResult.push_back(StageClearInfo::createStageClearInfo(stars, time));
    }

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
    if (s_starReporter)
        s_starReporter(total);
    d["resultGameCount"] = number(static_cast<int>(m_aStageClearResult.size()));
    RecordFiles::write(d, writablePath(kResultFile));
}

// ---- Board snapshots and the undo history

namespace {

const char* boardFile(_saveGameDataKind kind)
{
    switch (kind) {
    case eSaveKind_RetryClassicMode: return hGameControl::kRetryClassicFile;
    case eSaveKind_RetryStageMode: return hGameControl::kRetryStageFile;
    case eSaveKind_NowClassicMode: return hGameControl::kNowClassicFile;
    default: return nullptr;
    }
}

void installCopy(engine::RefPtr<PosInfo>& slot, const PosInfo* board)
{
    if (!slot)
        slot = PosInfo::create();
    slot->setPosInfo(board);
}

} // namespace

void hGameControl::savePosInfo(_saveGameDataKind kind, PosInfo* board)
{
    const char* file = boardFile(kind);
    if (!file)
        return;
    if (!board) {
        engine::logf("savePosInfo kind %d: no board", static_cast<int>(kind));
        return;
    }
    engine::Dictionary d;
    SavedBoardCodec::writeBoard(*board, kind != eSaveKind_NowClassicMode, d);
    switch (kind) {
    case eSaveKind_RetryClassicMode: installCopy(m_CRetryClassicPosInfo, board); break;
    case eSaveKind_RetryStageMode: installCopy(m_CRetryStagePosInfo, board); break;
    default:
        if (m_pGameTable) {
            m_nSaveTime = m_pGameTable->playSeconds();
            m_nSaveMove = m_pGameTable->moveCount();
            m_nSaveScore = m_pGameTable->score();
            m_nSaveLv = m_pGameTable->gameLevel();
        } else {
            engine::logf("savePosInfo: no game table, keeping the saved clock, moves, score and level");
        }
        d["score"] = number(m_nSaveScore);
        d["time"] = number(m_nSaveTime);
        d["move"] = number(m_nSaveMove);
        d["lv"] = number(m_nSaveLv);
        installCopy(m_CNowClassicPosInfo, board);
        // After the history queued just before it, on the writer's thread.
        SaveWriter::shared().writeDictionary(d, writablePath(file));
        return;
    }
    RecordFiles::write(d, writablePath(file));
}

void hGameControl::loadPosInfo(_saveGameDataKind kind)
{
    const char* file = boardFile(kind);
    if (!file)
        return;
    SaveWriter::shared().flush();
    auto read = RecordFiles::read(writablePath(file));
    if (read.state != RecordFiles::State::Readable)
        return;
    const auto& d = read.dictionary;

    if (kind != eSaveKind_NowClassicMode) {
        auto board = SavedBoardCodec::readBoard(d, 0);
        if (!board) {
            engine::logf("%s rejected: the deal cannot be replayed", file);
            return;
        }
        installCopy(kind == eSaveKind_RetryClassicMode ? m_CRetryClassicPosInfo : m_CRetryStagePosInfo, board.get());
        return;
    }

    auto score = d.find("score");
    if (score == d.end())
        return;
    auto valueOr = [&](const char* name, int fallback) {
        auto it = d.find(name);
        return it == d.end() ? fallback : RecordFiles::parseInt(it->second);
    };
    // Absent clock, moves or level keep the values already held (the start values at launch).
    int level = valueOr("lv", m_nSaveLv);
    auto board = SavedBoardCodec::readBoard(d, level);
    if (!board) {
        engine::logf("%s rejected: the unfinished game is not offered", file);
        return;
    }
    // The history belongs to this board: a damaged one makes the game not resumable either.
    auto undo = RecordFiles::read(writablePath(kUndoFile));
    if (undo.state == RecordFiles::State::Unreadable
        || (undo.state == RecordFiles::State::Readable && !SavedBoardCodec::readUndo(undo.dictionary))) {
        engine::logf("%s rejected: its undo history cannot be read", file);
        return;
    }
    m_nSaveScore = RecordFiles::parseInt(score->second);
    m_nSaveTime = valueOr("time", m_nSaveTime);
    m_nSaveMove = valueOr("move", m_nSaveMove);
    m_nSaveLv = level;
    installCopy(m_CNowClassicPosInfo, board.get());
}

bool hGameControl::isPosInfo(_saveGameDataKind kind)
{
    const char* file = boardFile(kind);
    if (!file)
        return false;
    SaveWriter::shared().flush();
    auto read = RecordFiles::read(writablePath(file));
    if (read.state != RecordFiles::State::Readable)
        return false;
    if (read.dictionary.empty()) {
        engine::logf("count = 0");
        return false;
    }
    return true;
}

namespace {

void emptyIfReadable(const std::string& path)
{
    if (RecordFiles::read(path).state == RecordFiles::State::Readable)
        RecordFiles::write(engine::Dictionary(), path);
}

} // namespace

void hGameControl::removeDataFile()
{
    SaveWriter::shared().flush();
    m_CNowClassicPosInfo.reset();
    m_nSaveTime = 0;
    m_nSaveMove = 0;
    m_nSaveScore = 500;
    m_nSaveLv = 1;
    emptyIfReadable(writablePath(kNowClassicFile));
    emptyIfReadable(writablePath(kRetryClassicFile));
    emptyIfReadable(writablePath(kUndoFile));
    m_undoCache.clear();
}

void hGameControl::saveUndoInfo(const StackGameDataArray* steps)
{
    if (!steps)
        return;
    if (m_pGameTable && m_pGameTable->isAnyCardSpriteMoving())
        return;
    // Only the fingerprints and the changed steps are handled here; the rest is the writer's.
    SaveWriter& writer = SaveWriter::shared();
    writer.writeUndo(m_undoCache.diff(*steps, writer.isBackground()), writablePath(kUndoFile));
}

std::optional<StackGameDataArray> hGameControl::loadUndoInfo()
{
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
    if (s_instance)
        s_instance->m_undoCache.clear();
}

// ---- Localized messages

namespace {
std::function<int()> s_languageSource;
}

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
    return getNationWord(word, s_languageSource ? s_languageSource() : 0);
}

const char* hGameControl::getNationWord(_nationWord word, int languageIndex)
{
    return NationWordTable::text(static_cast<int>(word), languageIndex);
}
