#include "engine/PropertyList.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <pugixml.hpp>

namespace engine {

namespace {

// A whitespace-only <string> is still a value.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

bool isScalarText(std::string_view name)
{
    return name == "string" || name == "integer" || name == "real" || name == "date" || name == "data";
}

// pugixml leaves a carriage return raw, and any reader turns it into a line feed: write it as a reference.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override
    {
        std::string_view text(static_cast<const char*>(data), size);
        for (size_t cr; (cr = text.find('\r')) != std::string_view::npos; text.remove_prefix(cr + 1))
            out.append(text.substr(0, cr)).append("&#13;");
        out.append(text);
    }
};

} // namespace

std::optional<Dictionary> PropertyList::parseDictionary(const std::string& xml)
{
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size(), kParseOptions, pugi::encoding_utf8);
    if (!parsed) {
        logf("property list: parse error at offset %lld: %s", static_cast<long long>(parsed.offset),
            parsed.description());
        return std::nullopt;
    }
    pugi::xml_node plist = document.document_element();
    if (std::string_view(plist.name()) != "plist") {
        logf("property list: root element is <%s>, not <plist>", plist.name());
        return std::nullopt;
    }
    pugi::xml_node dict = plist.first_child();
    while (dict && dict.type() != pugi::node_element)
        dict = dict.next_sibling();
    if (!dict || std::string_view(dict.name()) != "dict") {
        logf("property list: root is not a dictionary");
        return std::nullopt;
    }

    Dictionary result;
    pugi::xml_node node = dict.first_child();
    auto nextElement = [](pugi::xml_node n) {
        n = n.next_sibling();
        while (n && n.type() != pugi::node_element)
            n = n.next_sibling();
        return n;
    };
    while (node && node.type() != pugi::node_element)
        node = node.next_sibling();
    while (node) {
        std::string_view name = node.name();
        if (name != "key") {
            logf("property list: <%s> where a <key> belongs, skipped", node.name());
            node = nextElement(node);
            continue;
        }
        std::string key = node.text().get();
        pugi::xml_node value = nextElement(node);
        if (!value) {
            logf("property list: key \"%s\" has no value", key.c_str());
            break;
        }
        std::string_view kind = value.name();
        if (isScalarText(kind))
            result[key] = value.text().get();
        else if (kind == "true")
            result[key] = "1";
        else if (kind == "false")
            result[key] = "0";
        else if (kind == "key") {
            logf("property list: key \"%s\" has no value", key.c_str());
            node = value;
            continue;
        } else
            logf("property list: value of \"%s\" is <%s>, skipped", key.c_str(), value.name());
        node = nextElement(value);
    }
    return result;
}

std::optional<Dictionary> PropertyList::readDictionary(const std::string& path)
{
    auto contents = FileUtils::getInstance().getStringFromFile(path);
    if (!contents)
        return std::nullopt;
    auto dictionary = parseDictionary(*contents);
    if (!dictionary)
        logf("property list %s is unreadable", path.c_str());
    return dictionary;
}

std::string PropertyList::serialize(const Dictionary& dictionary)
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    document.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    pugi::xml_node dict = plist.append_child("dict");
    for (const auto& [key, value] : dictionary) {
        dict.append_child("key").text().set(key.c_str());
        pugi::xml_node string = dict.append_child("string");
        if (!value.empty())
            string.text().set(value.c_str());
    }
    StringWriter writer;
    writer.out.reserve(64 + dictionary.size() * 48);
    document.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
    return std::move(writer.out);
}

bool PropertyList::writeDictionary(const Dictionary& dictionary, const std::string& path)
{
    return FileUtils::getInstance().writeStringToFile(serialize(dictionary), path);
}

} // namespace engine
