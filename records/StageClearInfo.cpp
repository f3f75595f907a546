/*
 * Makes a reference-counted pair of star count and time; both are stored as given, with no range
 * check.
 */
#include "records/StageClearInfo.h"

engine::RefPtr<StageClearInfo> StageClearInfo::createStageClearInfo(int stars, int time)
{
    engine::RefPtr<StageClearInfo> info(new StageClearInfo());
    info->initStageClearInfo(stars, time);
    return info;
}

bool StageClearInfo::initStageClearInfo(int stars, int time)
{
    m_nStarCount = stars;
    m_nBestTime = time;
    return true;
}
