/*
 * Builds a short list of candidate folders from a program's path and picks the first that holds a
 * regular manifest.txt. The running program's path is read from /proc/self/exe and goes through
 * the same search. A failure at either step is logged and returned as an empty string.
 */
#include "engine/AssetFolder.h"

#include "engine/Log.h"

#include <filesystem>
#include <sys/stat.h>

#ifndef SPIDER_DATA_FROM_PROGRAM
#define SPIDER_DATA_FROM_PROGRAM "../share/spider"
#endif
#ifndef SPIDER_INSTALLED_DATA_DIR
#define SPIDER_INSTALLED_DATA_DIR "/usr/local/share/spider"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

// Every generated assets folder has its manifest; a folder without it is not ours.
bool holdsAssets(const std::string& folder)
{
    struct stat st;
    return ::stat((folder + "/manifest.txt").c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::vector<std::string> AssetFolder::candidates(const std::string& programPath)
{
    // With the default relative path, /opt/games/spider gives /opt/share/spider first, then
    // /opt/games/assets; lexically_normal folds the ".." as text, without asking the disk.
    const fs::path folder = fs::path(programPath).parent_path();
    return {(folder / SPIDER_DATA_FROM_PROGRAM).lexically_normal().string(),
            (folder / "assets").lexically_normal().string(), SPIDER_INSTALLED_DATA_DIR};
}

std::string AssetFolder::forProgram(const std::string& programPath)
{
    for (const std::string& candidate : candidates(programPath)) {
        if (holdsAssets(candidate))
            return candidate;
    }
    logf("no assets folder found for %s", programPath.c_str());
    return {};
}

std::string AssetFolder::forThisProgram()
{
    std::error_code ec;
    // Passing ec makes a failed read return here instead of throwing.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        logf("cannot find the running program: %s", ec.message().c_str());
        return {};
    }
    return forProgram(program.string());
}

} // namespace engine
