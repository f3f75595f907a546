#include "engine/ServerSettings.h"

#include <gtest/gtest.h>

namespace {

using engine::ServerSettings;

TEST(ServerSettings, TheHostOfAnAddressIsItsNameAlone)
{
    const std::pair<const char*, const char*> cases[] = {
        {"https://Content.Example.org/path?q=1", "content.example.org"},
        {"http://user:secret@example.org:8080/x", "example.org"},
        {"https://example.org.", "example.org"},
        {"http://[::1]:9000/a", "[::1]"},
        {"http://127.0.0.1:5000", "127.0.0.1"},
        {"ftp://example.org/", ""},
        {"https://", ""},
    };
    for (const auto& [url, host] : cases)
        EXPECT_EQ(ServerSettings::hostOf(url), host) << url;
}

// The build's placeholder names a host that can never resolve: no lookup should leave for it.
TEST(ServerSettings, OnlyAnAddressInTheReservedInvalidDomainIsAPlaceholder)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://content.spider.invalid", true},
        {"https://CONTENT.SPIDER.INVALID./x", true},
        {"https://invalid", true},
        {"https://user@x.invalid:443/", true},
        {"https://invalid.example.org", false},
        {"https://example.invalidation.org", false},
        {"http://127.0.0.1:5000", false},
    };
    for (const auto& [url, placeholder] : cases)
        EXPECT_EQ(ServerSettings::isPlaceholder(url), placeholder) << url;
}

} // namespace
