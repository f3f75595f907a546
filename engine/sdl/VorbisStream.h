#pragma once
// An Ogg Vorbis decoder over bytes in memory: the music decodes its track a block ahead with one, the effects
// decode each file whole once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class VorbisStream {
public:
    // A decoder over bytes, which must outlive it; null when they do not start an Ogg Vorbis stream.
    static std::unique_ptr<VorbisStream> open(const std::string& bytes);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int rate() const { return m_rate; }
    int channels() const { return m_channels; }
    // Frames the stream says it holds (what its last page claims; a damaged file may hold fewer).
    int64_t frames() const;
    // Every section has the first one's rate and channels.
    bool hasOneLayout();
    bool seek(size_t frame);
    // Up to `samples` interleaved 16-bit samples into out: how many, 0 at the stream's end, negative when damaged.
    long read(int16_t* out, size_t samples);

private:
    struct File;
    explicit VorbisStream(const std::string& bytes);
    std::unique_ptr<File> m_file;
    int m_rate = 0;
    int m_channels = 0;
};

} // namespace engine
