/*
 * Finds the HTTP transport library and yields the function that creates a transport, searching
 * once per process. load() has ownObject() name the binary holding this code, candidates() turns
 * that name into paths, and these are opened in order until one exports the entry point. The
 * pointer and the failure text live in statics shared by all callers.
 */
#include "engine/HttpModule.h"

#include <dlfcn.h>
#include <filesystem>
#include <link.h>
#include <mutex>

#ifndef SPIDER_HTTP_MODULE_FROM_PROGRAM
#define SPIDER_HTTP_MODULE_FROM_PROGRAM "../lib/spider"
#endif

namespace engine {

namespace fs = std::filesystem;

std::vector<std::string> HttpModule::candidates(const std::string& objectPath)
{
    std::vector<std::string> out;
    if (!objectPath.empty()) {
        const fs::path folder = fs::path(objectPath).parent_path();
        out.push_back((folder / kFileName).lexically_normal().string());
        // For /opt/games/spider the folder is /opt/games, so this gives
        // /opt/lib/spider/libspider-http.so once the ".." is folded away.
        out.push_back((folder / SPIDER_HTTP_MODULE_FROM_PROGRAM / kFileName).lexically_normal().string());
    }
    out.push_back(kFileName);
    return out;
}

std::string HttpModule::ownObject()
{
    Dl_info info {};
    link_map* map = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(&HttpModule::ownObject), &info, reinterpret_cast<void**>(&map),
                 RTLD_DL_LINKMAP) ||
        !map)
        return {};
    // The program itself has no name in its link map.
    if (map->l_name && map->l_name[0])
        return map->l_name;
    // With an error_code the call reports failure without throwing; the empty result then leaves
    // candidates() with the bare name alone.
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : program.string();
}

HttpTransportCreate HttpModule::load(std::string& error)
{
    static std::once_flag once;
    static HttpTransportCreate create = nullptr;
    static std::string failure;
    // Threads arriving during the first load wait here, so create and failure are complete when
    // read below.
    std::call_once(once, [] {
        const std::string object = ownObject();
        for (const std::string& candidate : candidates(object)) {
            // Bare names go to the dynamic linker's search; a folder of ours that lacks the file is no error.
            if (candidate.find('/') != std::string::npos && !fs::exists(candidate))
                continue;
            // RTLD_NOW makes an unresolved function fail here, while another candidate can still
            // be tried.
            void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                const char* why = dlerror();
                failure += (failure.empty() ? "" : "; ") + std::string(why ? why : candidate);
                continue;
            }
            create = reinterpret_cast<HttpTransportCreate>(dlsym(handle, kHttpTransportEntry));
            if (create)
                return;
            failure += (failure.empty() ? "" : "; ") + candidate + " has no " + kHttpTransportEntry;
            dlclose(handle);
        }
        failure = std::string(kFileName) + " not found beside " + (object.empty() ? "this program" : object) +
                  (failure.empty() ? "" : " (" + failure + ")");
    });
    if (!create)
        error = failure;
    return create;
}

} // namespace engine
