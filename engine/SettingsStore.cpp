/*
 * Keeps settings as text in a sorted map and converts them to flags, integers or strings when they
 * are read. Getters, setters and flush() first go through loadIfNeeded(), which fills the map from
 * the XML file once and leaves it empty when the file is absent or unusable. Setters change memory
 * alone; flush() writes the whole map out. reload() empties the map and clears the loaded flag, so
 * changes not yet flushed are lost.
 */
#include "engine/SettingsStore.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/XmlDocumentReader.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>

namespace engine {

namespace {

constexpr const char* kFileName = "UserDefault.xml";
constexpr const char* kRootName = "settings";

// Built anew on each call, so a changed writable directory takes effect at the next load or flush.
std::string storePath() { return FileUtils::getInstance().getWritablePath() + kFileName; }

// pugixml leaves a carriage return raw, and any reader turns it into a line feed: write it as a reference.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override
    {
        std::string_view text(static_cast<const char*>(data), size);
        // Each chunk is handled alone, which works because a carriage return is one byte and
        // cannot be split between chunks: "a\rb" goes out as a&#13;b.
        for (size_t cr; (cr = text.find('\r')) != std::string_view::npos; text.remove_prefix(cr + 1))
            out.append(text.substr(0, cr)).append("&#13;");
        out.append(text);
    }
};

} // namespace

SettingsStore& SettingsStore::getInstance()
{
    static SettingsStore instance;
    return instance;
}

void SettingsStore::loadIfNeeded()
{
    if (m_loaded)
        return;
    // Set before the file is looked at, so an absent or broken file counts as loaded and is not
    // tried again on the next access.
    m_loaded = true;
    m_values.clear();

    std::string path = storePath();
    auto& files = FileUtils::getInstance();
    if (!files.isFileExist(path))
        return;
    auto contents = files.getStringFromFile(path);
    pugi::xml_document document;
    std::string problem;
    if (!contents)
        problem = "cannot be read";
    else if (std::string why = XmlDocumentReader::parse(document, *contents); !why.empty())
        problem = "is not valid XML (" + why + ")";
    else if (std::strcmp(document.document_element().name(), kRootName) != 0)
        problem = "has no settings root";

    if (!problem.empty()) {
        // Kept for inspection; the store starts over rather than refusing to save anything again.
        std::string aside = path + ".corrupt";
        if (std::rename(path.c_str(), aside.c_str()) == 0)
            logf("settings file %s %s; kept as %s, starting empty", path.c_str(), problem.c_str(), aside.c_str());
        else
            logf("settings file %s %s and cannot be kept aside (%s); starting empty", path.c_str(), problem.c_str(),
                std::strerror(errno));
        return;
    }
    for (pugi::xml_node entry : document.document_element().children("entry")) {
        pugi::xml_attribute key = entry.attribute("key");
        if (!key) {
            logf("settings file: entry without a key skipped");
            continue;
        }
        // A repeated key keeps its last entry, and an entry without text gives an empty string,
        // the form flush() uses for empty values.
        m_values[key.value()] = entry.text().get();
    }
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue)
{
    loadIfNeeded();
    auto it = m_values.find(key);
    if (it == m_values.end())
        return defaultValue;
    if (it->second == "true" || it->second == "1")
        return true;
    if (it->second == "false" || it->second == "0")
        return false;
    logf("settings: \"%s\" is not a flag: %s", key.c_str(), it->second.c_str());
    return defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue)
{
    loadIfNeeded();
    auto it = m_values.find(key);
    if (it == m_values.end())
        return defaultValue;
    const std::string& text = it->second;
    int value = 0;
    // from_chars accepts no leading space or plus sign and reports overflow as an error. The end
    // check rejects trailing text: "12px" parses as 12 but stops at the p, so the default is
    // returned.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        logf("settings: \"%s\" is not an integer: %s", key.c_str(), text.c_str());
        return defaultValue;
    }
    return value;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue)
{
    loadIfNeeded();
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

void SettingsStore::setBoolForKey(const std::string& key, bool value)
{
    // Loading first matters: a load after the assignment would clear the map and lose the new
    // value.
    loadIfNeeded();
    m_values[key] = value ? "true" : "false";
}

void SettingsStore::setIntegerForKey(const std::string& key, int value)
{
    loadIfNeeded();
    m_values[key] = std::to_string(value);
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value)
{
    loadIfNeeded();
    m_values[key] = value;
}

bool SettingsStore::flush()
{
    // Without this, a flush before the first read would replace the saved file with an empty one.
    loadIfNeeded();
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child(kRootName);
    for (const auto& [key, value] : m_values) {
        pugi::xml_node entry = root.append_child("entry");
        entry.append_attribute("key") = key.c_str();
        if (!value.empty())
            entry.text().set(value.c_str());
    }
    StringWriter writer;
    document.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
    if (!FileUtils::getInstance().writeStringToFile(writer.out, storePath())) {
        logf("settings: cannot save %s", kFileName);
        return false;
    }
    return true;
}

void SettingsStore::reload()
{
    m_loaded = false;
    m_values.clear();
}

} // namespace engine
