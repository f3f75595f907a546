#include "engine/HttpClient.h"

#include "engine/HttpModule.h"
#include "engine/HttpTransport.h"
#include "engine/Log.h"
#include "engine/ServerSettings.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <pthread.h>
#include <set>
#include <thread>
#include <vector>

namespace engine {

struct HttpClient::Impl {
    struct Request {
        uint64_t id;
        uint64_t generation;
        std::string url;
        long timeoutSeconds;
        size_t maxBodyBytes;
        std::string caFile;
        std::function<void()> job; // set: work for the worker, no transfer
    };
    struct Finished {
        uint64_t id;
        std::string url;
        HttpResponse response;
    };
    // A transfer the transport has, as the worker knows it.
    struct Active {
        uint64_t generation;
        std::string url;
        size_t maxBodyBytes;
    };

    // Main thread only. Completions stay here so whatever they hold is made and dropped on the main thread.
    std::map<uint64_t, Completion> completions;
    uint64_t nextId = 1;

    // Shared with the worker.
    std::mutex mutex;
    std::condition_variable wakeWorker; // its sleep until the transport is loaded
    std::deque<Request> incoming;
    std::deque<Finished> finished;
    std::set<uint64_t> cancelled;
    std::function<void()> wakeLoop;
    std::atomic<uint64_t> generation { 0 };
    bool stopping = false; // under mutex
    bool closed = false;   // under mutex: stopped for good at exit
    std::atomic<HttpTransport*> transport { nullptr };
    std::thread worker;

    // Worker only.
    bool transportTried = false;
    std::map<uint64_t, Active> active;

    Impl() { s_live.store(this); }
    ~Impl()
    {
        Impl* self = this;
        s_live.compare_exchange_strong(self, nullptr);
        stop();
    }

    bool startWorker()
    {
        if (worker.joinable())
            return true;
        {
            std::lock_guard lock(mutex);
            if (closed)
                return false;
        }
        worker = std::thread([this] { run(); });
        pthread_setname_np(worker.native_handle(), "spider-http");
        return true;
    }

