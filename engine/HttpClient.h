#pragma once
// HTTP GET on a worker thread; completions are delivered on the main thread by poll() in the frame loop.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HttpResponse {
    bool succeeded = false; // transport worked and status is 2xx
    long statusCode = 0;
    std::string body;
    std::string error;
};

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    static HttpClient& getInstance();
    ~HttpClient();

    // Base address of the content server (ServerSettings::Server::Content).
    // An empty address goes back to the environment or the default; anything but http(s) is refused.
    void setContentServer(const std::string& baseUrl);
    std::string contentServer() const;

    // Only http and https addresses; a path starting with '/' is taken on the content server. The completion runs
    // exactly once, inside poll(), unless cancelAll() comes first. A status outside 2xx is a failure, and so is
    // a body longer than maxBodyBytes (0: no limit), which is then not kept.
    void get(const std::string& url, Completion completion, long timeoutSeconds = 15, size_t maxBodyBytes = 0);
    void poll();              // called once per frame by the director
    bool hasPending() const;  // a request whose completion has not run yet
    void cancelAll();         // aborts every transfer; their completions never run

private:
    HttpClient();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
