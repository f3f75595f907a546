/*
 * Finds the file for a text through FontFinder and keeps one opened Font for each file, face index
 * and pixel size, so texts that lead to the same file share it.
 */
#include "engine/FontCache.h"

#include "engine/FontFinder.h"

namespace engine {

FontCache& FontCache::getInstance()
{
    static FontCache cache;
    return cache;
}

void FontCache::clear()
{
    m_fonts.clear();
    FontFinder::getInstance().clear();
}

std::string FontCache::fileFor(const std::string&, const std::string& text)
{
    std::optional<FontFinder::FontFile> file = FontFinder::getInstance().fileFor(text);
    return file ? file->path : std::string();
}

RefPtr<Font> FontCache::fontFor(const std::string&, int pixelSize, const std::string& text)
{
    std::optional<FontFinder::FontFile> file = FontFinder::getInstance().fileFor(text);
    if (!file)
        return nullptr;
    // Raised before the key is built, so sizes 0 and 1 share one entry.
    if (pixelSize < 1)
        pixelSize = 1;
    // The index belongs in the key because one collection file holds several faces.
    const std::pair<std::string, int> key(file->path + "#" + std::to_string(file->index), pixelSize);
    auto found = m_fonts.find(key);
    if (found != m_fonts.end())
        return found->second;
    RefPtr<Font> font = Font::open(file->path, pixelSize, file->index);
    // A failed open is not kept, so the next call tries again.
    if (font)
        m_fonts[key] = font;
    return font;
}

} // namespace engine
