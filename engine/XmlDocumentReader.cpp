/*
 * Parses a byte range as UTF-8 XML into the caller's document and returns the failure as text,
 * with an empty string for success.
 */
#include "engine/XmlDocumentReader.h"

#include <cstring>

namespace engine {

std::string XmlDocumentReader::parse(pugi::xml_document& document, std::string_view bytes)
{
    if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size()))
        return "NUL byte at offset " + std::to_string(static_cast<const char*>(nul) - bytes.data());
    // A whitespace-only text is still a value.
    auto parsed = document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
        pugi::encoding_utf8);
    if (!parsed)
        return std::string("parse error at offset ") + std::to_string(parsed.offset) + ": " + parsed.description();
    return {};
}

} // namespace engine
