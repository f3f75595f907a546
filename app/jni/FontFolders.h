#pragma once
// The folders a phone host names for the engine's font lookup (its system font folders).
#include <string>
#include <vector>

namespace app {

class FontFolders {
public:
    static constexpr size_t kMaxFolders = 16;
    // Keeps at most kMaxFolders non-empty absolute folders, in the host's order, and hands them on.
    static void set(std::vector<std::string> folders);
    static std::vector<std::string> current();
};

} // namespace app
