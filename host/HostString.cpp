#include "host/HostString.h"

namespace host {

std::string fitHostString(std::string_view text, size_t capacity)
{
    if (capacity == 0)
        return {};
    if (text.size() < capacity)
        return std::string(text);
    size_t end = capacity - 1;
    // Back off continuation bytes so the cut lands on the start of a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

} // namespace host
