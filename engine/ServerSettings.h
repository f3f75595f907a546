#pragma once
// The base addresses of the servers the game talks to. Each one is, in order: what the program was told
// (a command-line flag), else an environment variable, else the build's default. Only http(s) addresses.
#include <string>

namespace engine {

class ServerSettings {
public:
    enum class Server {
        Content,  // documents and pictures (SPIDER_CONTENT_SERVER, --content-server)
        Policy,   // the terms and privacy pages (SPIDER_POLICY_SERVER, --policy-server)
        GdprInfo, // the consent information page (SPIDER_GDPR_SERVER, --gdpr-server)
    };

    static std::string address(Server server);
    // An empty address goes back to the environment or the default; anything but http(s) is refused (false).
    static bool setAddress(Server server, const std::string& url);
    static const char* environmentName(Server server);

    // Where libcurl finds the certificate authorities it trusts: SPIDER_CA_FILE, else the system's. Checks
    // stay on either way; tests point it at their own authority.
    static std::string certificateAuthorityFile();

    static bool isHttpUrl(const std::string& url);
    // An address whose host is under the reserved "invalid" domain (the build's placeholders): such a name never
    // resolves, so asking for it would only send a lookup out for nothing.
    static bool isPlaceholder(const std::string& url);
    // The host of an http(s) address, lower case, without user, port or a trailing dot ("" if none).
    static std::string hostOf(const std::string& url);
};

} // namespace engine
