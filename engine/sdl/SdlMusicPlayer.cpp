/*
 * Plays one background track at a time from a cache of loaded files, either through an SDL device
 * callback or by the clock alone. Loading turns a file's bytes into a track that holds compressed
 * Vorbis data or 16-bit samples; starting or resuming it opens the device, whose audio thread then
 * pulls blocks and advances m_frame. In silent mode m_frame stands still and the place is worked
 * out from elapsed time until closing folds it back in. State shared with the callback is changed
 * either while the device is closed or under SDL's device lock.
 */
#include "engine/sdl/SdlMusicPlayer.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/sdl/VorbisStream.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace engine {

namespace {

// Only the header is read: the samples are decoded as the track plays.
std::unique_ptr<SdlMusicPlayer::Track> loadVorbis(std::string bytes, std::string& error)
{
    auto track = std::make_unique<SdlMusicPlayer::Track>();
    track->encoded = std::move(bytes);
    // Opened over the track's own string, since bytes has just been moved from. This decoder only
    // checks the file and is dropped on return; playback opens another through openAt.
    auto stream = VorbisStream::open(track->encoded);
    if (!stream) {
        error = "not an Ogg Vorbis stream";
        return nullptr;
    }
    const int64_t frames = stream->frames();
    if (stream->channels() < 1 || stream->channels() > 2 || stream->rate() < 8000 || stream->rate() > 192000) {
        error = "unsupported channels or rate";
        return nullptr;
    }
    if (frames <= 0) {
        error = "no samples";
        return nullptr;
    }
    // A later section may change the stream's layout; the game's tracks have one.
    if (!stream->hasOneLayout()) {
        error = "the stream changes its layout";
        return nullptr;
    }
    // Its first samples decode: the rest is found out as it plays.
    int16_t first[2048];
    if (stream->read(first, std::size(first)) <= 0) {
        error = "damaged Ogg Vorbis data";
        return nullptr;
    }
    track->rate = stream->rate();
    track->channels = stream->channels();
    track->frames = size_t(frames);
    return track;
}

std::unique_ptr<SdlMusicPlayer::Track> loadWav(const std::string& bytes, std::string& error)
{
    // The cast to int cannot overflow, because load has already refused files above kMaxFileBytes.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the source itself, on failure too, so no path here frees it.
    if (!source || !SDL_LoadWAV_RW(source, 1, &spec, &data, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    auto track = std::make_unique<SdlMusicPlayer::Track>();
    track->rate = spec.freq;
    // Mono stays mono, and a file with more than two channels is mixed down to stereo by the
    // conversion.
    track->channels = std::clamp(int(spec.channels), 1, 2);
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, Uint8(track->channels),
                          spec.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate form: 1000 bytes of
    // 8-bit mono with a len_mult of 2 need 2000. The limit applies to this working size and is
    // checked before anything is allocated.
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
    // SDL_ConvertAudio fills in len_cvt, so when no conversion was needed the original length
    // counts instead.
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

namespace {

// A decoder over a track's bytes, at a frame of it.
std::unique_ptr<VorbisStream> openAt(const SdlMusicPlayer::Track& track, size_t frame)
{
    // A new decoder already stands at the first frame, so only a later frame needs a seek. A
    // failed seek gives null rather than music from the wrong place.
    auto stream = VorbisStream::open(track.encoded);
    if (stream && frame > 0 && !stream->seek(frame))
        return nullptr;
    return stream;
}

} // namespace

std::unique_ptr<SdlMusicPlayer::Track> SdlMusicPlayer::load(std::string bytes, std::string& error)
{
    if (bytes.size() > kMaxFileBytes) {
        error = "larger than a background track may be";
        return nullptr;
    }
    if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0)
        return loadVorbis(std::move(bytes), error);
    // The length test comes first because compare throws when its start lies past the end of the
    // string.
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
    // Taken before the move empties decoded. The pointer stays good because the cache owns the
    // track and drops no entry while the player lives. A failure is stored as null too, so it is
    // neither retried nor logged again.
    const Track* result = decoded.get();
    m_tracks[fullPath] = std::move(decoded);
    return result;
}

bool SdlMusicPlayer::preload(const std::string& fullPath) { return track(fullPath) != nullptr; }

bool SdlMusicPlayer::play(const std::string& fullPath, bool loop)
{
    // The old track stops even if the new one then fails to load.
    stop();
    const Track* wanted = track(fullPath);
    if (!wanted)
        return false;
    // All of this is set before openDevice, since the callback may read it as soon as the device
    // starts.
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
    // Must precede clearing m_track: the callback and silentFrame both use it until the device is
    // closed.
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
    // A track that finished before the pause needs no device; it is merely no longer paused.
    if (!m_finished && !openDevice())
        return false;
    m_paused = false;
    return true;
}

void SdlMusicPlayer::setSilent(bool silent)
{
    if (silent == m_silent)
        return;
    // Closing stores the current place in m_frame, so a running track carries on from there in the
    // other mode.
    const bool running = isDeviceOpen();
    closeDevice();
    m_silent = silent;
    if (running)
        openDevice();
}

// Needs a current track and a silent start time. With m_frame 44100 at 44100 Hz, 500 ms adds 22050
// and gives 66150; in a track of 60000 frames that wraps to 6150 when looping and otherwise stops
// at 60000.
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
    // No callback runs in silent mode to set m_finished, so the end is judged by the clock.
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
    // Counts frames handed to the device, so it can run ahead of what is heard by what the device
    // still buffers.
    const size_t frame = m_frame;
    if (m_device)
        SDL_UnlockAudioDevice(m_device);
    return double(frame) / double(m_track->rate);
}

void SdlMusicPlayer::setVolume(float volume)
{
    // Rounded to 256ths: 0.5 becomes 128, and 1 becomes 256, at which render skips the scaling.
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
        // At least 1, because 0 means not running silently.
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
        m_stream = openAt(*m_track, m_frame);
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
        // The second call takes the silent branch and succeeds, so the track goes on by the clock.
        // Later tracks stay silent too, until setSilent(false).
        m_silent = true;
        return openDevice();
    }
    // SDL opens a device paused; this starts the callbacks.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlMusicPlayer::closeDevice()
{
    if (m_silentSince) {
        // Must run before m_silentSince is cleared, as silentFrame measures from it.
        m_frame = silentFrame();
        m_finished = !m_loop && m_frame >= m_track->frames;
        m_silentSince = 0;
    }
    if (!m_device)
        return;
    // Returns only once the callback is no longer running, so the decoder can be dropped after it
    // but not before.
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_stream.reset();
}

void SdlMusicPlayer::fill(void* self, uint8_t* stream, int length)
{
    // SDL gives the length in bytes: a stereo block of 4096 frames is 16384 bytes, or 8192
    // samples.
    static_cast<SdlMusicPlayer*>(self)->render(reinterpret_cast<int16_t*>(stream), size_t(length) / 2);
}

void SdlMusicPlayer::render(int16_t* out, size_t wanted)
{
    // Silence first, so that every early exit below leaves the rest of the block quiet.
    std::fill(out, out + wanted, int16_t(0));
    const Track* track = m_track;
    if (!track || m_finished)
        return;
    const size_t channels = size_t(track->channels);
    size_t written = 0;
    while (written < wanted && !m_finished) {
        if (m_frame >= track->frames) {
            // A WAV track has no decoder and loops by resetting m_frame alone; a Vorbis decoder
            // must be rewound as well, and if that fails the track ends.
            if (!m_loop || (m_stream && !m_stream->seek(0))) {
                m_finished = true;
                break;
            }
            m_frame = 0;
        }
        // Counted in samples, not frames, and never past the track's end. With 100 stereo frames
        // left and 8192 samples wanted, this pass takes 200 and a looping track fills the other
        // 7992 from its start.
        size_t take = std::min(wanted - written, (track->frames - m_frame) * channels);
        if (!track->encoded.empty()) {
            if (!m_stream)
                m_stream = openAt(*track, m_frame);
            const long got = m_stream ? m_stream->read(out + written, take) : -1;
            if (got < 0) { // damaged past its first samples: the track ends here
                m_finished = true;
                break;
            }
            if (got == 0) { // the header promised more than there is
                m_frame = track->frames;
                continue;
            }
            // The decoder may return less than asked; the loop comes back for the rest.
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
