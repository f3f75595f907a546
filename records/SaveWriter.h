#pragma once
// Writes the autosave's files on a thread of its own, in the order they were asked for, so the game's frame
// never waits for encoding, fsync or rename. The table's thread hands over finished text (the board) or just
// what changed in the undo history; the writer keeps its own copy of the history file's text.
// Off (synchronous, on the caller's thread) until setBackground(true): the program turns it on, tests that
// read files straight after a save need not wait.
#include "engine/PropertyList.h"
#include "records/UndoDictionaryCache.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class SaveWriter {
public:
    static SaveWriter& shared();
    ~SaveWriter();
    SaveWriter() = default;
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    void setBackground(bool background);
    bool isBackground() const { return m_background; }

    // A property list file, serialized now (it is small), written atomically later.
    void writeDictionary(const engine::Dictionary& dictionary, const std::string& fullPath);
    // The undo history's change since the last one, applied to the writer's copy of the file's text, then
    // written whole.
    void writeUndo(UndoDictionaryCache::Change change, const std::string& fullPath);
    // The same change, then `commit` with the history file's text, on the writer's thread: for files that
    // must be written together with the history (the unfinished game's board). A save still waiting when a
    // later one is asked for only takes its change in; the later one writes the files.
    void writeUndoThen(UndoDictionaryCache::Change change, std::function<void(const std::string& undoText)> commit);
    // Waits until everything asked for so far is on disk (or has failed, logged). Before reading a file
    // this writer writes, and before the process may be stopped (background, close, exit).
    void flush();
    // Writes still waiting or in progress.
    size_t pending();
    // A file's finished text, atomically; false, logged as a failed plist write, when it does not go through.
    static bool writeText(const std::string& text, const std::string& fullPath);

private:
    // What a job writes: a history save is overtaken by a later one that writes the same files again.
    enum class Kind { Other, Undo, Pair };
    struct Job {
        Kind kind;
        std::function<void(bool overtaken)> run;
    };
    void post(Kind kind, std::function<void(bool overtaken)> job);
    void run();

    bool m_background = false;
    UndoDictionaryCache m_undo; // the apply half, used on the writer's thread only (or the caller's when off)
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Job> m_jobs;
    size_t m_queued[3] = {}; // waiting jobs of each kind
    size_t m_running = 0;
    bool m_stop = false;
    std::thread m_thread;
};
