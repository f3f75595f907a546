#pragma once
// The undo file's text kept between autosaves: a long history changes only at its end, so only the steps that
// changed since the last save are encoded again, and the file is put together from the text of the others.
// It works in two halves that may live on two threads: diff() (the table's thread) finds the first step that
// changed and copies the steps from there on, sharing nothing with the table; apply() (the writer's thread)
// encodes them and makes the file's text. One object uses one half only, unless update() is all it is used for.
#include "engine/PropertyList.h"
#include "rules/StackGameData.h"

#include <cstdint>
#include <string>
#include <vector>

class UndoDictionaryCache {
public:
    struct Change {
        size_t firstChanged = 0;  // steps before it are as last time; 0 rebuilds everything
        StackGameDataArray steps; // the steps from firstChanged on (private copies, see diff)
        bool startsMidGame = false; // see setStartsMidGame
    };

    UndoDictionaryCache();

    // The file's text: PropertyList::serialize of SavedBoardCodec::writeUndo(steps), byte for byte, while that
    // fits the byte cap. A longer history loses its oldest steps: the newest ones that fit are written,
    // numbered from 0 (logged the first time), and SavedBoardCodec::kStepsLeftOutKey gives how many were left out.
    const std::string& update(const StackGameDataArray& steps);
    // copy: the change holds private copies (for another thread), else the caller's own steps.
    Change diff(const StackGameDataArray& steps, bool copy = true);
    // The change taken in; text() then makes the file's text (only when asked: a save that a later one
    // overtakes need not make it).
    void apply(const Change& change);
    const std::string& text();
    void clear();
    // FileUtils::kMaxFileBytes unless set (tests).
    void setByteCap(size_t bytes) { m_byteCap = bytes; }
    // Steps of the last text left out for the cap.
    size_t stepsLeftOut() const { return m_keptFrom; }
    // The oldest step of the history on the table is not its deal's (a resumed game whose saved history was cut
    // or refused): its files say so as a cut one does, or the next start would refuse them. clear() ends it.
    void setStartsMidGame(bool midGame) { m_startsMidGame = midGame; }

    // A step copy that shares no object with the original (reference counts are not thread-safe).
    static engine::RefPtr<StackGameData> copyStep(const StackGameData* step);

private:
    // One step's entries, A family first, as the file has them with the step numbered `number`; with no
    // number yet, only their tails (what follows the number: "][g]</key>...</string>\n").
    struct StepText {
        std::string text;
        std::string lengths; // one byte a tail (a tail is well under 256 bytes: eight numbers and an index)
        size_t aEntries = 0;
        size_t tailBytes = 0;
        size_t aTextBytes = 0; // the A family's part of text
        int number = -1;
    };
    StepText encode(const StackGameData* step) const;
    // Numbers the step anew; the text stays as it is while the step keeps its number.
    void renumber(StepText& text, int number) const;
    size_t fileBytes(size_t keptFrom) const;
    std::string leftOutEntry(size_t keptFrom) const;
    void assemble(size_t keptFrom);

    // diff's half: each step the last save saw, its fingerprint, and where the next audit slice begins.
    static constexpr size_t kRecentSteps = 64;
    static constexpr size_t kAuditSteps = 1024;
    StackGameDataArray m_steps;
    std::vector<uint64_t> m_marks;
    size_t m_auditFrom = 0;
    bool m_startsMidGame = false;
    std::vector<StepText> m_texts;   // apply's half: from here on
    std::vector<size_t> m_entrySums; // entries of the steps before s, for s = 0..steps
    std::vector<size_t> m_byteSums;  // bytes of their tails and leads, likewise
    std::string m_leadA, m_leadB;    // an entry's text up to the step number
    size_t m_byteCap;
    size_t m_keptFrom = 0;
    bool m_textStartsMidGame = false; // apply's half of m_startsMidGame
    bool m_leftOutLogged = false;
    std::string m_file;
    bool m_fileCurrent = false;
};
