#pragma once
// A race rival's address as the command line names it. Apart from the link itself, so that reading the options
// needs no network library.
#include <cstdint>
#include <string>

namespace host {

class RaceAddress {
public:
    // "HOST:PORT" (HOST may be a name, an IPv4 address, or [IPv6]); false on anything else.
    static bool parse(const std::string& text, std::string& hostName, uint16_t& port);
};

} // namespace host
