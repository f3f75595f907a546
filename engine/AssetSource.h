#pragma once
// Where the game's read-only files (pictures, sounds, the particle file, the stage table) come from: folders on
// the desktop, the app package through the host on a phone. Asset names are relative ("card/card_0_0.png") and
// already checked safe by FileUtils, which is the only caller.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The path by which a present asset is read back (a file's full path, or the name itself when the source
    // has no files), empty when the source does not have it.
    virtual std::string locate(const std::string& name) = 0;
    // The bytes at a path locate gave; null when unreadable or over FileUtils::kMaxFileBytes.
    virtual std::optional<std::string> read(const std::string& located) = 0;
    // Names remembered as missing are asked for again from now on.
    virtual void forgetMissing() {}
};

// Folders searched in order, first match wins.
class FolderAssetSource : public AssetSource {
public:
    void setFolders(std::vector<std::string> folders) { m_folders = std::move(folders); }
    const std::vector<std::string>& folders() const { return m_folders; }
    std::string locate(const std::string& name) override;
    std::optional<std::string> read(const std::string& located) override;

private:
    std::vector<std::string> m_folders;
};

// Names answered by one call that hands back the whole asset, or nothing (the phone host's readAsset): a name
// is asked once whether it exists, and the bytes of that answer serve the read that follows. Used on the game
// loop's thread only, where the host's reader is called.
class CallbackAssetSource : public AssetSource {
public:
    using Reader = std::function<std::optional<std::string>(const std::string& name)>;
    explicit CallbackAssetSource(Reader reader) : m_reader(std::move(reader)) {}
    std::string locate(const std::string& name) override;
    std::optional<std::string> read(const std::string& located) override;
    void forgetMissing() override;

    // Names remembered as present or missing; past it the memory starts again.
    static constexpr size_t kKnownNames = 4096;

private:
    std::optional<std::string> fetch(const std::string& name);
    void remember(const std::string& name, bool present);
    std::vector<std::pair<std::string, bool>>::iterator known(const std::string& name);

    Reader m_reader;
    std::vector<std::pair<std::string, bool>> m_known; // sorted by name
    std::string m_lastName;
    std::optional<std::string> m_lastBytes;
};

} // namespace engine
