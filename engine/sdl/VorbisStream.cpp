/*
 * Feeds vorbisfile from a string through read, seek and tell callbacks that share one offset.
 * Opening a stream fixes its rate and channel count from the first section; seeking and reading
 * then move the same decoder position. The string is borrowed, not copied.
 */
#include "engine/sdl/VorbisStream.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

struct MemoryReader {
    const std::string* bytes;
    size_t offset = 0;
};

size_t readMemory(void* into, size_t size, size_t count, void* source)
{
    auto* reader = static_cast<MemoryReader*>(source);
    const size_t left = reader->bytes->size() - reader->offset;
    // Whole items only: with 10 bytes left, a request for 5 items of 4 bytes takes 8 and returns
    // 2.
    const size_t taken = size == 0 ? 0 : std::min(left / size, count) * size;
    std::memcpy(into, reader->bytes->data() + reader->offset, taken);
    reader->offset += taken;
    return size == 0 ? 0 : taken / size;
}

int seekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* reader = static_cast<MemoryReader*>(source);
    const auto length = ogg_int64_t(reader->bytes->size());
    ogg_int64_t at = whence == SEEK_SET ? offset : whence == SEEK_CUR ? ogg_int64_t(reader->offset) + offset : length + offset;
    // The end itself is a valid position, since vorbisfile seeks there to measure the stream; a
    // refused seek leaves the offset as it was.
    if (at < 0 || at > length)
        return -1;
    reader->offset = size_t(at);
    return 0;
}

long tellMemory(void* source) { return long(static_cast<MemoryReader*>(source)->offset); }

} // namespace

struct VorbisStream::File {
    explicit File(const std::string& bytes) : reader{&bytes, 0} {}
    MemoryReader reader;
    OggVorbis_File vorbis{};
    bool opened = false;
};

VorbisStream::VorbisStream(const std::string& bytes) : m_file(new File(bytes)) {}

VorbisStream::~VorbisStream()
{
    if (m_file->opened)
        ov_clear(&m_file->vorbis);
}

std::unique_ptr<VorbisStream> VorbisStream::open(const std::string& bytes)
{
    std::unique_ptr<VorbisStream> stream(new VorbisStream(bytes));
    // No close callback, because the bytes belong to the caller.
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    if (ov_open_callbacks(&stream->m_file->reader, &stream->m_file->vorbis, nullptr, 0, callbacks) != 0)
        return nullptr;
    // Set before the next check, so that an early return from there still reaches ov_clear in the
    // destructor; after a failed open there is nothing to clear.
    stream->m_file->opened = true;
    const vorbis_info* info = ov_info(&stream->m_file->vorbis, -1);
    if (!info)
        return nullptr;
    stream->m_rate = int(info->rate);
    stream->m_channels = info->channels;
    return stream;
}

int64_t VorbisStream::frames() const { return ov_pcm_total(&m_file->vorbis, -1); }

bool VorbisStream::hasOneLayout()
{
    for (long link = 0; link < ov_streams(&m_file->vorbis); ++link) {
        const vorbis_info* section = ov_info(&m_file->vorbis, int(link));
        if (!section || section->channels != m_channels || section->rate != m_rate)
            return false;
    }
    return true;
}

bool VorbisStream::seek(size_t frame) { return ov_pcm_seek(&m_file->vorbis, ogg_int64_t(frame)) == 0; }

long VorbisStream::read(int16_t* out, size_t samples)
{
    int section = 0;
    // One call asks for at most 16384 samples (32768 bytes), and ov_read may give fewer, so a
    // caller that wants more has to loop.
    const int bytes = int(std::min<size_t>(samples, 1u << 14) * 2);
    // A hole is a gap in the data that decoding can continue after, so it is retried; 64 in a row
    // count as damage.
    for (int holes = 0; holes < 64; ++holes) {
        const long got = ov_read(&m_file->vorbis, reinterpret_cast<char*>(out), bytes, SDL_BYTEORDER == SDL_BIG_ENDIAN,
                                 2, 1, &section);
        // Bytes become samples by halving, while error codes pass through unchanged.
        if (got != OV_HOLE)
            return got < 0 ? got : got / 2;
    }
    return -1;
}

} // namespace engine
