#pragma once
// The undo file's dictionary kept between autosaves: a long history changes only at its end, so only the
// steps that changed since the last save are encoded again.
#include "engine/PropertyList.h"
#include "rules/StackGameData.h"

#include <cstdint>
#include <vector>

class UndoDictionaryCache {
public:
    // Always equal to SavedBoardCodec::writeUndo(steps) into an empty dictionary.
    const engine::Dictionary& update(const StackGameDataArray& steps);
    void clear();

private:
    struct StepMark {
        uint64_t fingerprint = 0;
        size_t records = 0;
    };
    std::vector<StepMark> m_steps;
    engine::Dictionary m_dictionary;
};
