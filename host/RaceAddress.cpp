/*
 * Splits "host:port" text into its two parts, checking everything before either output is written.
 */
#include "host/RaceAddress.h"

#include <charconv>

namespace host {

bool RaceAddress::parse(const std::string& text, std::string& hostName, uint16_t& port)
{
    // The last colon separates the port, so "[::1]:7000" splits at index 5 and, without its
    // brackets, gives "::1" and 7000.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size())
        return false;
    std::string name = text.substr(0, colon);
    if (name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    unsigned value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // The end check refuses trailing text such as "80x"; the empty-name check catches "[]:80",
    // whose brackets held nothing.
    if (ec != std::errc() || end != last || value == 0 || value > 65535 || name.empty())
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) <= ' ')
            return false;
    hostName = name;
    port = static_cast<uint16_t>(value);
    return true;
}

} // namespace host
