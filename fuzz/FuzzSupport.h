#pragma once
// What every fuzz target shares: a quiet log, a writable folder of its own (in memory where the machine has
// /dev/shm, so that the atomic writes' fsync costs nothing), and a stop that libFuzzer reports as a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Once per process: quiet log, the built-in assets, the writable folder. Returns that folder (ends in '/').
const std::string& setUpProcess();
// Removes every file in the writable folder, so that each run starts from none.
void clearWritableFolder();
// Writes bytes as a file of the writable folder, as a crash or an editor might have left it.
void writeFile(const std::string& name, std::string_view bytes);
// An invariant of the code under test does not hold: abort, so libFuzzer keeps the input.
[[noreturn]] void broken(const char* what);

inline std::string_view bytesOf(const uint8_t* data, size_t size)
{
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

} // namespace fuzz
