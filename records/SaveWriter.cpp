/*
 * Runs save jobs one after another, on a background thread or directly on the caller's. Each write
 * wraps its data in a closure and hands it to post, which queues it; run takes the jobs out in
 * order and tells a history job when a later one will write the same files. One mutex guards the
 * queue, the counters and the stop flag, and flush sleeps until the queue is empty and no job is
 * running.
 */
#include "records/SaveWriter.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

SaveWriter& SaveWriter::shared()
{
    static SaveWriter writer;
    return writer;
}

SaveWriter::~SaveWriter()
{
    flush();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // No thread exists if nothing was ever queued. A started one has to be joined, since
    // destroying a joinable std::thread ends the program.
    if (m_thread.joinable())
        m_thread.join();
}

void SaveWriter::setBackground(bool background)
{
    // Without this wait, a direct write could get ahead of queued ones and touch m_undo while the
    // thread is using it.
    if (!background)
        flush();
    m_background = background;
}

bool SaveWriter::writeText(const std::string& text, const std::string& fullPath)
{
    if (engine::FileUtils::getInstance().writeStringToFile(text, fullPath))
        return true;
    engine::logf("write plist file failed");
    return false;
}

void SaveWriter::writeDictionary(const engine::Dictionary& dictionary, const std::string& fullPath)
{
    std::string text = engine::PropertyList::serialize(dictionary);
    post(Kind::Other, [text = std::move(text), fullPath](bool) { writeText(text, fullPath); });
}

void SaveWriter::writeUndo(UndoDictionaryCache::Change change, const std::string& fullPath)
{
    // The job owns the copied steps alone: they are touched by one thread at a time.
    auto shared = std::make_shared<UndoDictionaryCache::Change>(std::move(change));
    // The change is applied even when overtaken, because the next change builds on the text it
    // leaves; only the file write is dropped.
    post(Kind::Undo, [this, shared, fullPath](bool overtaken) {
        m_undo.apply(*shared);
        shared->steps.clear();
        if (!overtaken)
            writeText(m_undo.text(), fullPath);
    });
}

void SaveWriter::writeUndoThen(UndoDictionaryCache::Change change, std::function<void(const std::string& undoText)> commit)
{
    auto shared = std::make_shared<UndoDictionaryCache::Change>(std::move(change));
    post(Kind::Pair, [this, shared, commit = std::move(commit)](bool overtaken) {
        m_undo.apply(*shared);
        shared->steps.clear();
        if (!overtaken)
            commit(m_undo.text());
    });
}

void SaveWriter::post(Kind kind, std::function<void(bool overtaken)> job)
{
    if (!m_background) {
        job(false);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The thread starts with the first queued job, under the lock so that two callers cannot
        // both start one.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        m_jobs.push_back({kind, std::move(job)});
        ++m_queued[static_cast<size_t>(kind)];
    }
    m_wake.notify_one();
}

void SaveWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty())
            return; // stopping, nothing left
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Counted out before the check below, so that a job does not count itself as its own
        // successor.
        --m_queued[static_cast<size_t>(job.kind)];
        // A history save that a later one waiting here rewrites whole only takes its change in: when the
        // writer falls behind (a slow disk, a long history), the files are written once for all of them.
        const size_t pairs = m_queued[static_cast<size_t>(Kind::Pair)];
        // A waiting Pair overtakes both kinds, but a waiting Undo does not overtake a Pair, whose
        // commit would then be lost.
        const bool overtaken = (job.kind == Kind::Pair && pairs > 0)
                               || (job.kind == Kind::Undo && pairs + m_queued[static_cast<size_t>(Kind::Undo)] > 0);
        ++m_running;
        // Unlocked while the job runs, so post does not wait for the disk; m_running lets flush
        // still see the job.
        lock.unlock();
        job.run(overtaken);
        job.run = nullptr; // the job's copies go on this thread
        lock.lock();
        --m_running;
        if (m_jobs.empty() && m_running == 0)
            m_done.notify_all();
    }
}

void SaveWriter::flush()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_jobs.empty() && m_running == 0; });
}

size_t SaveWriter::pending()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobs.size() + m_running;
}
