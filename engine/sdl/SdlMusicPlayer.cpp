#include "engine/sdl/SdlMusicPlayer.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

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
    if (at < 0 || at > length)
        return -1;
    reader->offset = size_t(at);
    return 0;
}

long tellMemory(void* source) { return long(static_cast<MemoryReader*>(source)->offset); }

ov_callbacks memoryCallbacks() { return ov_callbacks{readMemory, seekMemory, nullptr, tellMemory}; }

// Only the header is read: the samples are decoded as the track plays.
std::unique_ptr<SdlMusicPlayer::Track> loadVorbis(std::string bytes, std::string& failure)
{
    std::string error;
    auto track = std::make_unique<SdlMusicPlayer::Track>();
    track->encoded = std::move(bytes);
    MemoryReader reader{&track->encoded};
    OggVorbis_File file;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, memoryCallbacks()) != 0) {
        failure = "not an Ogg Vorbis stream";
        return nullptr;
    }
    const vorbis_info* info = ov_info(&file, -1);
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 8000 || info->rate > 192000) {
        error = "unsupported channels or rate";
    } else if (frames <= 0) {
        error = "no samples";
    } else {
        track->rate = int(info->rate);
        track->channels = info->channels;
        track->frames = size_t(frames);
        // A later section may change the stream's layout; the game's tracks have one.
        for (long link = 0; link < ov_streams(&file) && error.empty(); ++link) {
            const vorbis_info* section = ov_info(&file, int(link));
            if (!section || section->channels != track->channels || section->rate != track->rate)
                error = "the stream changes its layout";
        }
        // Its first samples decode: the rest is found out as it plays.
        char first[4096];
        int at = 0;
        long got = OV_HOLE;
        for (int tries = 0; got == OV_HOLE && tries < 8; ++tries)
            got = ov_read(&file, first, sizeof first, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &at);
        if (error.empty() && got <= 0)
            error = "damaged Ogg Vorbis data";
    }
    ov_clear(&file);
    if (!error.empty()) {
        failure = error;
        return nullptr;
    }
    return track;
}

std::unique_ptr<SdlMusicPlayer::Track> loadWav(const std::string& bytes, std::string& error)
{
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!source || !SDL_LoadWAV_RW(source, 1, &spec, &data, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    auto track = std::make_unique<SdlMusicPlayer::Track>();
    track->rate = spec.freq;
    track->channels = std::clamp(int(spec.channels), 1, 2);
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, Uint8(track->channels),
                          spec.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return nullptr;
    }
    if (size_t(length) * size_t(std::max(convert.len_mult, 1)) > SdlMusicPlayer::kMaxDecodedBytes) {
        error = "longer than a background track may be";
        SDL_FreeWAV(data);
        return nullptr;
    }
    std::vector<Uint8> work(size_t(length) * size_t(std::max(convert.len_mult, 1)));
    std::memcpy(work.data(), data, length);
    SDL_FreeWAV(data);
    convert.buf = work.data();
    convert.len = int(length);
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const size_t converted = convert.needed ? size_t(convert.len_cvt) : size_t(length);
    track->samples.resize(converted / 2);
    std::memcpy(track->samples.data(), work.data(), track->samples.size() * 2);
    track->frames = track->samples.size() / size_t(track->channels);
    if (track->frames == 0) {
        error = "no samples";
        return nullptr;
    }
    return track;
}

} // namespace

