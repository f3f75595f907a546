/*
 * Holds one stage's stars and time in public fields; the private constructor leaves
 * createStageClearInfo() to make objects.
 */
#pragma once
// Best result of one stage.
#include "engine/Ref.h"

class StageClearInfo : public engine::Ref {
public:
    static engine::RefPtr<StageClearInfo> createStageClearInfo(int stars, int time);
    bool initStageClearInfo(int stars, int time);

    int m_nStarCount = 0;
    int m_nBestTime = 0;

private:
    StageClearInfo() = default;
};
