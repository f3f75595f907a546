#pragma once
// A short message strip at the bottom of the table that goes away by itself after 1.5 s. It blocks nothing.
#include "engine/Layer.h"

enum _warningmsg {
    eWarningMsg_NotHint = 0,
    eWarningMsg_DontMove = 1,
    eWarningMsg_SpaceDeck = 3,
};

class WarningLayer : public engine::Layer {
public:
    static constexpr float kShowTime = 1.0f;
    static constexpr float kFadeTime = 0.5f;

    static engine::RefPtr<WarningLayer> createWithWarningMsg(int message);
    const char* typeName() const override { return "WarningLayer"; }

    bool initWithWarningMsg(int message);
    void removeLayer();

private:
    WarningLayer() = default;
};