    // Ends the worker and the transport for good. Runs at exit before the TLS library's own exit handlers (it
    // is registered after them), which is the last moment its connections may still be closed.
    void stop()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            closed = true;
        }
        wake();
        if (worker.joinable())
            worker.join();
        delete transport.exchange(nullptr);
    }

    // The client may be gone by then: a first transfer that began while the program was already ending
    // registers this after the client's own destructor has run.
    static void stopAtExit()
    {
        if (Impl* impl = s_live.exchange(nullptr))
            impl->stop();
    }
    static std::atomic<Impl*> s_live;

    void wake()
    {
        wakeWorker.notify_one();
        if (HttpTransport* loaded = transport.load())
            loaded->wake();
    }

    // Worker only: the transport, loaded on the first transfer; null (said once) when the module is missing.
    HttpTransport* loadTransport()
    {
        if (transportTried)
            return transport;
        transportTried = true;
        std::string error;
        HttpTransportCreate create = HttpModule::load(error);
        HttpTransport* made = create ? create(kHttpTransportVersion, kConnectionsPerHost) : nullptr;
        if (!made) {
            logf("HTTP is unavailable: %s", create ? "the transport did not start" : error.c_str());
            return nullptr;
        }
        transport = made;
        std::atexit(stopAtExit);
        return made;
    }

    static constexpr const char* kNoTransport = "the HTTP module could not be loaded";

    void begin(Request& request)
    {
        HttpTransport* loaded = loadTransport();
        if (!loaded) {
            report(request.id, request.url, HttpResponse { false, 0, {}, kNoTransport });
            return;
        }
        HttpTransport::Request transfer;
        transfer.id = request.id;
        transfer.url = request.url;
        transfer.timeoutSeconds = request.timeoutSeconds;
        transfer.maxBodyBytes = request.maxBodyBytes;
        transfer.caFile = std::move(request.caFile);
        transfer.userAgent = "spider/" SPIDER_VERSION_NAME;
        if (loaded->begin(transfer))
            active[request.id] = Active { request.generation, std::move(request.url), request.maxBodyBytes };
        else
            report(request.id, request.url, HttpResponse { false, 0, {}, "cannot start the transfer" });
    }

    void run()
    {
        std::vector<HttpTransport::Result> ended;
        for (;;) {
            std::deque<Request> fresh;
            std::set<uint64_t> dropped;
            {
                std::lock_guard lock(mutex);
                if (stopping)
                    break;
                fresh.swap(incoming);
                dropped.swap(cancelled);
            }
            uint64_t current = generation;
            std::vector<Request> jobs;
            for (auto& request : fresh) {
                if (request.generation != current || dropped.count(request.id))
                    continue;
                if (request.job)
                    jobs.push_back(std::move(request));
                else
                    begin(request);
            }
            HttpTransport* loaded = transport;
            // cancel() and cancelAll(): drop what was cancelled or belongs to an older generation.
            for (auto it = active.begin(); it != active.end();) {
                if (it->second.generation != current || dropped.count(it->first)) {
                    loaded->abort(it->first);
                    it = active.erase(it);
                } else
                    ++it;
            }

            if (loaded) {
                ended.clear();
                loaded->perform(ended);
                for (HttpTransport::Result& result : ended) {
                    auto it = active.find(result.id);
                    if (it == active.end())
                        continue;
                    HttpResponse response;
                    response.statusCode = result.statusCode;
                    if (result.tooLarge)
                        response.error = "larger than " + std::to_string(it->second.maxBodyBytes) + " bytes";
                    else if (!result.error.empty())
                        response.error = std::move(result.error);
                    else if (response.statusCode < 200 || response.statusCode > 299)
                        response.error = "HTTP status " + std::to_string(response.statusCode);
                    response.succeeded = response.error.empty();
                    response.body = std::move(result.body);
                    if (it->second.generation == generation)
                        report(result.id, it->second.url, std::move(response));
                    active.erase(it);
                }
            }
            for (Request& job : jobs) {
                job.job();
                job.job = nullptr;
                if (job.generation == generation)
                    report(job.id, {}, HttpResponse { true, 0, {}, {} });
            }
            if (!jobs.empty())
                continue; // transfers may have moved meanwhile
            // Sleeps until a socket or one of curl's timers needs it, or wake() brings new work: an idle client
            // never wakes. Before the first transfer there is no transport: only new work can wake it.
            {
                std::unique_lock lock(mutex);
                if (!loaded) {
                    wakeWorker.wait(lock, [this] { return stopping || !incoming.empty(); });
                    continue;
                }
                // What came while the transport was loading woke no transport yet.
                if (stopping || !incoming.empty() || !cancelled.empty())
                    continue;
            }
            loaded->wait(kIdleWaitMilliseconds);
        }
        // At exit nothing is aborted: the transport goes with every transfer it holds.
        active.clear();
    }

    // The transport shortens the wait to its own next timer; this only bounds a wait with nothing at all to do.
    static constexpr int kIdleWaitMilliseconds = 24 * 3600 * 1000;

    void report(uint64_t id, const std::string& url, HttpResponse response)
    {
        std::function<void()> wakeUp;
        {
            std::lock_guard lock(mutex);
            finished.push_back({ id, url, std::move(response) });
            wakeUp = wakeLoop;
        }
        if (wakeUp)
            wakeUp();
    }
};

std::atomic<HttpClient::Impl*> HttpClient::Impl::s_live{nullptr};

HttpClient& HttpClient::getInstance()
{
    static HttpClient instance;
    return instance;
}

HttpClient::HttpClient()
    : m_impl(std::make_unique<Impl>())
{
}

HttpClient::~HttpClient() = default;

void HttpClient::setContentServer(const std::string& baseUrl)
{
    ServerSettings::setAddress(ServerSettings::Server::Content, baseUrl);
}

