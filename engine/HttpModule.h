#pragma once
// Finds and loads the HTTP transport module (engine/curl/), so that libcurl and the TLS stack it pulls in are mapped
// only once a first transfer starts. The module lies beside the program or library holding this code (the build
// tree; a phone's library folder), or where the install puts it relative to that folder (<prefix>/games/spider
// loads <prefix>/lib/spider/libspider-http.so, wherever the prefix was moved); last, the dynamic linker's own
// search. No path of the source checkout is compiled in.
#include "engine/HttpTransport.h"

#include <string>
#include <vector>

namespace engine {

class HttpModule {
public:
    static constexpr const char* kFileName = "libspider-http.so";

    // The module's entry point, loaded on the first call (never unloaded); null when no candidate loads, with
    // error saying why. Later calls answer the same without trying again.
    static HttpTransportCreate load(std::string& error);
    // The files load() tries, in order, for code that lives in the file at objectPath.
    static std::vector<std::string> candidates(const std::string& objectPath);
    // The program or shared library this code was linked into; empty when that cannot be told.
    static std::string ownObject();
};

} // namespace engine
