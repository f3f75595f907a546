/*
 * Loads property-list files, saves them and turns the text of their values into integers. Reading
 * sorts a path into missing, readable or unreadable, and the set-aside variant builds on that by
 * renaming an unreadable file and reporting it as missing with an empty dictionary. The parsers
 * hold no state: a lenient one turns malformed text into 0 and serves the comma-separated lists,
 * while a strict one refuses whatever is not a whole number.
 */
#include "records/RecordFiles.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <filesystem>
#include <system_error>

RecordFiles::ReadResult RecordFiles::read(const std::string& path)
{
    ReadResult result;
    if (!engine::FileUtils::getInstance().isFileExist(path))
        return result;
    auto dictionary = engine::PropertyList::readDictionary(path);
    if (!dictionary) {
        result.state = State::Unreadable;
        return result;
    }
    result.state = State::Readable;
    result.dictionary = std::move(*dictionary);
    return result;
}

RecordFiles::ReadResult RecordFiles::readOrSetAside(const std::string& path)
{
    ReadResult result = read(path);
    if (result.state != State::Unreadable)
        return result;
    setAside(path, "unreadable");
    result.state = State::Missing;
    result.setAside = true;
    return result;
}

bool RecordFiles::setAside(const std::string& path, const char* why)
{
    std::error_code error;
    std::filesystem::rename(path, path + ".corrupt", error);
    if (error) {
        engine::logf("%s file %s could not be set aside: %s", why, path.c_str(), error.message().c_str());
        return false;
    }
    engine::logf("%s file %s kept as %s.corrupt; starting from an empty one", why, path.c_str(), path.c_str());
    return true;
}

bool RecordFiles::write(const engine::Dictionary& dictionary, const std::string& path)
{
    if (engine::PropertyList::writeDictionary(dictionary, path))
        return true;
    engine::logf("write plist file failed");
    return false;
}

int RecordFiles::parseInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Holding the value at INT_MAX + 1 after each digit keeps a long digit string from
    // overflowing, yet lets "-2147483648" come out exact; the positive side is cut to INT_MAX
    // below.
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

std::optional<int> RecordFiles::parseWholeInt(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no blanks or plus sign and reports an empty or out-of-range number; the
    // stop check then refuses a tail such as the "a" in "12a".
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

void RecordFiles::parseNumbers(std::string_view text, int* out, size_t count)
{
    size_t filled = 0;
    size_t start = 0;
    // With count 4, "5,7" gives 5,7,7,7 and "1,,3" gives 1,0,3,3. Empty text still yields one
    // piece, read as 0, so the whole buffer becomes 0. Numbers beyond count are ignored.
    while (filled < count) {
        size_t comma = text.find(',', start);
        out[filled++] = parseInt(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    for (; filled < count && filled > 0; ++filled)
        out[filled] = out[filled - 1];
}

std::vector<int> RecordFiles::parseNumbers(std::string_view text, size_t count)
{
    std::vector<int> numbers(count);
    parseNumbers(text, numbers.data(), count);
    return numbers;
}
