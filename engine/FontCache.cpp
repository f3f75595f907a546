#include "engine/FontCache.h"

#include "engine/Log.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace engine {

namespace {
// Tried in order when the asked family lacks a character of the text (the second and third swap places for
// text without Hangul).
struct Fallback {
    const char* family;
    const char* script;
};
const Fallback kFallbacks[] = {
    {"Liberation Sans", ""},     // Latin, Cyrillic, Greek, Vietnamese
    {"NanumGothic", ""},         // Korean
    {"WenQuanYi Micro Hei", ""}, // Chinese, Japanese
    {"Loma", ""},                // Thai
    {"Lohit Devanagari", "Deva"},
};

std::vector<uint32_t> decodeUtf8(const std::string& text)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            ++i; // stray byte: skip it
            continue;
        }
        uint32_t cp = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        if (cp >= 0x20)
            out.push_back(cp);
    }
    return out;
}

bool covers(void* charset, const std::vector<uint32_t>& codepoints)
{
    for (uint32_t cp : codepoints)
        if (!FcCharSetHasChar(static_cast<FcCharSet*>(charset), cp))
            return false;
    return true;
}
} // namespace

FontCache& FontCache::getInstance()
{
    static FontCache cache;
    return cache;
}

FontCache::~FontCache()
{
    clear();
    FcFini(); // lets fontconfig free its parsed configuration at exit
}

void FontCache::clear()
{
    m_fonts.clear();
    for (auto& [name, candidate] : m_families)
        if (candidate.charset)
            FcCharSetDestroy(static_cast<FcCharSet*>(candidate.charset));
    m_families.clear();
}

const FontCache::Candidate* FontCache::resolve(const std::string& family)
{
    auto found = m_families.find(family);
    if (found != m_families.end())
        return found->second.path.empty() ? nullptr : &found->second;

    Candidate candidate;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        FcCharSet* charset = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch) {
            candidate.path = reinterpret_cast<const char*>(file);
            candidate.charset = FcCharSetCopy(charset);
            FcPatternGetInteger(match, FC_INDEX, 0, &candidate.index);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    for (const Fallback& fallback : kFallbacks)
        if (family == fallback.family)
            candidate.script = fallback.script;
    if (candidate.path.empty())
        logf("no font for family %s", family.c_str());
    auto& stored = m_families[family] = std::move(candidate);
    return stored.path.empty() ? nullptr : &stored;
}

const FontCache::Candidate* FontCache::choose(const std::string& family, const std::vector<uint32_t>& codepoints)
{
    const Candidate* asked = resolve(family);
    if (asked && covers(asked->charset, codepoints))
        return asked;
    // The Korean font also has kana and some Han characters, in Korean shapes: it comes first only for Hangul.
    bool hangul = std::any_of(codepoints.begin(), codepoints.end(), [](uint32_t cp) {
        return (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F);
    });
    std::vector<const Fallback*> order;
    for (const Fallback& fallback : kFallbacks)
        order.push_back(&fallback);
    if (!hangul)
        std::swap(order[1], order[2]);
    for (const Fallback* fallback : order) {
        const Candidate* candidate = resolve(fallback->family);
        if (candidate && covers(candidate->charset, codepoints))
            return candidate;
    }
    return asked ? asked : resolve(kFallbacks[0].family);
}

std::string FontCache::fileFor(const std::string& family, const std::string& text)
{
    const Candidate* candidate = choose(family, decodeUtf8(text));
    return candidate ? candidate->path : std::string();
}

RefPtr<Font> FontCache::fontFor(const std::string& family, int pixelSize, const std::string& text)
{
    const Candidate* candidate = choose(family, decodeUtf8(text));
    if (!candidate)
        return nullptr;
    if (pixelSize < 1)
        pixelSize = 1;
    std::string key = candidate->path + "#" + std::to_string(candidate->index);
    auto found = m_fonts.find({key, pixelSize});
    if (found != m_fonts.end())
        return found->second;
    RefPtr<Font> font = Font::open(candidate->path, pixelSize, candidate->script, candidate->index);
    if (font)
        m_fonts[{key, pixelSize}] = font;
    return font;
}

} // namespace engine
