#pragma once
// What HttpClient asks of the transport it loads on its first transfer (engine/curl/, a module of its own, so that
// a program that never fetches never maps the TLS stack). Both sides are built together: the module's entry point
// checks kHttpTransportVersion. Every call but wake() comes from the client's worker thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class HttpTransport {
public:
    struct Request {
        uint64_t id = 0;
        std::string url; // http or https
        long timeoutSeconds = 15;
        size_t maxBodyBytes = 0; // 0: no limit
        std::string caFile;      // empty: the system's authorities
        std::string userAgent;
    };
    struct Result {
        uint64_t id = 0;
        long statusCode = 0;
        bool tooLarge = false; // the body went past maxBodyBytes and is not kept
        std::string body;
        std::string error; // empty: the transfer itself worked, whatever its status
    };

    virtual ~HttpTransport() = default;
    // False when the transfer cannot even start.
    virtual bool begin(const Request& request) = 0;
    // Drops a transfer begun and not yet handed back; its socket closes and it is never reported.
    virtual void abort(uint64_t id) = 0;
    // Moves every transfer along and appends those that ended.
    virtual void perform(std::vector<Result>& ended) = 0;
    // Sleeps until a socket or a timer of the transfers needs attention, wake() is called or the time is up.
    virtual void wait(int milliseconds) = 0;
    // Any thread: ends the current or the next wait().
    virtual void wake() = 0;
};

inline constexpr int kHttpTransportVersion = 1;
// The module's one exported function, of this type: null when it cannot start (or is of another version).
inline constexpr const char* kHttpTransportEntry = "spider_http_transport_create";
using HttpTransportCreate = HttpTransport* (*)(int version, long connectionsPerHost);

} // namespace engine
