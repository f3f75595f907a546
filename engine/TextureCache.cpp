/*
 * Keeps one shared texture per asset name: a lookup is answered from the map, or else the name is
 * resolved to a path, the file loaded and both recorded. The recorded path later leads to a
 * double-size variant beside the same file, and the outcome of that search is kept too. The maps
 * share the name as key, so replacing or removing a picture also drops its path and its variant.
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
        // insert reports true only for a name not yet in the set, so repeated requests log once;
        // the load itself is tried again on every call.
        if (m_reportedMissing.insert(name).second)
            logf("missing picture %s", name.c_str());
        return nullptr;
    }
    texture->setName(name);
    m_textures[name] = texture;
    m_paths[name] = path;
    return texture;
}

RefPtr<Texture> TextureCache::sharperSource(const Texture& texture, float pixelScale, Rect& source)
{
    if (pixelScale < kSharperFrom)
        return nullptr;
    RefPtr<Texture> sharper = sharperImage(texture);
    // The same piece covers twice the pixels each way: (10, 20) sized 30x40 becomes (20, 40) sized
    // 60x80. When null is returned, source is left as it was.
    if (sharper)
        source = Rect(source.minX() * 2, source.minY() * 2, source.size.width * 2, source.size.height * 2);
    return sharper;
}

RefPtr<Texture> TextureCache::sharperImage(const Texture& texture)
{
    const std::string& name = texture.getName();
    auto known = m_sharper.find(name);
    if (known != m_sharper.end())
        return known->second;
    RefPtr<Texture> sharper;
    // A picture registered through addTexture has no recorded path and so gets no variant.
    auto loaded = m_paths.find(name);
    // Only from the folder the picture itself came from: a test's stand-in must not get the real one's pixels.
    const std::string& path = loaded == m_paths.end() ? std::string() : loaded->second;
    // With name "img/a.png" and path "/data/img/a.png" the candidate is "/data/2x/img/a.png". A
    // name that is itself the whole path leaves no folder in front and is passed over.
    if (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0) {
        const std::string candidate = path.substr(0, path.size() - name.size()) + kSharperFolder + name;
        if (FileUtils::getInstance().isFileExist(candidate)) {
            sharper = Texture::createFromFile(candidate);
            if (sharper && (sharper->getPixelsWide() != 2 * texture.getPixelsWide() ||
                            sharper->getPixelsHigh() != 2 * texture.getPixelsHigh())) {
                logf("picture %s%s is not twice the size of %s; drawing the plain one", kSharperFolder, name.c_str(),
                     name.c_str());
                sharper = nullptr;
            }
        }
    }
    // Null is stored as well, so a fruitless search is not repeated until the entry is erased.
    m_sharper[name] = sharper;
    return sharper;
}

void TextureCache::addTexture(const std::string& name, RefPtr<Texture> texture)
{
    if (!texture)
        return;
    m_textures[name] = std::move(texture);
    // The path and variant belonged to the texture replaced here; forgetting the report lets a
    // later failure under this name be logged again.
    m_reportedMissing.erase(name);
    m_sharper.erase(name);
    m_paths.erase(name);
}

void TextureCache::removeTextureForKey(const std::string& name)
{
    m_textures.erase(name);
    m_sharper.erase(name);
    m_paths.erase(name);
}

void TextureCache::removeAllTextures()
{
    m_textures.clear();
    m_reportedMissing.clear();
    m_sharper.clear();
    m_paths.clear();
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of one is the map's own reference. The other maps are cleared first, because
        // it->first is gone once the entry is erased.
        if (it->second->referenceCount() == 1) {
            m_sharper.erase(it->first);
            m_paths.erase(it->first);
            it = m_textures.erase(it);
        }
        else
            ++it;
    }
}

} // namespace engine
