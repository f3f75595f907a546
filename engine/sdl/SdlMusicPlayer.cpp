/*
 * Decodes a whole Ogg Vorbis or WAV file into 16-bit samples and plays them through an SDL device,
 * or merely keeps time when silent. play() fetches the track and opens the device; SDL then calls
 * fill() on its audio thread, which copies samples and advances m_frame. In silent mode
 * silentFrame() derives the position from the clock instead, and closeDevice() writes it back to
 * m_frame. The audio thread shares m_frame, m_finished and m_volume, so other code touches them
 * under the device lock or with the device closed.
 */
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

// Follows fread: whole items only, and the count of items is returned. With 10 bytes left, size 4
// and count 5, it copies 8 bytes and returns 2. Size 0 is handled apart to avoid dividing by it.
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
    // The position just past the last byte is allowed, as seeking to the end is how the stream's
    // length is found. A refused seek leaves the offset as it was.
    if (at < 0 || at > length)
        return -1;
    reader->offset = size_t(at);
    return 0;
}

long tellMemory(void* source) { return long(static_cast<MemoryReader*>(source)->offset); }

std::unique_ptr<SdlMusicPlayer::Track> decodeVorbis(const std::string& bytes, std::string& error)
{
    MemoryReader reader{&bytes};
    OggVorbis_File file;
    // The null entry is the close callback: the bytes belong to the caller, so ov_clear has
    // nothing to close.
    ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis stream";
        return nullptr;
    }
    auto track = std::make_unique<SdlMusicPlayer::Track>();
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 8000 || info->rate > 192000) {
        error = "unsupported channels or rate";
        ov_clear(&file);
        return nullptr;
    }
    track->rate = int(info->rate);
    track->channels = info->channels;
    char buffer[16384];
    int section = 0;
    for (;;) {
        // Asks for signed 16-bit samples in the machine's own byte order, so the bytes can be
        // copied straight into the track.
        long got = ov_read(&file, buffer, sizeof buffer, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
        // A hole is a gap in the data, not the end: decoding goes on with whatever follows.
        if (got == OV_HOLE)
            continue;
        if (got < 0) {
            error = "damaged Ogg Vorbis data";
            ov_clear(&file);
            return nullptr;
        }
        if (got == 0)
            break;
        // Tested before growing, in bytes: the samples held so far take two each, and `got` is
        // already a byte count.
        if ((track->samples.size() * 2 + size_t(got)) > SdlMusicPlayer::kMaxDecodedBytes) {
            error = "longer than a background track may be";
            ov_clear(&file);
            return nullptr;
        }
        const size_t at = track->samples.size();
        track->samples.resize(at + size_t(got) / 2);
        std::memcpy(track->samples.data() + at, buffer, size_t(got) / 2 * 2);
        // A later section may change the stream's layout; the game's tracks have one.
        const vorbis_info* now = ov_info(&file, section);
        if (!now || now->channels != track->channels || now->rate != track->rate) {
            error = "the stream changes its layout";
            ov_clear(&file);
            return nullptr;
        }
    }
    ov_clear(&file);
    return track;
}

std::unique_ptr<SdlMusicPlayer::Track> decodeWav(const std::string& bytes, std::string& error)
{
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 hands the source over to SDL, which closes it on failure as well.
    if (!source || !SDL_LoadWAV_RW(source, 1, &spec, &data, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    auto track = std::make_unique<SdlMusicPlayer::Track>();
    track->rate = spec.freq;
    // Mono stays mono, and anything above stereo, such as 6 channels, is mixed down to 2. The rate
    // is kept.
    track->channels = std::clamp(int(spec.channels), 1, 2);
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, Uint8(track->channels),
                          spec.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return nullptr;
    }
    // The conversion runs in place, so the buffer must hold its largest stage: 1000 bytes with a
    // len_mult of 2 need 2000. The limit applies to this working size, not to the final one.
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
    // len_cvt is set only by SDL_ConvertAudio, so without a conversion the original length counts.
    const size_t converted = convert.needed ? size_t(convert.len_cvt) : size_t(length);
    track->samples.resize(converted / 2);
    std::memcpy(track->samples.data(), work.data(), track->samples.size() * 2);
    return track;
}

} // namespace

// Picks the decoder by the leading bytes, not by the file name. A file that decodes to nothing is
// turned into a failure here, for both formats.
std::unique_ptr<SdlMusicPlayer::Track> SdlMusicPlayer::decode(const std::string& bytes, std::string& error)
{
    std::unique_ptr<Track> track;
    if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0)
        track = decodeVorbis(bytes, error);
    else if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
        track = decodeWav(bytes, error);
    else
        error = "neither Ogg Vorbis nor WAV";
    if (track && track->samples.empty()) {
        error = "no samples";
        track.reset();
    }
    return track;
}

SdlMusicPlayer::~SdlMusicPlayer() { closeDevice(); }

