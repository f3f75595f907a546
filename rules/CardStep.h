#pragma once
// One card's share of a move as the rules decided it. The board already holds the result; the table scene
// only animates the card's sprite: wait `delay`, travel to its place, turn when `open` differs from its face,
// and run the settle step afterwards when `settleAfter` is set.
#include "engine/Ref.h"
#include "rules/CardInfo.h"
#include "rules/PosData.h"

#include <vector>

struct CardStep {
    engine::RefPtr<CardInfo> card;  // a copy of the card as it lies after the step
    engine::RefPtr<PosData> target; // where it went; the empty position for a turn in place
    bool open = false;              // face state at the end
    float delay = 0;                // seconds before the card starts
    bool settleAfter = false;       // the settle step follows this card's animation
    // Cards put onto a column travel relative to the card under them (TableLayout::fieldTravelPoint);
    // the others travel to TableLayout::imgPos of `target`.
    bool ontoColumn = false;
    int startY = 0;
    int offset = 0;
};

using CardSteps = std::vector<CardStep>;
