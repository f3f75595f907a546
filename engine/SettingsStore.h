#pragma once
// The key-value settings store: one XML file in the writable directory, written atomically on flush().
#include <map>
#include <string>

namespace engine {

class SettingsStore {
public:
    static SettingsStore& getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool flush(); // writes the file; false when the write failed (the old file stays)

    // Forgets what is in memory; the next read loads the file from the (possibly new) writable directory.
    void reload();

private:
    SettingsStore() = default;
    void loadIfNeeded();
    bool m_loaded = false;
    std::map<std::string, std::string> m_values;
};

} // namespace engine
