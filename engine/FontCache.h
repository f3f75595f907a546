#pragma once
// Finds a font file that covers a whole text (SDL_ttf does no fallback) and keeps opened fonts.
#include "engine/Font.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class FontCache {
public:
    static FontCache& getInstance();

    // The font for this family that covers every character of text: the family itself when it does, else
    // the first fallback that does (Korean, Chinese/Japanese, Thai, Hindi fonts), else the family. Null only
    // when no font can be opened at all.
    RefPtr<Font> fontFor(const std::string& family, int pixelSize, const std::string& text);
    // The file chosen for family and text (empty when none).
    std::string fileFor(const std::string& family, const std::string& text);
    void clear();

private:
    FontCache() = default;
    ~FontCache();
    struct Candidate {
        std::string path;
        int index = 0;
        void* charset = nullptr; // FcCharSet, owned
        std::string script;
    };
    const Candidate* resolve(const std::string& family);
    const Candidate* choose(const std::string& family, const std::vector<uint32_t>& codepoints);

    std::map<std::string, Candidate> m_families;
    std::map<std::pair<std::string, int>, RefPtr<Font>> m_fonts;
};

} // namespace engine
