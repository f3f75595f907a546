/*
 * Loads pictures by name, shares one texture per name, and finds higher-resolution versions of
 * them for drawing. A load records both the texture and the path it came from; a sharper lookup
 * later builds its own path from that record and remembers the outcome, found or not. The side
 * tables use the same names as keys, so replacing or removing a picture also drops its path and
 * sharper versions.
 */
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

TextureCache& TextureCache::getInstance()
{
    static TextureCache cache;
    return cache;
}

RefPtr<Texture> TextureCache::addImage(const std::string& name)
{
    if (name.empty())
        return nullptr;
    auto found = m_textures.find(name);
    if (found != m_textures.end())
        return found->second;

    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    RefPtr<Texture> texture = path.empty() ? nullptr : Texture::createFromFile(path);
    if (!texture) {
        // The insert succeeds only for a name not yet in the set, so repeated failures stay quiet.
        // The failure itself is not cached: the next call searches for the file again.
        if (m_reportedMissing.insert(name).second)
            logf("missing picture %s", name.c_str());
        return nullptr;
    }
    // sharperImage uses this name as its key into m_paths and its own tables.
    texture->setName(name);
    m_textures[name] = texture;
    m_paths[name] = path;
    return texture;
}

// Tries the quadruple set first and falls back to the double one. With pixelScale 1.5 and enlarged
// 1.5 the product 2.25 passes 2.01, so a quadruple picture is taken if there is one, and a source
// of (10, 10, 20, 20) becomes (40, 40, 80, 80). When null is returned, source is unchanged.
RefPtr<Texture> TextureCache::sharperSource(const Texture& texture, float pixelScale, Rect& source, float enlarged)
{
    if (pixelScale < kSharperFrom && pixelScale * enlarged < kSharperFrom)
        return nullptr;
    auto scaled = [&source](float f) {
        source = Rect(source.minX() * f, source.minY() * f, source.size.width * f, source.size.height * f);
    };
    // Only what a layout enlarges: a picture at its own size keeps to the double set at every scale.
    if (enlarged > 1.01f && pixelScale * enlarged > 2.01f) {
        if (RefPtr<Texture> finest = sharperImage(texture, 4)) {
            scaled(4);
            return finest;
        }
    }
    RefPtr<Texture> sharper = sharperImage(texture);
    if (sharper)
        scaled(2);
    return sharper;
}

RefPtr<Texture> TextureCache::sharperImage(const Texture& texture, int factor)
{
    if (factor != 2 && factor != 4)
        return nullptr;
    const std::string& name = texture.getName();
    auto& known = factor == 4 ? m_finest : m_sharper;
    auto found = known.find(name);
    // A stored null is an answer too, so a missing file is not looked for again until
    // forgetSharper or removeAllTextures drops the entry.
    if (found != known.end())
        return found->second;
    const std::string key = (factor == 4 ? kFinestFolder : kSharperFolder) + name;
    RefPtr<Texture> sharper;
    auto loaded = m_paths.find(name);
    // Only from the folder the picture itself came from: a test's stand-in must not get the real one's pixels.
    const std::string& path = loaded == m_paths.end() ? std::string() : loaded->second;
    // The path must end in the name with something before it: "/data/ui/a.png" loaded as
    // "ui/a.png" leads to "/data/2x/ui/a.png". A name that is itself the whole path gets no
    // sharper version.
    if (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0) {
        const std::string candidate = path.substr(0, path.size() - name.size()) + key;
        if (FileUtils::getInstance().isFileExist(candidate)) {
            sharper = Texture::createFromFile(candidate);
            // sharperSource multiplies the source rectangle by exactly this factor, so any other
            // size would show the wrong part of the picture.
            if (sharper && (sharper->getPixelsWide() != factor * texture.getPixelsWide() ||
                            sharper->getPixelsHigh() != factor * texture.getPixelsHigh())) {
                logf("picture %s is not %s the size of %s; drawing the plain one", key.c_str(),
                     factor == 2 ? "twice" : "four times", name.c_str());
                sharper = nullptr;
            }
        }
    }
    known[name] = sharper;
    return sharper;
}

void TextureCache::forgetSharper(const std::string& name)
{
    m_sharper.erase(name);
    m_finest.erase(name);
}

void TextureCache::addTexture(const std::string& name, RefPtr<Texture> texture)
{
    if (!texture)
        return;
    m_textures[name] = std::move(texture);
    m_reportedMissing.erase(name);
    forgetSharper(name);
    // With no path on record, sharperImage cannot pair the new texture with a file that belonged
    // to an earlier picture of this name.
    m_paths.erase(name);
}

void TextureCache::removeTextureForKey(const std::string& name)
{
    m_textures.erase(name);
    forgetSharper(name);
    m_paths.erase(name);
}

void TextureCache::removeAllTextures()
{
    m_textures.clear();
    m_reportedMissing.clear();
    m_sharper.clear();
    m_finest.clear();
    m_paths.clear();
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second->referenceCount() == 1) {
            // The side tables go first, because it->first is destroyed by the erase below.
            forgetSharper(it->first);
            m_paths.erase(it->first);
            it = m_textures.erase(it);
        }
        else
            ++it;
    }
}

} // namespace engine
