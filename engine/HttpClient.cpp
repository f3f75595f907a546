#include "engine/HttpClient.h"

#include "engine/Log.h"
#include "engine/ServerSettings.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <curl/curl.h>
#include <deque>
#include <map>
#include <mutex>
#include <pthread.h>
#include <set>
#include <thread>
#include <vector>

namespace engine {

namespace {

struct Body {
    std::string text;
    size_t limit = 0; // 0: no limit
    bool tooLarge = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<Body*>(user);
    const size_t bytes = size * count;
    if (body->limit && body->text.size() + bytes > body->limit) {
        body->tooLarge = true;
        return 0; // aborts the transfer
    }
    body->text.append(data, bytes);
    return bytes;
}

} // namespace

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
    struct Transfer {
        uint64_t id;
        uint64_t generation;
        std::string url;
        CURL* easy = nullptr;
        Body body;
        char error[CURL_ERROR_SIZE] = {};
    };

    // Main thread only. Completions stay here so whatever they hold is made and dropped on the main thread.
    std::map<uint64_t, Completion> completions;
    uint64_t nextId = 1;

    // Shared with the worker.
    std::mutex mutex;
    std::deque<Request> incoming;
    std::deque<Finished> finished;
    std::set<uint64_t> cancelled;
    std::function<void()> wakeLoop;
    std::atomic<uint64_t> generation { 0 };
    std::atomic<bool> stopping { false };
    CURLM* multi = nullptr;
    std::thread worker;

    Impl()
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
    }

    ~Impl()
    {
        if (worker.joinable()) {
            stopping = true;
            curl_multi_wakeup(multi);
            worker.join();
        }
        if (multi)
            curl_multi_cleanup(multi);
        curl_global_cleanup();
    }

    bool startWorker()
    {
        if (worker.joinable())
            return true;
        if (!multi) {
            multi = curl_multi_init();
            if (multi) {
                curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, kConnectionsPerHost);
                // Idle connections kept for reuse are open files too.
                curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, 2 * kConnectionsPerHost);
            }
        }
        if (!multi)
            return false;
        worker = std::thread([this] { run(); });
        pthread_setname_np(worker.native_handle(), "spider-http");
        return true;
    }

    void wake()
    {
        if (multi)
            curl_multi_wakeup(multi);
    }

    Transfer* begin(const Request& request)
    {
        auto* transfer = new Transfer;
        transfer->id = request.id;
        transfer->generation = request.generation;
        transfer->url = request.url;
        transfer->body.limit = request.maxBodyBytes;
        CURL* easy = curl_easy_init();
        if (!easy) {
            delete transfer;
            return nullptr;
        }
        transfer->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, request.timeoutSeconds);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, request.timeoutSeconds < 10 ? request.timeoutSeconds : 10L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "spider/" SPIDER_VERSION_NAME);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
        if (request.maxBodyBytes)
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
        // Certificate checks stay on; only the authorities trusted may come from a setting.
        if (!request.caFile.empty())
            curl_easy_setopt(easy, CURLOPT_CAINFO, request.caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer);
        curl_multi_add_handle(multi, easy);
        return transfer;
    }

    void end(Transfer* transfer)
    {
        curl_multi_remove_handle(multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
        delete transfer;
    }

    void run()
    {
        std::vector<Transfer*> active;
        while (!stopping) {
            std::deque<Request> fresh;
            std::set<uint64_t> dropped;
            {
                std::lock_guard lock(mutex);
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
                else if (Transfer* transfer = begin(request))
                    active.push_back(transfer);
                else
                    report(request.id, request.url, HttpResponse { false, 0, {}, "cannot start the transfer" });
            }
            // cancel() and cancelAll(): drop what was cancelled or belongs to an older generation.
            for (auto it = active.begin(); it != active.end();) {
                if ((*it)->generation != current || dropped.count((*it)->id)) {
                    end(*it);
                    it = active.erase(it);
                } else
                    ++it;
            }

            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                Transfer* transfer = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
                HttpResponse response;
                CURLcode result = message->data.result;
                curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
                if (transfer->body.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
                    response.error = "larger than " + std::to_string(transfer->body.limit) + " bytes";
                else if (result != CURLE_OK)
                    response.error = transfer->error[0] ? transfer->error : curl_easy_strerror(result);
                else if (response.statusCode < 200 || response.statusCode > 299)
                    response.error = "HTTP status " + std::to_string(response.statusCode);
                response.succeeded = response.error.empty();
                if (!transfer->body.tooLarge)
                    response.body = std::move(transfer->body.text);
                if (transfer->generation == generation)
                    report(transfer->id, transfer->url, std::move(response));
                std::erase(active, transfer);
                end(transfer);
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
            // never wakes.
            curl_multi_poll(multi, nullptr, 0, kIdleWaitMilliseconds, nullptr);
        }
        for (Transfer* transfer : active)
            end(transfer);
    }

    // curl shortens the wait to its own next timer; this only bounds a wait with nothing at all to do.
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
        std::lock_guard lock(impl.mutex);
        batch.swap(impl.finished);
    }
    for (auto& done : batch) {
        // A completion may start requests or cancel everything: look each one up as it comes.
        auto it = impl.completions.find(done.id);
        if (it == impl.completions.end())
            continue;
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