// A Vorbis decoder over a track's bytes, at a frame of it.
class SdlMusicPlayer::Stream {
public:
    static std::unique_ptr<Stream> open(const Track& track, size_t frame)
    {
        std::unique_ptr<Stream> stream(new Stream(track));
        if (ov_open_callbacks(&stream->m_reader, &stream->m_file, nullptr, 0, memoryCallbacks()) != 0)
            return nullptr;
        stream->m_opened = true;
        if (frame > 0 && ov_pcm_seek(&stream->m_file, ogg_int64_t(frame)) != 0)
            return nullptr;
        return stream;
    }
    ~Stream()
    {
        if (m_opened)
            ov_clear(&m_file);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    bool rewind() { return ov_pcm_seek(&m_file, 0) == 0; }
    // Up to `samples` interleaved samples into out: how many, 0 at the stream's end, negative when damaged.
    long read(int16_t* out, size_t samples)
    {
        int section = 0;
        const int bytes = int(std::min<size_t>(samples, 1u << 14) * 2);
        for (int holes = 0; holes < 64; ++holes) {
            const long got = ov_read(&m_file, reinterpret_cast<char*>(out), bytes, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2,
                                     1, &section);
            if (got != OV_HOLE)
                return got < 0 ? got : got / 2;
        }
        return -1;
    }

private:
    explicit Stream(const Track& track) : m_reader{&track.encoded} {}
    MemoryReader m_reader;
    OggVorbis_File m_file{};
    bool m_opened = false;
};

std::unique_ptr<SdlMusicPlayer::Track> SdlMusicPlayer::load(std::string bytes, std::string& error)
{
    if (bytes.size() > kMaxFileBytes) {
        error = "larger than a background track may be";
        return nullptr;
    }
    if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0)
        return loadVorbis(std::move(bytes), error);
    if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
        return loadWav(bytes, error);
    error = "neither Ogg Vorbis nor WAV";
    return nullptr;
}

SdlMusicPlayer::SdlMusicPlayer() = default;

SdlMusicPlayer::~SdlMusicPlayer() { closeDevice(); }

const SdlMusicPlayer::Track* SdlMusicPlayer::track(const std::string& fullPath)
{
    auto found = m_tracks.find(fullPath);
    if (found != m_tracks.end())
        return found->second.get();
    std::string error = "cannot be read";
    std::unique_ptr<Track> decoded;
    if (auto bytes = FileUtils::getInstance().getStringFromFile(fullPath))
        decoded = load(std::move(*bytes), error);
    if (!decoded)
        logf("cannot load music %s: %s", fullPath.c_str(), error.c_str());
    const Track* result = decoded.get();
    m_tracks[fullPath] = std::move(decoded);
    return result;
}

bool SdlMusicPlayer::preload(const std::string& fullPath) { return track(fullPath) != nullptr; }

bool SdlMusicPlayer::play(const std::string& fullPath, bool loop)
{
    stop();
    const Track* wanted = track(fullPath);
    if (!wanted)
        return false;
    m_track = wanted;
    m_loop = loop;
    m_frame = 0;
    m_paused = false;
    m_finished = false;
    if (!openDevice()) {
        m_track = nullptr;
        return false;
    }
    return true;
}

void SdlMusicPlayer::stop()
{
    closeDevice();
    m_track = nullptr;
    m_paused = false;
    m_finished = false;
    m_frame = 0;
}

void SdlMusicPlayer::pause()
{
    if (!m_track || m_paused)
        return;
    closeDevice();
    m_paused = true;
}

bool SdlMusicPlayer::resume()
{
    if (!m_track || !m_paused)
        return false;
    if (!m_finished && !openDevice())
        return false;
    m_paused = false;
    return true;
}

void SdlMusicPlayer::setSilent(bool silent)
{
    if (silent == m_silent)
        return;
    const bool running = isDeviceOpen();
    closeDevice();
    m_silent = silent;
    if (running)
        openDevice();
}

size_t SdlMusicPlayer::silentFrame() const
{
    const uint64_t elapsed = SDL_GetTicks64() - m_silentSince;
    const size_t frames = m_track->frames;
    size_t frame = m_frame + size_t(elapsed * uint64_t(m_track->rate) / 1000);
    if (frame >= frames)
        frame = m_loop ? frame % frames : frames;
    return frame;
}

