#pragma once
// A short message on a small dark card just above the table's bottom row (stock, finished runs, hint and undo),
// one line, readable on any cloth; it goes away by itself after 1.5 s and blocks nothing.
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
    // The card's centre line, clear of the bottom row, whose cards reach up to 0.1 H + half a card.
    static constexpr float kCentreY = 140.0f;
    // A longer line is set smaller rather than run off the table.
    static constexpr float kMaxTextWidth = 440.0f;

    static engine::RefPtr<WarningLayer> createWithWarningMsg(int message);
    const char* typeName() const override { return "WarningLayer"; }

    bool initWithWarningMsg(int message);
    void removeLayer();

private:
    WarningLayer() = default;
};