// Failures are stored as null, so a bad file is read and logged once. The map holds pointers, so a
// returned track keeps its address as more are added.
const SdlMusicPlayer::Track* SdlMusicPlayer::track(const std::string& fullPath)
{
    auto found = m_tracks.find(fullPath);
    if (found != m_tracks.end())
        return found->second.get();
    std::string error = "cannot be read";
    std::unique_ptr<Track> decoded;
    if (auto bytes = FileUtils::getInstance().getStringFromFile(fullPath))
        decoded = decode(*bytes, error);
    if (!decoded)
        logf("cannot load music %s: %s", fullPath.c_str(), error.c_str());
    const Track* result = decoded.get();
    m_tracks[fullPath] = std::move(decoded);
    return result;
}

bool SdlMusicPlayer::preload(const std::string& fullPath) { return track(fullPath) != nullptr; }

bool SdlMusicPlayer::play(const std::string& fullPath, bool loop)
{
    // Closes the device first, so fill() cannot run while the fields below change. The old music
    // therefore ends even if the new track fails to load.
    stop();
    const Track* wanted = track(fullPath);
    if (!wanted)
        return false;
    m_track = wanted;
    m_loop = loop;
    m_frame = 0;
    m_paused = false;
    m_finished = false;
    // openDevice() reads the rate and channels from m_track, which must be set by now.
    if (!openDevice()) {
        m_track = nullptr;
        return false;
    }
    return true;
}

void SdlMusicPlayer::stop()
{
    // Must come before m_track is cleared: closing in silent mode still works out the position
    // from the track.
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
    // A track that had already ended resumes successfully without opening a device, and
    // isPlaying() stays false.
    if (!m_finished && !openDevice())
        return false;
    m_paused = false;
    return true;
}

void SdlMusicPlayer::setSilent(bool silent)
{
    if (silent == m_silent)
        return;
    // Closing saves the position and reopening continues from it in the new mode. With nothing
    // running, only the flag changes.
    const bool running = isDeviceOpen();
    closeDevice();
    m_silent = silent;
    if (running)
        openDevice();
}

size_t SdlMusicPlayer::silentFrame() const
{
    const uint64_t elapsed = SDL_GetTicks64() - m_silentSince;
    const size_t frames = m_track->samples.size() / size_t(m_track->channels);
    // With m_frame 1000, 500 ms at 44100 Hz gives 1000 + 22050 = 23050. In a track of 20000 frames
    // that wraps to 3050 when looping, and otherwise stops at 20000.
    size_t frame = m_frame + size_t(elapsed * uint64_t(m_track->rate) / 1000);
    if (frame >= frames)
        frame = m_loop ? frame % frames : frames;
    return frame;
}

bool SdlMusicPlayer::isPlaying() const
{
    if (!m_track || m_paused || !isDeviceOpen())
        return false;
    // In silent mode m_finished is updated only on closing, so the end has to be judged from the
    // clock here.
    if (m_silentSince)
        return m_loop || silentFrame() < m_track->samples.size() / size_t(m_track->channels);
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
    // Volume is kept in 256ths: 0.3 becomes 77 and 1.0 becomes 256, which fill() treats as an
    // unchanged copy.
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
        // Zero means that no silent playback is running, so a clock still at 0 is stored as 1.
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
    SDL_AudioSpec have{};
    // SDL converts if the device wants another layout; the block size is what keeps wakeups rare.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m_device) {
        logf("music plays unheard: cannot open the music device: %s", SDL_GetError());
        // With the flag set, the repeated call takes the silent branch above, so it goes only one
        // level deep and succeeds.
        m_silent = true;
        return openDevice();
    }
    // SDL opens a device paused; fill() is not called until this.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlMusicPlayer::closeDevice()
{
    if (m_silentSince) {
        // The position must be taken before m_silentSince is cleared, as silentFrame() counts from
        // it.
        m_frame = silentFrame();
        m_finished = !m_loop && m_frame >= m_track->samples.size() / size_t(m_track->channels);
        m_silentSince = 0;
    }
    if (!m_device)
        return;
    // Waits for a running callback to end, so afterwards the shared fields can be used without the
    // lock.
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
}

void SdlMusicPlayer::fill(void* self, uint8_t* stream, int length)
{
    auto* player = static_cast<SdlMusicPlayer*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t wanted = size_t(length) / 2;
    // Zero is silence for signed samples, so whatever the loop leaves unwritten, such as the rest
    // of the block after the track's end, is quiet.
    std::memset(stream, 0, size_t(length));
    const Track* track = player->m_track;
    if (!track || player->m_finished)
        return;
    const size_t channels = size_t(track->channels);
    const size_t frames = track->samples.size() / channels;
    size_t written = 0;
    // One block may span the loop point. For 4096 stereo samples at frame 99000 of 100000, the
    // first pass copies 2000, then the position wraps to 0 and the second copies 2096, ending at
    // frame 1048.
    while (written < wanted && !player->m_finished) {
        if (player->m_frame >= frames) {
            if (!player->m_loop) {
                player->m_finished = true;
                break;
            }
            player->m_frame = 0;
        }
        const size_t take = std::min(wanted - written, (frames - player->m_frame) * channels);
        const int16_t* from = track->samples.data() + player->m_frame * channels;
        if (player->m_volume >= 256) {
            std::memcpy(out + written, from, take * 2);
        } else {
            for (size_t i = 0; i < take; ++i)
                out[written + i] = int16_t(int(from[i]) * player->m_volume / 256);
        }
        written += take;
        player->m_frame += take / channels;
    }
}

} // namespace engine
