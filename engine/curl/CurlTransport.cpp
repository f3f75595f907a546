/*
 * Runs HTTP transfers over one curl multi handle, several at a time, without blocking inside begin
 * or perform. begin creates a heap Transfer per request and files it under the request's id;
 * perform moves the transfers on and turns each finished one into a Result; wait sleeps between
 * rounds until there is activity or wake is called. A Transfer leaves by one route, end, whether
 * it finished, was aborted, was replaced or the transport is destroyed.
 */
#include "engine/curl/CurlTransport.h"

namespace engine {

namespace {

struct Body {
    std::string text;
    size_t limit = 0; // 0: no limit
    bool tooLarge = false;
};

// Curl's write callback. A body of exactly the limit passes: with a limit of 100 and 90 bytes
// held, 10 more are kept but 16 abort. Curl reports the abort as a plain write error, so tooLarge
// records the real reason for perform.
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

// Curl holds raw pointers to body, error and the Transfer itself, so it lives on the heap and must
// outlast its easy handle.
struct CurlTransport::Transfer {
    uint64_t id;
    CURL* easy = nullptr;
    Body body;
    char error[CURL_ERROR_SIZE] = {};
};

CurlTransport* CurlTransport::create(long connectionsPerHost)
{
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    CURLM* multi = curl_multi_init();
    if (!multi) {
        curl_global_cleanup();
        return nullptr;
    }
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, connectionsPerHost);
    // Idle connections kept for reuse are open files too.
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, 2 * connectionsPerHost);
    return new CurlTransport(multi);
}

CurlTransport::CurlTransport(CURLM* multi)
    : m_multi(multi)
{
}

CurlTransport::~CurlTransport()
{
    // end erases the map entry, so begin() is looked up afresh each round. Easy handles must go
    // before the multi handle they belong to.
    while (!m_transfers.empty())
        end(m_transfers.begin()->second);
    curl_multi_cleanup(m_multi);
    curl_global_cleanup();
}

bool CurlTransport::begin(const Request& request)
{
    CURL* easy = curl_easy_init();
    if (!easy)
        return false;
    auto* transfer = new Transfer;
    transfer->id = request.id;
    transfer->easy = easy;
    transfer->body.limit = request.maxBodyBytes;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for its timeouts, which would disturb a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, request.timeoutSeconds);
    // Connecting gets at most 10 seconds of the whole: a timeout of 30 gives 10, a timeout of 5
    // gives 5.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, request.timeoutSeconds < 10 ? request.timeoutSeconds : 10L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
    // Refuses a body whose announced length is over the limit; appendBody catches those that
    // announce none.
    if (request.maxBodyBytes)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    // Certificate checks stay on; only the authorities trusted may come from a setting.
    if (!request.caFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer);
    // Added before an old transfer with the same id is ended, so a failure here leaves the old one
    // running.
    if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        delete transfer;
        return false;
    }
    // A second transfer under the same number would orphan the first.
    if (auto old = m_transfers.find(request.id); old != m_transfers.end())
        end(old->second);
    // Must follow end, which erases whatever is stored under this id.
    m_transfers[request.id] = transfer;
    return true;
}

void CurlTransport::end(Transfer* transfer)
{
    m_transfers.erase(transfer->id);
    curl_multi_remove_handle(m_multi, transfer->easy);
    curl_easy_cleanup(transfer->easy);
    delete transfer;
}

void CurlTransport::abort(uint64_t id)
{
    if (auto it = m_transfers.find(id); it != m_transfers.end())
        end(it->second);
}

void CurlTransport::perform(std::vector<Result>& ended)
{
    int running = 0;
    curl_multi_perform(m_multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        Result result;
        result.id = transfer->id;
        // Copied out now because the message does not survive the removal of its handle in end.
        const CURLcode code = message->data.result;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &result.statusCode);
        result.tooLarge = transfer->body.tooLarge || code == CURLE_FILESIZE_EXCEEDED;
        // Only transport failures set an error; a 404 is a completed transfer with its status code
        // and body.
        if (code != CURLE_OK && !result.tooLarge)
            result.error = transfer->error[0] ? transfer->error : curl_easy_strerror(code);
        if (!result.tooLarge)
            result.body = std::move(transfer->body.text);
        ended.push_back(std::move(result));
        end(transfer);
    }
}

void CurlTransport::wait(int milliseconds) { curl_multi_poll(m_multi, nullptr, 0, milliseconds, nullptr); }

// Makes a wait in progress return early; curl allows this call from another thread.
void CurlTransport::wake() { curl_multi_wakeup(m_multi); }

} // namespace engine

// Exported unmangled so that a loader can find it by name. A version mismatch gives null, before
// an object with another interface layout can be used.
extern "C" __attribute__((visibility("default"))) engine::HttpTransport* spider_http_transport_create(int version,
                                                                                                      long connectionsPerHost)
{
    if (version != engine::kHttpTransportVersion)
        return nullptr;
    return engine::CurlTransport::create(connectionsPerHost);
}
