/*
 * Builds, encodes and decodes the messages of a race. Outgoing values are trimmed into range by
 * the factories, so encode can write lengths and scores as single bytes without checking. Incoming
 * bytes are held to stricter rules: decode refuses what does not fit and gives a reason, where the
 * factories would repair it.
 */
#include "host/desktop/RaceMessage.h"

#include "host/HostString.h"

#include <algorithm>
#include <cctype>

namespace host {

namespace {

// Compares against ASCII directly, so the result does not depend on the C locale.
bool isNationLetter(char c) { return c >= 'a' && c <= 'z'; }

} // namespace

// The lead byte gives the number of following bytes, and each of those adds six bits. E2 82 AC
// starts with 2, becomes 0x82 and then 0x20AC.
bool RaceMessage::isValidUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            point = lead & 0x07;
        } else {
            return false;
        }
        // The last byte of the sequence must lie inside the text: a lead E2 at index 0 of a
        // two-byte text fails, as 0 + 2 is not below 2.
        if (i + extra >= text.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points past Unicode are not text.
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the 0x80 a two-byte form must reach, and is refused.
        if (point < kLeast[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string RaceMessage::fitName(const std::string& name)
{
    std::string clean;
    // The cast keeps the bytes of multi-byte characters, which are negative where char is signed
    // and would be dropped as control characters.
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            clean += c;
    return fitHostString(clean, kNameLimit + 1);
}

// "KR" becomes "kr"; "k1" or a code of four letters becomes empty.
std::string RaceMessage::fitNation(const std::string& nation)
{
    std::string lower;
    for (char c : nation)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.size() > kNationLimit || !std::all_of(lower.begin(), lower.end(), isNationLetter))
        return {};
    return lower;
}

RaceMessage RaceMessage::hello(const std::string& name, const std::string& nation)
{
    RaceMessage message(Type::Hello);
    // A name that is not UTF-8 is sent empty, because the rival's decode would refuse it and close
    // the link.
    message.m_name = fitName(isValidUtf8(name) ? name : std::string());
    message.m_nation = fitNation(nation);
    return message;
}

RaceMessage RaceMessage::score(int runs)
{
    RaceMessage message(Type::Score);
    message.m_runs = std::clamp(runs, 0, kMaxScore);
    return message;
}

std::vector<uint8_t> RaceMessage::encode() const
{
    std::vector<uint8_t> bytes{kVersion, static_cast<uint8_t>(m_type)};
    switch (m_type) {
    case Type::Hello:
        // Names are at most 127 bytes and nations at most 3, so each length fits its byte. "Al"
        // and "kr" encode as 01 01 02 41 6C 02 6B 72.
        bytes.push_back(static_cast<uint8_t>(m_name.size()));
        bytes.insert(bytes.end(), m_name.begin(), m_name.end());
        bytes.push_back(static_cast<uint8_t>(m_nation.size()));
        bytes.insert(bytes.end(), m_nation.begin(), m_nation.end());
        break;
    case Type::Score:
        bytes.push_back(static_cast<uint8_t>(m_runs));
        break;
    default:
        break;
    }
    return bytes;
}

std::optional<RaceMessage> RaceMessage::decode(const uint8_t* data, size_t length, std::string& why)
{
    if (!data || length < 2) {
        why = "shorter than a header";
        return std::nullopt;
    }
    if (data[0] != kVersion) {
        why = "version " + std::to_string(data[0]);
        return std::nullopt;
    }
    const uint8_t type = data[1];
    const uint8_t* payload = data + 2;
    const size_t size = length - 2;
    auto bare = [&](Type t) -> std::optional<RaceMessage> {
        if (size != 0) {
            why = "unexpected payload";
            return std::nullopt;
        }
        return RaceMessage(t);
    };
    switch (type) {
    case static_cast<uint8_t>(Type::Waiting):
        return bare(Type::Waiting);
    case static_cast<uint8_t>(Type::Rematch):
        return bare(Type::Rematch);
    case static_cast<uint8_t>(Type::Leave):
        return bare(Type::Leave);
    case static_cast<uint8_t>(Type::Score):
        // The size is tested first, so the payload byte is read only when it exists.
        if (size != 1 || payload[0] > kMaxScore) {
            why = size != 1 ? "score of the wrong length" : "score " + std::to_string(payload[0]) + " out of 0..8";
            return std::nullopt;
        }
        return score(payload[0]);
    case static_cast<uint8_t>(Type::Hello): {
        // Proves that the name and the nation's length byte are both present before that byte is
        // read below.
        if (size < 1 || size < 1u + payload[0] + 1u) {
            why = "hello shorter than its name";
            return std::nullopt;
        }
        const size_t nameLength = payload[0];
        const size_t nationLength = payload[1 + nameLength];
        // Trailing bytes are refused too. For "Al" and "kr" the payload must be exactly 2 + 2 + 2
        // = 6 bytes.
        if (size != 2 + nameLength + nationLength) {
            why = "hello of the wrong length";
            return std::nullopt;
        }
        std::string name(reinterpret_cast<const char*>(payload + 1), nameLength);
        std::string nation(reinterpret_cast<const char*>(payload + 2 + nameLength), nationLength);
        if (!isValidUtf8(name)) {
            why = "name is not UTF-8";
            return std::nullopt;
        }
        if (!nation.empty() && fitNation(nation) != nation) {
            why = "nation is not a lower-case code";
            return std::nullopt;
        }
        RaceMessage message(Type::Hello);
        // The length byte can announce up to 255 bytes, and valid UTF-8 may hold control
        // characters, so a received name is cleaned and cut as well.
        message.m_name = fitName(name);
        message.m_nation = nation;
        return message;
    }
    default:
        why = "unknown type " + std::to_string(type);
        return std::nullopt;
    }
}

} // namespace host
