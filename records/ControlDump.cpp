/*
 * Copies the game control object's records, counters and flags, plus the sound switch from hSound,
 * into JSON values for the dump. It only reads that shared state, and each call builds a new
 * value.
 */
#include "records/ControlDump.h"

#include "records/hGameControl.h"
#include "records/hSound.h"

namespace records {

namespace {

// Keeps the array's order, so {3, 0, 7} becomes [3, 0, 7].
Json::Value triple(const std::array<int, 3>& values)
{
    Json::Value out(Json::arrayValue);
    for (int v : values)
        out.append(v);
    return out;
}

} // namespace

Json::Value controlDump()
{
    const hGameControl& control = *hGameControl::shareInstance();
    Json::Value out(Json::objectValue);
    out["bestScore"] = triple(control.m_nBestScore);
    out["bestTime"] = triple(control.m_nBestTime);
    out["bestMove"] = triple(control.m_nBestMove);
    out["multiWin"] = control.m_nMultiWinCount;
    out["multiPoint"] = control.m_nMultiPoint;
    out["review"] = control.m_nReview;
    out["sound"] = hSound::sharedInstand()->m_bSoundOn;
    out["homeCellPos"] = control.m_nHomeCellPos;
    out["emptyDeal"] = control.m_bEmptyDeal;
    out["nowStage"] = control.m_nNowStage;
    out["stageCount"] = control.m_nStageCount;
    out["totalStar"] = control.m_nTotalStar;
    Json::Value results(Json::arrayValue);
    for (const auto& result : control.m_aStageClearResult) {
        Json::Value pair(Json::arrayValue);
        // Stars first, then best time: readers tell the two apart by position only.
        pair.append(result->m_nStarCount);
        pair.append(result->m_nBestTime);
        results.append(pair);
    }
    out["stageResults"] = results;
    out["savedGame"] = control.m_bSavedGame;
    out["agree"] = control.m_bAgree;
    // Records only whether a saved classic position is held, not its content.
    out["hasSavedClassic"] = static_cast<bool>(control.m_CNowClassicPosInfo);
    return out;
}

Json::Value controlGameKind()
{
    // The enum is written as its number, so renumbering it changes the dump.
    return static_cast<int>(hGameControl::shareInstance()->m_tNowPlayGameKind);
}

} // namespace records
