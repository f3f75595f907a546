#pragma once
// Resource search path, the writable directory and whole-file access. Writes are atomic.
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Asset folders, first match wins. Tests and --assets put folders in front.
    void setSearchPaths(std::vector<std::string> folders);
    void addSearchPathFront(const std::string& folder);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    // Full path of an asset name ("card/card_0_0.png"), or empty when no folder has it.
    std::string fullPathForFilename(const std::string& name) const;

    // The writable directory, ending in '/'; created on demand.
    void setWritablePath(const std::string& folder);
    std::string getWritablePath() const;

    bool isFileExist(const std::string& path) const;   // absolute path, or an asset name
    bool removeFile(const std::string& path);
    std::optional<std::string> getStringFromFile(const std::string& path) const; // whole file; null if unreadable
    // Writes through a temporary file in the same folder and renames it over the old one.
    bool writeStringToFile(const std::string& contents, const std::string& path);

private:
    FileUtils();
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

} // namespace engine
