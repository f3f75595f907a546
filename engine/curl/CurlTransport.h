#pragma once
// HttpClient's transport over libcurl's multi interface: the whole of the loadable HTTP module.
#include "engine/HttpTransport.h"

#include <curl/curl.h>
#include <map>

namespace engine {

class CurlTransport : public HttpTransport {
public:
    // Null when curl cannot start.
    static CurlTransport* create(long connectionsPerHost);
    ~CurlTransport() override;

    bool begin(const Request& request) override;
    void abort(uint64_t id) override;
    void perform(std::vector<Result>& ended) override;
    void wait(int milliseconds) override;
    void wake() override;

private:
    struct Transfer;
    explicit CurlTransport(CURLM* multi);
    void end(Transfer* transfer);

    CURLM* m_multi;
    std::map<uint64_t, Transfer*> m_transfers;
};

} // namespace engine
