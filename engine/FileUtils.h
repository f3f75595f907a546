#pragma once
// Resource search path, the writable directory and whole-file access. Writes are atomic.
#include "engine/AssetSource.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Asset folders, first match wins; none until the program names them. Tests and --assets put folders in front. A relative folder is taken
    // from the current folder once, here, so that a path found in it names the file wherever it is used.
    void setSearchPaths(std::vector<std::string> folders);
    void addSearchPathFront(const std::string& folder);
    const std::vector<std::string>& getSearchPaths() const { return m_folders->folders(); }
    // Where asset names are read from instead of the search path (the phone host's app package); null
    // returns to the search path.
    void setAssetSource(std::unique_ptr<AssetSource> source) { m_host = std::move(source); }
    bool readsAssetsFromHost() const { return m_host != nullptr; }
    // The host's asset source asks again for the names it could not give (a phone's new GL context).
    void forgetMissingAssets()
    {
        if (m_host)
            m_host->forgetMissing();
    }
    // Full path of an asset name ("card/card_0_0.png"), or empty when no folder has it (from the host's
    // asset source: the name itself, or empty). An absolute path is
    // returned as it is when the file exists. Names that climb out of their folder ("..") are refused.
    std::string fullPathForFilename(const std::string& name) const;

    // The writable directory, ending in '/'; created on demand.
    void setWritablePath(const std::string& folder);
    std::string getWritablePath() const;

    bool isFileExist(const std::string& path) const;   // absolute path, or an asset name
    // Absolute paths, or names inside the writable directory.
    bool removeFile(const std::string& path);
    // Whole file; null if unreadable or larger than kMaxFileBytes (no file of the game comes near it: a
    // bigger one is damaged or hostile, and reading it would cost many times its size in memory).
    std::optional<std::string> getStringFromFile(const std::string& path) const;
    // Writes through a temporary file in the same folder and renames it over the old one. Contents over
    // kMaxFileBytes are refused, so that nothing is written that could not be read back. A folder standing at
    // the path is cleared first (see clearWay).
    bool writeStringToFile(const std::string& contents, const std::string& path);
    // Renames within the writable directory, replacing `to` (a folder there is cleared first), and makes the
    // change durable. False (quietly when `from` does not exist) when it fails.
    bool renameFile(const std::string& from, const std::string& to);
    static constexpr size_t kMaxFileBytes = 8u << 20;
    // A folder standing where a file is written would fail that write and every later one: it is removed
    // when empty, else moved aside to "<path>.corrupt" (or "<path>.corrupt<n>"), logged. False, logged once
    // per path, when it stays.
    static bool clearWay(const std::string& fullPath);
    // One file on disk by its full path, with the same checks and limit.
    static std::optional<std::string> readDiskFile(const std::string& fullPath);

    // Removes the temporary files ("<name>.tmp<pid>.<n>") that a process killed between writing and renaming
    // left in the writable directory. Files of a process still running are left alone. Returns how many went.
    int removeStaleTemporaryFiles();

    // True for a relative name with no "..", "." or empty segment and no backslash or NUL: safe to join to a
    // folder when it came from outside (a download's file name, a stored name).
    static bool isSafeRelativeName(const std::string& name);
    // True for a single file name (no '/'), e.g. the last segment of a download address.
    static bool isSafeFileName(const std::string& name);

private:
    FileUtils();
    std::string resolveWritable(const std::string& path) const;
    AssetSource& assets() const { return m_host ? *m_host : *m_folders; }
    std::unique_ptr<FolderAssetSource> m_folders;
    std::unique_ptr<AssetSource> m_host;
    std::string m_writablePath;
};

} // namespace engine
