#pragma once
// Turns bytes from outside (a file, a download) into an XML document, the same way for every reader. A NUL
// byte is never part of an XML text: where the parser would stop at one, the rest of the text is refused.
#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace engine {

class XmlDocumentReader {
public:
    // Empty when the document was read; otherwise what is wrong with the text, for a log line.
    static std::string parse(pugi::xml_document& document, std::string_view bytes);
};

} // namespace engine