std::string HttpClient::contentServer() const { return ServerSettings::address(ServerSettings::Server::Content); }

uint64_t HttpClient::get(const std::string& url, Completion completion, long timeoutSeconds, size_t maxBodyBytes)
{
    Impl& impl = *m_impl;
    uint64_t id = impl.nextId++;
    impl.completions[id] = std::move(completion);

    std::string full = url;
    if (!url.empty() && url[0] == '/') {
        std::string base = contentServer();
        while (!base.empty() && base.back() == '/')
            base.pop_back();
        full = base + url;
    }
    if (!ServerSettings::isHttpUrl(full)) {
        impl.report(id, full, HttpResponse { false, 0, {}, "not an http(s) address" });
        return id;
    }
    // The build's placeholder server: refused here, before any thread, module or name lookup.
    if (ServerSettings::isPlaceholder(full)) {
        impl.report(id, full, HttpResponse { false, 0, {}, "no server set (a placeholder address)" });
        return id;
    }
    if (timeoutSeconds <= 0)
        timeoutSeconds = 15;
    if (!impl.startWorker()) {
        impl.report(id, full, HttpResponse { false, 0, {}, "the HTTP client could not start" });
        return id;
    }
    {
        std::lock_guard lock(impl.mutex);
        impl.incoming.push_back({ id, impl.generation, std::move(full), timeoutSeconds, maxBodyBytes,
            ServerSettings::certificateAuthorityFile(), {} });
    }
    impl.wake();
    return id;
}

uint64_t HttpClient::process(std::function<void()> work, std::function<void()> done)
{
    Impl& impl = *m_impl;
    uint64_t id = impl.nextId++;
    impl.completions[id] = [done = std::move(done)](const HttpResponse&) {
        if (done)
            done();
    };
    if (!impl.startWorker()) {
        if (work)
            work();
        impl.report(id, {}, HttpResponse { true, 0, {}, {} });
        return id;
    }
    {
        std::lock_guard lock(impl.mutex);
        impl.incoming.push_back({ id, impl.generation, {}, 0, 0, {}, work ? std::move(work) : [] {} });
    }
    impl.wake();
    return id;
}

void HttpClient::poll()
{
    Impl& impl = *m_impl;
    std::deque<Impl::Finished> batch;
    {
        // Swapped out so completions run without the lock, which get() and cancelAll() take
        // themselves.
        std::lock_guard lock(impl.mutex);
        batch.swap(impl.finished);
    }
    for (auto& done : batch) {
        // A completion may start requests or cancel everything: look each one up as it comes.
        auto it = impl.completions.find(done.id);
        if (it == impl.completions.end())
            continue;
        // Moved out and erased before the call, so a cancelAll() inside the completion cannot
        // destroy the function being run, and hasPending() no longer counts it.
        Completion completion = std::move(it->second);
        impl.completions.erase(it);
        if (!done.response.succeeded)
            logf("HTTP GET %s failed: %s", done.url.c_str(), done.response.error.c_str());
        if (completion)
            completion(done.response);
    }
}

bool HttpClient::hasPending() const { return !m_impl->completions.empty(); }

void HttpClient::cancel(uint64_t id)
{
    Impl& impl = *m_impl;
    if (!impl.completions.erase(id))
        return;
    {
        std::lock_guard lock(impl.mutex);
        impl.cancelled.insert(id);
    }
    impl.wake();
}

void HttpClient::setWake(std::function<void()> wake)
{
    std::lock_guard lock(m_impl->mutex);
    m_impl->wakeLoop = std::move(wake);
}

// The worker may be past its generation check and still add a result after the queues are cleared;
// poll() drops it, as its id has no completion and ids are not reused.
void HttpClient::cancelAll()
{
    Impl& impl = *m_impl;
    impl.completions.clear();
    ++impl.generation;
    {
        std::lock_guard lock(impl.mutex);
        impl.incoming.clear();
        impl.finished.clear();
    }
    impl.wake();
}

} // namespace engine
