/*
 * Picks the font file for a text from a fixed table of families per script. fileFor decodes the
 * text, familyOrder ranks the families by the scripts present, find opens a family's file and
 * remembers the outcome, and covers asks the open face about the characters. Misses are remembered
 * too, which is why setFolders and setLookup clear the results. The map of families has no lock,
 * so calls must not overlap.
 */
#include "engine/FontFinder.h"

#include "engine/Font.h"
#include "engine/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

namespace engine {

namespace {
// Files are tried in the order listed, within each folder in turn.
struct Family {
    const char* name;
    // The file names a folder may hold it under, with the face index in a collection.
    std::vector<FontFinder::FontFile> files;
};
using List = std::vector<Family>;

// The values index the rows of the table in listFor and the last gives its size, so a new script
// needs its row at the same place.
enum Script { Korean, Japanese, Chinese, Thai, Devanagari, Latin, kScripts };

const List& listFor(Script script)
{
    // The shared CJK collection appears in three rows with only the face index changed. The table
    // is static, so the Family pointers handed out by familyOrder and familyNamed stay valid.
    static const List lists[kScripts] = {
        {{"NanumGothic", {{"NanumGothic.ttf"}}},
         {"Noto Sans CJK KR", {{"NotoSansCJK-Regular.ttc", 1}, {"NotoSansCJKkr-Regular.otf"}}},
         {"Noto Sans KR", {{"NotoSansKR-Regular.otf"}, {"NotoSansKR-Regular.ttf"}}}},
        {{"WenQuanYi Micro Hei", {{"wqy-microhei.ttc"}}},
         {"Noto Sans CJK JP", {{"NotoSansCJK-Regular.ttc", 0}, {"NotoSansCJKjp-Regular.otf"}}},
         {"Noto Sans JP", {{"NotoSansJP-Regular.otf"}, {"NotoSansJP-Regular.ttf"}}}},
        {{"WenQuanYi Micro Hei", {{"wqy-microhei.ttc"}}},
         {"Noto Sans CJK SC", {{"NotoSansCJK-Regular.ttc", 2}, {"NotoSansCJKsc-Regular.otf"}}},
         {"Noto Sans SC", {{"NotoSansSC-Regular.otf"}, {"NotoSansSC-Regular.ttf"}}}},
        {{"Loma", {{"Loma.ttf"}, {"Loma.otf"}}}, {"Noto Sans Thai", {{"NotoSansThai-Regular.ttf"}}}},
        {{"Lohit Devanagari", {{"Lohit-Devanagari.ttf"}}},
         {"Noto Sans Devanagari", {{"NotoSansDevanagari-Regular.ttf"}, {"NotoSansDevanagari-Regular.otf"}}}},
        {{"Liberation Sans", {{"LiberationSans-Regular.ttf"}}},
         {"Roboto", {{"Roboto-Regular.ttf"}}},
         {"Noto Sans", {{"NotoSans-Regular.ttf"}}}},
    };
    return lists[script];
}

bool within(uint32_t cp, uint32_t first, uint32_t last) { return cp >= first && cp <= last; }

// Only the characters that decide a script; digits, punctuation and spaces belong to every list.
std::optional<Script> scriptOf(uint32_t cp)
{
    // The order of these tests does not matter, as the ranges do not overlap: Hangul first, then
    // kana, Han, Thai and Devanagari.
    if (within(cp, 0xAC00, 0xD7A3) || within(cp, 0x1100, 0x11FF) || within(cp, 0x3130, 0x318F) ||
        within(cp, 0xA960, 0xA97F) || within(cp, 0xD7B0, 0xD7FF))
        return Korean;
    if (within(cp, 0x3040, 0x30FF) || within(cp, 0x31F0, 0x31FF) || within(cp, 0xFF66, 0xFF9F))
        return Japanese;
    if (within(cp, 0x4E00, 0x9FFF) || within(cp, 0x3400, 0x4DBF) || within(cp, 0xF900, 0xFAFF) ||
        within(cp, 0x20000, 0x2FFFF))
        return Chinese;
    if (within(cp, 0x0E00, 0x0E7F))
        return Thai;
    if (within(cp, 0x0900, 0x097F) || within(cp, 0xA8E0, 0xA8FF))
        return Devanagari;
    return std::nullopt;
}

// Ranks every family, with the text's own scripts in front. Hangul mixed with Han gives Korean,
// Latin, Japanese, Chinese, Thai, Devanagari: Chinese loses its early place but is still tried.
// Plain digits mark no script, so Latin leads.
std::vector<const Family*> familyOrder(const std::vector<uint32_t>& codepoints)
{
    bool present[kScripts] = {};
    for (uint32_t cp : codepoints)
        if (auto script = scriptOf(cp))
            present[*script] = true;
    // Kana make Han characters Japanese; Hangul makes them Korean.
    if (present[Japanese] || present[Korean])
        present[Chinese] = false;
    std::vector<Script> order;
    for (Script s : {Korean, Japanese, Chinese, Thai, Devanagari})
        if (present[s])
            order.push_back(s);
    // The rest: Latin first; then as the scripts' own fonts cover other characters (Han shapes before Korean
    // ones for a stray CJK sign).
    for (Script s : {Latin, Japanese, Chinese, Korean, Thai, Devanagari})
        if (std::find(order.begin(), order.end(), s) == order.end())
            order.push_back(s);
    // A family listed under two scripts, as WenQuanYi Micro Hei is, keeps only its earliest place.
    std::vector<const Family*> families;
    for (Script s : order)
        for (const Family& family : listFor(s))
            if (std::none_of(families.begin(), families.end(),
                             [&](const Family* f) { return std::string_view(f->name) == family.name; }))
                families.push_back(&family);
    return families;
}

// Null for a name outside the table; find then skips the folders and asks only the lookup.
const Family* familyNamed(const std::string& name)
{
    for (int s = 0; s < kScripts; ++s)
        for (const Family& family : listFor(Script(s)))
            if (name == family.name)
                return &family;
    return nullptr;
}
} // namespace

FontFinder& FontFinder::getInstance()
{
    static FontFinder finder;
    return finder;
}

// Runs as the process ends. The FreeType library is never freed, so the faces can still be closed.
FontFinder::~FontFinder() { clear(); }

void FontFinder::setFolders(std::vector<std::string> folders)
{
    FontFinder& finder = getInstance();
    finder.m_folders = std::move(folders);
    finder.clear();
}

void FontFinder::setLookup(Lookup lookup)
{
    FontFinder& finder = getInstance();
    finder.m_lookup = std::move(lookup);
    finder.clear();
}

void FontFinder::clear()
{
    // The map holds plain pointers, so each face is closed by hand before its entry goes.
    // References from find are dead afterwards.
    for (auto& [name, face] : m_families)
        if (face.face)
            FT_Done_Face(static_cast<FT_Face>(face.face));
    m_families.clear();
}

std::vector<uint32_t> FontFinder::decodeUtf8(const std::string& text)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence's length. A continuation byte in lead position gives 0,
        // and a sequence cut short by the end of the text is passed over as well.
        int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            ++i; // stray byte: skip it
            continue;
        }
        // The mask keeps the lead byte's payload: for E2 82 AC it is 0x0F, leaving 2, and the two
        // following bytes bring that to 0x82 and then 0x20AC.
        uint32_t cp = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        out.push_back(cp);
    }
    return out;
}

