#include "tests/engine/services/LoopbackServer.h"

#include <chrono>
#include <thread>
#include <vector>

#ifdef SPIDER_TEST_HTTPLIB
#include <httplib.h>
#else
#include <arpa/inet.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace servicestest {

// The hit is counted before the lookup, so unknown paths count too and get the 404 without a
// delay. The reply is copied under the lock and the delay runs after its release, so a slow route
// holds up neither other requests nor setRoute().
LoopbackServer::Reply LoopbackServer::replyFor(const std::string& path)
{
    ++m_hits;
    Reply reply { 404, "no such page" };
    {
        std::lock_guard lock(m_mutex);
        ++m_pathHits[path];
        auto it = m_routes.find(path);
        if (it == m_routes.end())
            return reply;
        reply = it->second;
    }
    const int now = ++m_atOnce;
    // Raises the stored maximum without a lock. A failed exchange reloads most: with now = 3 and
    // another thread storing 2 first, it tries again; had that thread stored 4, the loop ends and
    // 4 stays.
    for (int most = m_mostAtOnce; now > most && !m_mostAtOnce.compare_exchange_weak(most, now);) {
    }
    pause(reply.delayMilliseconds);
    --m_atOnce;
    return reply;
}

int LoopbackServer::hits(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_pathHits.find(path);
    // A path nobody asked for gives 0 and is not added to the map.
    return it == m_pathHits.end() ? 0 : it->second;
}

void LoopbackServer::setRoute(const std::string& path, Reply reply)
{
    std::lock_guard lock(m_mutex);
    // Adds the route or replaces it; a request already waiting out its delay keeps the reply it
    // copied.
    m_routes[path] = std::move(reply);
}

// Slow replies give up early when the server shuts down, so a test never waits on them.
void LoopbackServer::pause(int milliseconds) const
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Sleeps in steps of 5 ms so that m_stopping is noticed soon; a delay of 0 does not sleep at
    // all.
    while (!m_stopping && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

#ifdef SPIDER_TEST_HTTPLIB

struct LoopbackServer::Impl {
    httplib::Server server;
    std::thread thread;
};

LoopbackServer::LoopbackServer(std::map<std::string, Reply> routes)
    : m_routes(std::move(routes))
    , m_impl(std::make_unique<Impl>())
{
    m_impl->server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Reply reply = replyFor(request.path);
        response.status = reply.status;
        response.set_content(reply.body, "text/plain");
    });
    // One request a connection: a kept-alive idle connection would hold up stop().
    m_impl->server.set_keep_alive_max_count(1);
    // The system picks a free port, so test runs side by side do not collide. On failure no thread
    // is started and running() stays false.
    m_port = m_impl->server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        return;
    m_impl->thread = std::thread([this] { m_impl->server.listen_after_bind(); });
    // stop() before the loop runs would be lost and the join would hang.
    while (!m_impl->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer()
{
    // Set before stop(), so that handlers still waiting in pause() return and do not delay the
    // join.
    m_stopping = true;
    m_impl->server.stop();
    if (m_impl->thread.joinable())
        m_impl->thread.join();
}

bool LoopbackServer::running() const { return m_port > 0; }

#else

// Plain sockets, one thread per connection: enough HTTP/1.1 for one GET and a closed connection.
struct LoopbackServer::Impl {
    // -1 means that no socket was opened, and the destructor then has nothing to close.
    int listener = -1;
    std::thread acceptor;
    std::mutex mutex;
    std::vector<std::thread> connections;
};

namespace {
const char* reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}
} // namespace

LoopbackServer::LoopbackServer(std::map<std::string, Reply> routes)
    : m_routes(std::move(routes))
    , m_impl(std::make_unique<Impl>())
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in address is still 0, which lets the system choose one; getsockname() then writes
    // the chosen port back into address.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    m_impl->listener = fd;
    m_port = ntohs(address.sin_port);
    m_impl->acceptor = std::thread([this] {
        while (!m_stopping) {
            pollfd waiting { m_impl->listener, POLLIN, 0 };
            // The wait ends every 20 ms so that the loop sees m_stopping even when nobody
            // connects.
            if (::poll(&waiting, 1, 20) <= 0)
                continue;
            int client = ::accept4(m_impl->listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            std::lock_guard lock(m_impl->mutex);
            m_impl->connections.emplace_back([this, client] {
                std::string request;
                char buffer[4096];
                // Reads until the blank line that ends the headers, or until 65536 bytes have come
                // in, so that a request without an end cannot grow without bound.
                while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
                    pollfd readable { client, POLLIN, 0 };
                    if (m_stopping || ::poll(&readable, 1, 20) < 0)
                        break;
                    // The 20 ms passed without data: go round again and look at m_stopping.
                    if (!(readable.revents & POLLIN))
                        continue;
                    ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                    if (n <= 0)
                        break;
                    request.append(buffer, static_cast<size_t>(n));
                }
                size_t pathStart = request.find(' ');
                // For "GET /a?b HTTP/1.1" the spaces are at 3 and 8, which gives "/a?b", and the
                // query is cut off below to leave "/a". With a space missing, pathEnd is npos and
                // the connection closes without an answer.
                size_t pathEnd = pathStart == std::string::npos ? pathStart : request.find(' ', pathStart + 1);
                if (pathEnd != std::string::npos) {
                    std::string path = request.substr(pathStart + 1, pathEnd - pathStart - 1);
                    Reply reply = replyFor(path.substr(0, path.find('?')));
                    std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status)
                        + "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(reply.body.size())
                        + "\r\nConnection: close\r\n\r\n" + reply.body;
                    // A client that timed out may have closed its end; MSG_NOSIGNAL turns that
                    // into a failed send, where SIGPIPE would end the whole test process.
                    if (!m_stopping)
                        ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
                }
                ::close(client);
            });
        }
    });
}

LoopbackServer::~LoopbackServer()
{
    m_stopping = true;
    // The acceptor goes first: once it has ended, nobody adds to connections, so the list can be
    // walked without the mutex. The listener is closed last because the acceptor polls it until
    // then.
    if (m_impl->acceptor.joinable())
        m_impl->acceptor.join();
    for (auto& connection : m_impl->connections)
        connection.join();
    if (m_impl->listener >= 0)
        ::close(m_impl->listener);
}

bool LoopbackServer::running() const { return m_port > 0; }

#endif

} // namespace servicestest
