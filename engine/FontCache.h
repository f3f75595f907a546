#pragma once
// Opened fonts by file and pixel size, for the file FontFinder picks for a text.
#include "engine/Font.h"

#include <map>
#include <string>

namespace engine {

class FontCache {
public:
    static FontCache& getInstance();

    // The font that covers every character of text (see FontFinder). The family a caller names is kept for its
    // own sake only: the game draws with its own families whatever a machine answers for a name. Null only
    // when no font can be opened at all.
    RefPtr<Font> fontFor(const std::string& family, int pixelSize, const std::string& text);
    // The file chosen for text (empty when none).
    std::string fileFor(const std::string& family, const std::string& text);
    void clear();

private:
    FontCache() = default;
    std::map<std::pair<std::string, int>, RefPtr<Font>> m_fonts;
};

} // namespace engine
