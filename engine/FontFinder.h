#pragma once
// Which font file draws a text. The game names its own families, per script, in a fixed order (never a
// machine's "Helvetica" alias, so what it draws does not depend on what else is installed), and the first
// preferred file that has every character of the text wins (checked with FreeType).
//
// Each list names the family Debian installs for the game first (scripts/deps), then the usual phone system
// families: a desktop draws the same with or without those, a phone finds its own.
//   Latin, Cyrillic, Greek, Vietnamese: Liberation Sans, Roboto, Noto Sans
//   Korean: NanumGothic, Noto Sans CJK KR, Noto Sans KR
//   Japanese: WenQuanYi Micro Hei, Noto Sans CJK JP, Noto Sans JP
//   Chinese: WenQuanYi Micro Hei, Noto Sans CJK SC, Noto Sans SC
//   Thai: Loma, Noto Sans Thai
//   Devanagari: Lohit Devanagari, Noto Sans Devanagari
// A text's own scripts' lists come first, then Latin, then the rest in that order.
//
// Families are found by name through a lookup the front end installs (fontconfig on the desktop, in
// engine/sdl), and by file name in the folders given to setFolders (a phone's system font folders).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FontFinder {
public:
    struct FontFile {
        std::string path;
        int index = 0; // the face within a collection file
        bool operator==(const FontFile&) const = default;
    };
    // A family's file on this machine, or none. Only that family: an alias standing in for it does not count.
    using Lookup = std::function<std::optional<FontFile>(const std::string& family)>;

    static FontFinder& getInstance();
    // Folders searched by file name for the families' known files, before the lookup.
    static void setFolders(std::vector<std::string> folders);
    static void setLookup(Lookup lookup);

    // The first preferred file that covers every character of text (UTF-8), else the first preferred file
    // there is at all; none when no family can be found.
    std::optional<FontFile> fileFor(const std::string& text);
    // The families tried for a text, in order.
    static std::vector<std::string> familiesFor(const std::string& text);
    // Forgets what was found (after the folders or the lookup change).
    void clear();

    static std::vector<uint32_t> decodeUtf8(const std::string& text);

private:
    FontFinder() = default;
    ~FontFinder();
    struct Face {
        std::optional<FontFile> file;
        void* face = nullptr; // FT_Face, unsized: asked only which characters it has
    };
    const Face& find(const std::string& family);
    bool covers(const Face& face, const std::vector<uint32_t>& codepoints) const;

    std::vector<std::string> m_folders;
    Lookup m_lookup;
    std::map<std::string, Face> m_families;
};

} // namespace engine
