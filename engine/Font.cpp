#include "engine/Font.h"

#include "engine/Log.h"

#include <SDL_ttf.h>

namespace engine {

Font::Font(TTF_Font* font, std::string path, int size) : m_font(font), m_path(std::move(path)), m_size(size) {}

Font::~Font()
{
    if (TTF_WasInit())
        TTF_CloseFont(m_font);
}

RefPtr<Font> Font::open(const std::string& path, int pixelSize, const std::string& script, int index)
{
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logf("font engine: %s", TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, index);
    if (!font) {
        logf("font %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    if (!script.empty() && TTF_SetFontScriptName(font, script.c_str()) != 0)
        logf("font %s: script %s not set: %s", path.c_str(), script.c_str(), TTF_GetError());
    return RefPtr<Font>(new Font(font, path, pixelSize));
}

int Font::lineHeight() const { return TTF_FontLineSkip(m_font); }

int Font::lineWidth(const std::string& line) const
{
    int w = 0, h = 0;
    if (line.empty() || TTF_SizeUTF8(m_font, line.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

} // namespace engine
