#pragma once
// A time as minutes and seconds from digit pictures around a colon picture, centred on the layer's origin;
// it can count to a time with a tick per step.
#include "engine/Layer.h"

#include <string>

class MyTimeNumberLayer : public engine::Layer {
public:
    static constexpr int kTagColon = 300;
    static constexpr int kTagMinutes = 301;
    static constexpr int kTagSeconds = 302;
    static constexpr int kTimeLimit = 5999; // 99:59
    static constexpr float kStepDelay = 0.1f;

    static engine::RefPtr<MyTimeNumberLayer> createWithResultLayer(unsigned value, const char* font,
                                                                   const char* colon, unsigned itemWidth,
                                                                   unsigned itemHeight);
    const char* typeName() const override { return "MyTimeNumberLayer"; }

    bool initWithResultLayer(unsigned value, const char* font, const char* colon, unsigned itemWidth,
                             unsigned itemHeight);
    void setScore(int seconds);
    // Counts from the time shown to target; minutes and seconds step together, units first.
    void setAniScore(int target);
    void AniScore();
    int getIntValue() const { return m_nTime; }
    void updateAtlasValues();

    bool m_bAni = false;
    int m_nTime = 0;
    int m_nLastTime = 0;
    int m_nItemWidth = 0;
    int m_nItemHeight = 0;
    std::string m_sFontFile;
    std::string m_sColonFile;

protected:
    MyTimeNumberLayer() = default;
};