bool SdlMusicPlayer::isPlaying() const
{
    if (!m_track || m_paused || !isDeviceOpen())
        return false;
    if (m_silentSince)
        return m_loop || silentFrame() < m_track->frames;
    SDL_LockAudioDevice(m_device);
    const bool finished = m_finished;
    SDL_UnlockAudioDevice(m_device);
    return !finished;
}

double SdlMusicPlayer::position() const
{
    if (!m_track)
        return 0;
    if (m_silentSince)
        return double(silentFrame()) / double(m_track->rate);
    if (m_device)
        SDL_LockAudioDevice(m_device);
    const size_t frame = m_frame;
    if (m_device)
        SDL_UnlockAudioDevice(m_device);
    return double(frame) / double(m_track->rate);
}

void SdlMusicPlayer::setVolume(float volume)
{
    const int scaled = int(std::clamp(volume, 0.0f, 1.0f) * 256.0f + 0.5f);
    if (m_device)
        SDL_LockAudioDevice(m_device);
    m_volume = scaled;
    if (m_device)
        SDL_UnlockAudioDevice(m_device);
}

bool SdlMusicPlayer::openDevice()
{
    if (isDeviceOpen())
        return true;
    if (m_silent) {
        m_silentSince = std::max<uint64_t>(SDL_GetTicks64(), 1);
        return true;
    }
    SDL_AudioSpec want{};
    want.freq = m_track->rate;
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(m_track->channels);
    want.samples = kBlockSamples;
    want.callback = fill;
    want.userdata = this;
    if (!m_track->encoded.empty()) {
        m_stream = Stream::open(*m_track, m_frame);
        if (!m_stream) {
            logf("music: cannot decode from %.1f s on", double(m_frame) / double(m_track->rate));
            return false;
        }
    }
    SDL_AudioSpec have{};
    // SDL converts if the device wants another layout; the block size is what keeps wakeups rare.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m_device) {
        m_stream.reset();
        logf("music plays unheard: cannot open the music device: %s", SDL_GetError());
        m_silent = true;
        return openDevice();
    }
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlMusicPlayer::closeDevice()
{
    if (m_silentSince) {
        m_frame = silentFrame();
        m_finished = !m_loop && m_frame >= m_track->frames;
        m_silentSince = 0;
    }
    if (!m_device)
        return;
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_stream.reset();
}

void SdlMusicPlayer::fill(void* self, uint8_t* stream, int length)
{
    static_cast<SdlMusicPlayer*>(self)->render(reinterpret_cast<int16_t*>(stream), size_t(length) / 2);
}

void SdlMusicPlayer::render(int16_t* out, size_t wanted)
{
    std::fill(out, out + wanted, int16_t(0));
    const Track* track = m_track;
    if (!track || m_finished)
        return;
    const size_t channels = size_t(track->channels);
    size_t written = 0;
    while (written < wanted && !m_finished) {
        if (m_frame >= track->frames) {
            if (!m_loop || (m_stream && !m_stream->rewind())) {
                m_finished = true;
                break;
            }
            m_frame = 0;
        }
        size_t take = std::min(wanted - written, (track->frames - m_frame) * channels);
        if (!track->encoded.empty()) {
            if (!m_stream)
                m_stream = Stream::open(*track, m_frame);
            const long got = m_stream ? m_stream->read(out + written, take) : -1;
            if (got < 0) { // damaged past its first samples: the track ends here
                m_finished = true;
                break;
            }
            if (got == 0) { // the header promised more than there is
                m_frame = track->frames;
                continue;
            }
            take = std::min(size_t(got), take);
        } else {
            std::memcpy(out + written, track->samples.data() + m_frame * channels, take * 2);
        }
        if (m_volume < 256)
            for (size_t i = written; i < written + take; ++i)
                out[i] = int16_t(int(out[i]) * m_volume / 256);
        written += take;
        m_frame += take / channels;
    }
}

} // namespace engine
