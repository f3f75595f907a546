/*
 * Gives the process one writable folder named after its process id, made on the first call of
 * setUpProcess() and removed at normal exit. Clearing and writing both reach the folder through
 * setUpProcess(), so any of the three may be called first.
 */
#include "fuzz/FuzzSupport.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fuzz {

namespace fs = std::filesystem;

const std::string& setUpProcess()
{
    static const std::string folder = [] {
        engine::Log::setQuiet(true);
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
        fs::path dir = base / ("spider-fuzz-" + std::to_string(::getpid()));
        // Process ids come round again, so a folder left under the same name is removed before
        // this one is made.
        fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
        std::string path = dir.string() + "/";
        engine::FileUtils::getInstance().setSearchPaths({SPIDER_ASSETS_DIR});
        engine::FileUtils::getInstance().setWritablePath(path);
        // The folder goes with the process.
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(engine::FileUtils::getInstance().getWritablePath(), ignored);
        });
        return path;
    }();
    return folder;
}

void clearWritableFolder()
{
    std::error_code ec;
    // An error while listing the folder lands in ec and ends the loop instead of throwing.
    for (fs::directory_iterator it(setUpProcess(), ec), end; !ec && it != end; it.increment(ec))
        fs::remove_all(it->path(), ec);
}

void writeFile(const std::string& name, std::string_view bytes)
{
    // The folder ends in '/', so the name is simply appended; an earlier file of that name is
    // replaced.
    std::ofstream out(setUpProcess() + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void broken(const char* what)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

} // namespace fuzz
