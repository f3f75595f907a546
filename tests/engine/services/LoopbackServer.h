#pragma once
// An HTTP server on 127.0.0.1 and a free port, living for one test. Unknown paths answer 404.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace servicestest {

class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMilliseconds = 0;
    };

    explicit LoopbackServer(std::map<std::string, Reply> routes);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool running() const;
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::string url(const std::string& path) const { return base() + path; }
    int hits() const { return m_hits; }
    // Requests for one path so far.
    int hits(const std::string& path) const;
    // The most requests it was answering at one time (each counts while its reply's delay runs).
    int mostAtOnce() const { return m_mostAtOnce; }
    int atOnce() const { return m_atOnce; }
    void resetMostAtOnce() { m_mostAtOnce = m_atOnce.load(); }
    // Adds or replaces a route while the server runs.
    void setRoute(const std::string& path, Reply reply);

    struct Impl;

private:
    Reply replyFor(const std::string& path);
    void pause(int milliseconds) const;

    mutable std::mutex m_mutex;
    std::map<std::string, Reply> m_routes;
    std::map<std::string, int> m_pathHits;
    std::atomic<int> m_hits { 0 };
    std::atomic<int> m_atOnce { 0 };
    std::atomic<int> m_mostAtOnce { 0 };
    std::atomic<bool> m_stopping { false };
    int m_port = 0;
    std::unique_ptr<Impl> m_impl;
};

} // namespace servicestest
