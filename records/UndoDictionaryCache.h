#pragma once
// The undo file's dictionary kept between autosaves: a long history changes only at its end, so only the
// steps that changed since the last save are encoded again.
// It works in two halves that may live on two threads: diff() (the table's thread) finds the first step that
// changed and copies the steps from there on, sharing nothing with the table; apply() (the writer's thread)
// edits the dictionary with them. One object uses one half only, unless update() is all it is used for.
#include "engine/PropertyList.h"
#include "rules/StackGameData.h"

#include <cstdint>
#include <vector>

class UndoDictionaryCache {
public:
    struct Change {
        size_t firstChanged = 0;  // steps before it are as last time; 0 rebuilds everything
        StackGameDataArray steps; // the steps from firstChanged on (private copies, see diff)
    };

    // Always equal to SavedBoardCodec::writeUndo(steps) into an empty dictionary.
    const engine::Dictionary& update(const StackGameDataArray& steps);
    // copy: the change holds private copies (for another thread), else the caller's own steps.
    Change diff(const StackGameDataArray& steps, bool copy = true);
    const engine::Dictionary& apply(const Change& change);
    void clear();

    // A step copy that shares no object with the original (reference counts are not thread-safe).
    static engine::RefPtr<StackGameData> copyStep(const StackGameData* step);

private:
    std::vector<uint64_t> m_marks;   // diff's half: one fingerprint a step
    std::vector<size_t> m_records;   // apply's half: records a step wrote
    engine::Dictionary m_dictionary;
};
