#pragma once
// One message between two racing desktops. On the wire: a version byte, a type byte, then the type's payload:
//   hello    u8 name length, name (UTF-8), u8 nation length, nation (lower-case letters)
//   waiting  nothing
//   score    u8 completed runs, 0..8
//   rematch  nothing
//   leave    nothing
// decode accepts only that: any other version, type, length or value is refused with a reason.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

class RaceMessage {
public:
    static constexpr uint8_t kVersion = 1;
    static constexpr size_t kNameLimit = 127; // the host's text limit without its terminating zero
    static constexpr size_t kNationLimit = 3;
    static constexpr int kMaxScore = 8;

    enum class Type : uint8_t { Hello = 1, Waiting = 2, Score = 3, Rematch = 4, Leave = 5 };

    static RaceMessage hello(const std::string& name, const std::string& nation);
    static RaceMessage waiting() { return RaceMessage(Type::Waiting); }
    static RaceMessage score(int runs);
    static RaceMessage rematch() { return RaceMessage(Type::Rematch); }
    static RaceMessage leave() { return RaceMessage(Type::Leave); }

    std::vector<uint8_t> encode() const;
    // Null when the bytes are not one well-formed message; why says what was wrong.
    static std::optional<RaceMessage> decode(const uint8_t* data, size_t length, std::string& why);

    // A name as it may be sent: cut to the limit on a character boundary, control characters dropped.
    static std::string fitName(const std::string& name);
    // A nation code as it may be sent: lower case letters only, else empty.
    static std::string fitNation(const std::string& nation);
    static bool isValidUtf8(const std::string& text);

    Type type() const { return m_type; }
    const std::string& name() const { return m_name; }
    const std::string& nation() const { return m_nation; }
    int runs() const { return m_runs; }

private:
    explicit RaceMessage(Type type) : m_type(type) {}

    Type m_type;
    std::string m_name;
    std::string m_nation;
    int m_runs = 0;
};

} // namespace host
