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

    // At most this many connections to one host at a time, whatever a document asks for; further requests
    // wait their turn without a socket.
    static constexpr long kConnectionsPerHost = 6;

    // Only http and https addresses; a path starting with '/' is taken on the content server. The completion runs
    // exactly once, inside poll(), unless cancelled first. A status outside 2xx is a failure, and so is a body
    // longer than maxBodyBytes (0: no limit), which is then not kept. Answers the request's number for cancel().
    uint64_t get(const std::string& url, Completion completion, long timeoutSeconds = 15, size_t maxBodyBytes = 0);
    // Work too slow for a frame (decoding what a download brought) on the worker, between transfers; done then
    // runs inside poll() and the job counts as pending until it has. cancel() with its number drops done.
    uint64_t process(std::function<void()> work, std::function<void()> done);
    void poll();              // called once per frame by the director
    bool hasPending() const;  // a request whose completion has not run yet
    void cancel(uint64_t id); // aborts one transfer (its socket closes); its completion never runs
    void cancelAll();         // aborts every transfer; their completions never run
    // Called on the worker when a completion is ready, so that a sleeping frame loop wakes for it.
    void setWake(std::function<void()> wake);

private:
    HttpClient();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
