/*
 * Turns XML property list text into a flat map of strings and back. Reading goes through one
 * pugixml parse and then a walk over the root dictionary's children, which pairs each key with the
 * element after it. A fault at the root gives no result, while a bad entry is logged and passed
 * over. Writing joins an opening, the escaped entries in map order and a closing; the opening and
 * the closing must get the same empty flag, or the dict tags do not match.
 */
#include "engine/PropertyList.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include "engine/XmlDocumentReader.h"

namespace engine {

namespace {

constexpr std::string_view kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                     "<plist version=\"1.0\">\n";

// Elements whose text is kept as it stands; the content of date and data is not decoded or checked
// either.
bool isScalarText(std::string_view name)
{
    return name == "string" || name == "integer" || name == "real" || name == "date" || name == "data";
}

// Character data as XML text. A carriage return goes out as a reference: any reader would turn a raw one into a
// line feed. Other control characters become references too, which our reader takes back.
void appendEscaped(std::string& out, std::string_view text)
{
    // Start of the run not yet copied. For "a&b" the flush at index 1 appends "a" and moves this
    // to 2, past the "&"; the append after the loop then adds "b".
    size_t plain = 0;
    auto flush = [&](size_t upTo) {
        out.append(text.substr(plain, upTo - plain));
        plain = upTo + 1;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the cast, UTF-8 bytes from 0x80 up could be negative where char is signed, and
        // would pass as control characters below 0x20.
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '&': flush(i), out += "&amp;"; break;
        case '<': flush(i), out += "&lt;"; break;
        case '>': flush(i), out += "&gt;"; break;
        case '\t':
        case '\n': break;
        default:
            if (c < 0x20) {
                flush(i);
                out += "&#";
                out += std::to_string(c);
                out += ';';
            }
        }
    }
    // When the last character was escaped, plain equals text.size(), for which substr still gives
    // an empty view and does not throw.
    out.append(text.substr(plain));
}

std::optional<Dictionary> parseDocument(pugi::xml_document& document, std::string_view bytes)
{
    std::string problem = XmlDocumentReader::parse(document, bytes);
    if (!problem.empty()) {
        logf("property list: %s", problem.c_str());
        return std::nullopt;
    }
    pugi::xml_node plist = document.document_element();
    if (std::string_view(plist.name()) != "plist") {
        logf("property list: root element is <%s>, not <plist>", plist.name());
        return std::nullopt;
    }
    pugi::xml_node dict = plist.first_child();
    // Nodes that are not elements, such as comments, may stand before the dictionary.
    while (dict && dict.type() != pugi::node_element)
        dict = dict.next_sibling();
    if (!dict || std::string_view(dict.name()) != "dict") {
        logf("property list: root is not a dictionary");
        return std::nullopt;
    }

    auto nextElement = [](pugi::xml_node n) {
        n = n.next_sibling();
        while (n && n.type() != pugi::node_element)
            n = n.next_sibling();
        return n;
    };
    Dictionary result;
    pugi::xml_node node = dict.first_child();
    while (node && node.type() != pugi::node_element)
        node = node.next_sibling();
    while (node) {
        if (std::string_view(node.name()) != "key") {
            logf("property list: <%s> where a <key> belongs, skipped", node.name());
            node = nextElement(node);
            continue;
        }
        const char* key = node.text().get();
        pugi::xml_node value = nextElement(node);
        if (!value) {
            logf("property list: key \"%s\" has no value", key);
            break;
        }
        std::string_view kind = value.name();
        const char* text = nullptr;
        if (isScalarText(kind))
            text = value.text().get();
        else if (kind == "true")
            text = "1";
        else if (kind == "false")
            text = "0";
        else if (kind == "key") {
            // The second key becomes the current node and is not used up as a value: key a, key b,
            // string 1 logs a and still stores b as 1.
            logf("property list: key \"%s\" has no value", key);
            node = value;
            continue;
        } else
            logf("property list: value of \"%s\" is <%s>, skipped", key, value.name());
        if (text) {
            // Files we wrote are in key order: the hint makes each insert constant time.
            auto hint = result.end();
            // A key not above the last one needs a search. lower_bound gives either the equal key,
            // whose value is then overwritten so that the last duplicate wins, or the place to
            // insert before.
            if (!result.empty() && !(std::prev(hint)->first < key))
                hint = result.lower_bound(key);
            if (hint != result.end() && hint->first == key)
                hint->second = text;
            else
                result.emplace_hint(hint, key, text);
        }
        // Only siblings are walked, so a nested dict or array is passed over whole, together with
        // its key.
        node = nextElement(value);
    }
    return result;
}

} // namespace

std::optional<Dictionary> PropertyList::parseDictionary(std::string_view xml)
{
    pugi::xml_document document;
    return parseDocument(document, xml);
}

// The same parse as text in memory, so that a file and its bytes never read differently.
std::optional<Dictionary> PropertyList::readDictionary(const std::string& path)
{
    auto contents = FileUtils::getInstance().getStringFromFile(path);
    if (!contents)
        return std::nullopt;
    auto dictionary = parseDictionary(*contents);
    // parseDocument has already logged the reason; this adds which file it was.
    if (!dictionary)
        logf("property list %s is unreadable", path.c_str());
    return dictionary;
}

std::string PropertyList::serialize(const Dictionary& dictionary)
{
    std::string out;
    // The tags round one entry take 32 characters, so 40 leaves 8 for escapes, and the 32 here
    // covers the 24 of the dict and closing tags. Longer escapes only make the string grow again.
    size_t size = kHeader.size() + 32;
    for (const auto& [key, value] : dictionary)
        size += key.size() + value.size() + 40;
    out.reserve(size);
    appendOpening(out, dictionary.empty());
    for (const auto& [key, value] : dictionary)
        appendEntry(out, key, value);
    appendClosing(out, dictionary.empty());
    return out;
}

void PropertyList::appendOpening(std::string& out, bool empty)
{
    out += kHeader;
    out += empty ? "<dict/>\n" : "<dict>\n";
}

// Neither order nor duplicates are checked here; the caller supplies each key once, in key order.
void PropertyList::appendEntry(std::string& out, std::string_view key, std::string_view value)
{
    out += "\t<key>";
    appendEscaped(out, key);
    out += "</key>\n\t<string>";
    appendEscaped(out, value);
    out += "</string>\n";
}

void PropertyList::appendClosing(std::string& out, bool empty)
{
    out += empty ? "</plist>\n" : "</dict>\n</plist>\n";
}

bool PropertyList::writeDictionary(const Dictionary& dictionary, const std::string& path)
{
    return FileUtils::getInstance().writeStringToFile(serialize(dictionary), path);
}

} // namespace engine
