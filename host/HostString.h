#pragma once
// Strings handed to the host have fixed buffers there, counted with the terminating zero.
#include <cstddef>
#include <string>
#include <string_view>

namespace host {

constexpr size_t kPathCapacity = 256; // file paths and snapshot names
constexpr size_t kTextCapacity = 128; // toast text, analytics strings, the game-call argument

// The longest prefix of text that fits capacity bytes with the terminating zero, cut before a UTF-8
// sequence rather than inside it.
std::string fitHostString(std::string_view text, size_t capacity);

} // namespace host
