#pragma once
// A non-negative number from digit pictures in groups of three with comma pictures between them,
// right-aligned at the layer's origin; it can count up to a value with a tick per step.
#include "engine/Layer.h"

#include <string>

class MyCommaNumberLayer : public engine::Layer {
public:
    static constexpr int kTagPiece = 300;
    static constexpr float kStepDelay = 0.01f;

    static engine::RefPtr<MyCommaNumberLayer> createWithResultLayer(unsigned value, const char* font,
                                                                    const char* comma, unsigned itemWidth,
                                                                    unsigned itemHeight, float scale);
    const char* typeName() const override { return "MyCommaNumberLayer"; }

    bool initWithResultLayer(unsigned value, const char* font, const char* comma, unsigned itemWidth,
                             unsigned itemHeight, float scale);
    void setScore(unsigned value);
    // Counts from 0 up to target, one digit step at a time (units first).
    void setAniScore(unsigned target);
    void AniScore();
    void updateAtlasValues();

    bool m_bAni = false;
    int m_nAniNum = 0;
    int m_nNowNum = 0;
    int m_nItemWidth = 0;
    int m_nItemHeight = 0;
    std::string m_sFontFile;
    std::string m_sCommaFile;
    float m_fScale = 1.0f;
    float m_fWidth = 0;
    float m_fHeight = 0;

protected:
    MyCommaNumberLayer() = default;
};
