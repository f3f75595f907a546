/*
 * Decides which address each server is reached at, and takes addresses apart to judge them. A
 * choice made at run time wins over the environment variable, which wins over the built-in
 * default. The choices live in one static table shared by all callers, with no locking.
 */
#include "engine/ServerSettings.h"

#include "engine/Log.h"

#include <cctype>
#include <cstdlib>

// A packaging build sets its own with -DSPIDER_CONTENT_SERVER_DEFAULT=... and the like.
#ifndef SPIDER_CONTENT_SERVER_DEFAULT
#define SPIDER_CONTENT_SERVER_DEFAULT "https://content.spider.invalid"
#endif
#ifndef SPIDER_POLICY_SERVER_DEFAULT
#define SPIDER_POLICY_SERVER_DEFAULT "https://policy.spider.invalid"
#endif
#ifndef SPIDER_GDPR_SERVER_DEFAULT
#define SPIDER_GDPR_SERVER_DEFAULT "https://gdpr.spider.invalid"
#endif

namespace engine {

namespace {

struct Entry {
    const char* environment;
    const char* fallback;
    std::string chosen;
};

Entry& entry(ServerSettings::Server server)
{
    // Indexed by the Server value, so the rows have to stay in the enum's order.
    static Entry entries[] = {
        {"SPIDER_CONTENT_SERVER", SPIDER_CONTENT_SERVER_DEFAULT, {}},
        {"SPIDER_POLICY_SERVER", SPIDER_POLICY_SERVER_DEFAULT, {}},
        {"SPIDER_GDPR_SERVER", SPIDER_GDPR_SERVER_DEFAULT, {}},
    };
    return entries[static_cast<int>(server)];
}

} // namespace

bool ServerSettings::isHttpUrl(const std::string& url)
{
    auto startsWith = [&](const char* prefix) {
        size_t n = std::char_traits<char>::length(prefix);
        // Something must follow the prefix, so a bare scheme is refused.
        if (url.size() <= n)
            return false;
        // Only the url is lowercased; the prefixes have to be written in lower case.
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
                return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

std::string ServerSettings::address(Server server)
{
    Entry& e = entry(server);
    if (!e.chosen.empty())
        return e.chosen;
    const char* env = std::getenv(e.environment);
    // A variable that is set but empty counts as unset.
    if (env && *env) {
        if (isHttpUrl(env))
            return env;
        logf("%s is not an http(s) address, ignored: %s", e.environment, env);
    }
    return e.fallback;
}

bool ServerSettings::setAddress(Server server, const std::string& url)
{
    Entry& e = entry(server);
    // An empty url drops the choice and brings back the environment or default, while a malformed
    // one leaves the earlier choice in place.
    if (url.empty()) {
        e.chosen.clear();
        return true;
    }
    if (!isHttpUrl(url)) {
        logf("%s: not an http(s) address, ignored: %s", e.environment, url.c_str());
        return false;
    }
    e.chosen = url;
    return true;
}

std::string ServerSettings::hostOf(const std::string& url)
{
    if (!isHttpUrl(url))
        return {};
    const size_t start = url.find("://") + 3;
    std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
    // Cuts off user information up to the last @, so user@Host:8080 becomes Host:8080 and finally
    // host.
    if (size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    std::string host;
    // [::1]:80 gives [::1]. Without a closing bracket npos + 1 wraps to 0 and the host is empty.
    if (!authority.empty() && authority[0] == '[') // an IPv6 literal keeps its colons
        host = authority.substr(0, authority.find(']') + 1);
    else
        host = authority.substr(0, authority.find(':'));
    for (char& c : host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A trailing dot only marks a fully qualified name, and would hide the ending isPlaceholder
    // compares.
    while (!host.empty() && host.back() == '.')
        host.pop_back();
    return host;
}

bool ServerSettings::isPlaceholder(const std::string& url)
{
    const std::string host = hostOf(url);
    const std::string reserved = ".invalid";
    if (host == "invalid")
        return true;
    // The dot is part of the comparison, so a.invalid matches and notinvalid does not.
    return host.size() > reserved.size() && host.compare(host.size() - reserved.size(), reserved.size(), reserved) == 0;
}

const char* ServerSettings::environmentName(Server server) { return entry(server).environment; }

// Gives an empty string when the variable is not set.
std::string ServerSettings::certificateAuthorityFile()
{
    const char* env = std::getenv("SPIDER_CA_FILE");
    return env ? env : "";
}

} // namespace engine
