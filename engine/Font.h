#pragma once
// One opened font file at one pixel size.
#include "engine/Ref.h"

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Font : public Ref {
public:
    // Null when the file cannot be opened. script: an ISO 15924 tag for shaping ("Deva"), or empty.
    // index picks a face in a collection file.
    static RefPtr<Font> open(const std::string& path, int pixelSize, const std::string& script = "", int index = 0);
    ~Font() override;

    TTF_Font* ttf() const { return m_font; }
    const std::string& getPath() const { return m_path; }
    int getPixelSize() const { return m_size; }
    int lineHeight() const;
    // Width of one line of text in pixels, as it would be drawn (0 for an empty line).
    int lineWidth(const std::string& line) const;

private:
    Font(TTF_Font* font, std::string path, int size);
    TTF_Font* m_font;
    std::string m_path;
    int m_size;
};

} // namespace engine
