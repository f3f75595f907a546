/*
 * Finds assets by name and reads them, from a list of folders or through a reader callback. The
 * folder side asks the disk on every locate, and the first folder with a regular file wins. The
 * callback side remembers which names were present and holds the bytes of its last fetching locate
 * for one read.
 */
#include "engine/AssetSource.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <algorithm>
#include <sys/stat.h>

namespace engine {

std::string FolderAssetSource::locate(const std::string& name)
{
    for (const auto& folder : m_folders) {
        std::string candidate = folder.empty() || folder.back() == '/' ? folder + name : folder + '/' + name;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return candidate;
    }
    return {};
}

std::optional<std::string> FolderAssetSource::read(const std::string& located)
{
    return FileUtils::readDiskFile(located);
}

std::optional<std::string> CallbackAssetSource::fetch(const std::string& name)
{
    std::optional<std::string> bytes = m_reader ? m_reader(name) : std::nullopt;
    if (bytes && bytes->size() > FileUtils::kMaxFileBytes) {
        logf("asset %s refused: larger than %zu bytes", name.c_str(), FileUtils::kMaxFileBytes);
        bytes.reset();
    }
    // An oversized asset is remembered as missing too, so locate won't fetch it again until
    // forgetMissing or a full list drops the entry.
    remember(name, bytes.has_value());
    return bytes;
}

std::vector<std::pair<std::string, bool>>::iterator CallbackAssetSource::known(const std::string& name)
{
    // Binary search: m_known must stay sorted by name, so remember inserts at the position found
    // here.
    return std::lower_bound(m_known.begin(), m_known.end(), name,
                            [](const auto& entry, const std::string& key) { return entry.first < key; });
}

void CallbackAssetSource::remember(const std::string& name, bool present)
{
    auto at = known(name);
    if (at != m_known.end() && at->first == name) {
        at->second = present;
        return;
    }
    if (m_known.size() >= kKnownNames) {
        // A full list is dropped whole; clear invalidates the iterator, so it is taken again
        // before the insert.
        m_known.clear();
        at = m_known.end();
    }
    m_known.insert(at, {name, present});
}

std::string CallbackAssetSource::locate(const std::string& name)
{
    auto at = known(name);
    if (at != m_known.end() && at->first == name)
        return at->second ? name : std::string();
    // Only the whole asset answers whether it exists: keep it for the read that usually follows.
    m_lastBytes = fetch(name);
    m_lastName = name;
    return m_lastBytes ? name : std::string();
}

std::optional<std::string> CallbackAssetSource::read(const std::string& located)
{
    if (m_lastBytes && m_lastName == located) {
        // The held bytes are handed over once; a second read of the same name calls the reader
        // again.
        std::optional<std::string> bytes = std::move(m_lastBytes);
        m_lastBytes.reset();
        m_lastName.clear();
        return bytes;
    }
    return fetch(located);
}

void CallbackAssetSource::forgetMissing()
{
    // Erasing keeps the remaining names in order, which the binary search relies on.
    std::erase_if(m_known, [](const std::pair<std::string, bool>& name) { return !name.second; });
}

} // namespace engine