// Tries the folders in order, then the lookup, and stores the result even when nothing opened.
// Entries of a std::map do not move when others are added, which fileFor relies on while it holds
// a pointer to an earlier face.
const FontFinder::Face& FontFinder::find(const std::string& name)
{
    auto known = m_families.find(name);
    if (known != m_families.end())
        return known->second;
    Face found;
    // Fills found only on success, so after a file that will not open the search goes on to the
    // next.
    auto open = [&found](const FontFile& file) {
        FT_Face face = nullptr;
        if (FT_New_Face(static_cast<FT_Library>(Font::freeType()), file.path.c_str(), file.index, &face) != 0)
            return false;
        found.file = file;
        found.face = face;
        return true;
    };
    const Family* family = familyNamed(name);
    for (const std::string& folder : m_folders) {
        if (found.face || !family)
            break;
        for (const FontFile& file : family->files) {
            const std::filesystem::path path = std::filesystem::path(folder) / file.path;
            // With an error code, a folder that cannot be read counts as holding no file instead
            // of throwing.
            std::error_code error;
            if (std::filesystem::is_regular_file(path, error) && open({path.string(), file.index}))
                break;
        }
    }
    if (!found.face && m_lookup)
        if (std::optional<FontFile> file = m_lookup(name))
            open(*file);
    return m_families[name] = std::move(found);
}

bool FontFinder::covers(const Face& face, const std::vector<uint32_t>& codepoints) const
{
    auto* ft = static_cast<FT_Face>(face.face);
    // Index 0 means the font lacks the character. Control characters such as a newline are passed
    // over, since they would rule out fonts for nothing. An empty text is covered by the first
    // face that opens.
    for (uint32_t cp : codepoints)
        if (cp >= 0x20 && FT_Get_Char_Index(ft, cp) == 0)
            return false;
    return true;
}

std::vector<std::string> FontFinder::familiesFor(const std::string& text)
{
    std::vector<std::string> names;
    for (const Family* family : familyOrder(decodeUtf8(text)))
        names.push_back(family->name);
    return names;
}

std::optional<FontFinder::FontFile> FontFinder::fileFor(const std::string& text)
{
    const std::vector<uint32_t> codepoints = decodeUtf8(text);
    // Kept for a text no single face covers: the most preferred face that opened then serves,
    // though some characters are absent from it.
    const Face* first = nullptr;
    for (const Family* family : familyOrder(codepoints)) {
        const Face& face = find(family->name);
        if (!face.face)
            continue;
        if (covers(face, codepoints))
            return face.file;
        if (!first)
            first = &face;
    }
    if (first)
        return first->file;
    // Logged once per process; clear does not reset it.
    static bool reported = false;
    if (!reported) {
        reported = true;
        logf("no font found: none of the game's font families is installed");
    }
    return std::nullopt;
}

} // namespace engine
