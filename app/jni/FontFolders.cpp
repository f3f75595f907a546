/*
 * Filters the host's font folders, passes the accepted ones to the font finder and keeps a copy
 * under a mutex for later reading.
 */
#include "app/jni/FontFolders.h"

#include "engine/FontFinder.h"
#include "engine/Log.h"

#include <mutex>

namespace app {

namespace {
std::mutex s_mutex;
std::vector<std::string> s_folders;
} // namespace

void FontFolders::set(std::vector<std::string> folders)
{
    std::vector<std::string> kept;
    for (std::string& folder : folders) {
        if (folder.empty() || folder[0] != '/') {
            engine::logf("font folder \"%s\" ignored: not an absolute path", folder.c_str());
            continue;
        }
        // Tested after the path check, so ignored entries use up no place.
        if (kept.size() == kMaxFolders) {
            engine::logf("font folders past %zu ignored", kMaxFolders);
            break;
        }
        kept.push_back(std::move(folder));
    }
    // Must come before the move below, which empties kept of its folders.
    engine::FontFinder::setFolders(kept);
    std::lock_guard<std::mutex> lock(s_mutex);
    s_folders = std::move(kept);
}

std::vector<std::string> FontFolders::current()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_folders;
}

} // namespace app
