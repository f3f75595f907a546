/*
 * Decodes Ogg Vorbis and WAV effects whole into one 16-bit layout and mixes the playing ones in
 * SDL's audio callback. sound() decodes a file once and keeps the result, play() points a free
 * voice at it, and render() advances the voices until their samples run out. The voices are shared
 * with the audio thread, so code outside the callback touches them between lock() and unlock(). A
 * voice holds a bare pointer, so a Sound must outlive its playback.
 */
#include "engine/sdl/SdlEffectsMixer.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/sdl/VorbisStream.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;

// Samples as they came, before conversion to the mixer's layout.
struct Decoded {
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 0;
    int rate = 0;
    std::vector<uint8_t> bytes;
};

bool decodeVorbis(const std::string& file, Decoded& into, std::string& error)
{
    auto stream = VorbisStream::open(file);
    if (!stream) {
        error = "not an Ogg Vorbis stream";
        return false;
    }
    if (stream->channels() < 1 || stream->channels() > 2 || stream->rate() < kMinRate || stream->rate() > kMaxRate ||
        !stream->hasOneLayout()) {
        error = "unsupported channels or rate";
        return false;
    }
    // The header's length is only a claim: the samples are counted as they decode.
    const size_t most = size_t(SdlEffectsMixer::kMaxSeconds) * size_t(stream->rate()) * size_t(stream->channels());
    if (stream->frames() > int64_t(most)) {
        error = "longer than an effect may be";
        return false;
    }
    std::vector<int16_t> samples;
    int16_t block[4096];
    for (;;) {
        const long got = stream->read(block, std::size(block));
        if (got < 0) {
            error = "damaged Ogg Vorbis data";
            return false;
        }
        if (got == 0)
            break;
        // Samples of both channels count: stereo at 44100 Hz may reach 88200 for each allowed
        // second. Testing before the insert keeps the vector within the limit whatever the header
        // claimed.
        if (samples.size() + size_t(got) > most) {
            error = "longer than an effect may be";
            return false;
        }
        samples.insert(samples.end(), block, block + got);
    }
    into.format = AUDIO_S16SYS;
    into.channels = stream->channels();
    into.rate = stream->rate();
    into.bytes.resize(samples.size() * sizeof(int16_t));
    std::memcpy(into.bytes.data(), samples.data(), into.bytes.size());
    return true;
}

bool decodeWav(const std::string& file, Decoded& into, std::string& error)
{
    // The stream reads straight from the string without a copy, and the 1 passed to SDL_LoadWAV_RW
    // makes SDL close it, also on failure.
    SDL_RWops* source = SDL_RWFromConstMem(file.data(), int(file.size()));
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!source || !SDL_LoadWAV_RW(source, 1, &spec, &data, &length)) {
        error = SDL_GetError();
        return false;
    }
    // Bytes per frame over all channels: 16-bit stereo gives 4, so 176400 bytes at 44100 Hz are
    // 44100 frames, one second. Testing for zero first guards the division below.
    const size_t frameBytes = size_t(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (spec.freq < kMinRate || spec.freq > kMaxRate || frameBytes == 0)
        error = "unsupported channels or rate";
    else if (length / frameBytes > size_t(SdlEffectsMixer::kMaxSeconds) * size_t(spec.freq))
        error = "longer than an effect may be";
    else
        into = Decoded{spec.format, spec.channels, spec.freq, std::vector<uint8_t>(data, data + length)};
    SDL_FreeWAV(data);
    // Success is read from the error text, so it has to be empty on entry; decode() clears it.
    return error.empty();
}

} // namespace

std::unique_ptr<SdlEffectsMixer::Sound> SdlEffectsMixer::decode(const std::string& bytes, std::string& error)
{
    error.clear();
    if (bytes.size() > kMaxFileBytes) {
        error = "larger than an effect may be";
        return nullptr;
    }
    Decoded decoded;
    bool ok = false;
    // The leading bytes pick the decoder, so the file's name or extension plays no part.
    if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0)
        ok = decodeVorbis(bytes, decoded, error);
    else if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
        ok = decodeWav(bytes, decoded, error);
    else
        error = "neither Ogg Vorbis nor WAV";
    if (!ok)
        return nullptr;
    // Converted whole at once: SDL's streaming converter drops its last block of a short sound.
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, decoded.format, Uint8(decoded.channels), decoded.rate, AUDIO_S16SYS,
                          Uint8(kChannels), kRate) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const size_t length = decoded.bytes.size();
    // SDL converts in place, and the data may grow on the way by up to len_mult, so the buffer
    // gets that room before its address is taken.
    decoded.bytes.resize(length * size_t(std::max(convert.len_mult, 1)));
    convert.buf = decoded.bytes.data();
    convert.len = int(length);
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // len_cvt is set by the conversion itself; when none was needed the original length stands.
    const size_t converted = convert.needed ? size_t(convert.len_cvt) : length;
    auto sound = std::make_unique<Sound>();
    // Rounds down to whole frames so the channels stay in step: with two channels, 10 bytes are 5
    // samples and 4 are kept.
    sound->samples.resize(converted / sizeof(int16_t) / kChannels * kChannels);
    std::memcpy(sound->samples.data(), decoded.bytes.data(), sound->samples.size() * sizeof(int16_t));
    if (sound->samples.empty()) {
        error = "no samples";
        return nullptr;
    }
    return sound;
}

SdlEffectsMixer::SdlEffectsMixer() = default;

SdlEffectsMixer::~SdlEffectsMixer() { closeDevice(); }

bool SdlEffectsMixer::openDevice()
{
    if (m_device)
        return true;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kBlockFrames;
    want.callback = fill;
    want.userdata = this;
    // No changes allowed: SDL converts for the device, so the decoded sounds stay in one layout.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!m_device)
        return false;
    // SDL opens a device paused; the callback starts running here.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlEffectsMixer::closeDevice()
{
    if (m_device) {
        SDL_CloseAudioDevice(m_device);
        // Closing waits for a running callback to end. The id is zeroed before stopAll(), whose
        // lock() would otherwise use a closed device.
        m_device = 0;
    }
    stopAll();
}

void SdlEffectsMixer::lock() const
{
    // SDL holds this lock while the callback runs, so the voices cannot change under the caller.
    // With no device there is no callback to keep out.
    if (m_device)
        SDL_LockAudioDevice(m_device);
}

void SdlEffectsMixer::unlock() const
{
    if (m_device)
        SDL_UnlockAudioDevice(m_device);
}

const SdlEffectsMixer::Sound* SdlEffectsMixer::sound(const std::string& fullPath)
{
    auto found = m_sounds.find(fullPath);
    if (found != m_sounds.end())
        return found->second.get();
    // Stays as the message only when the file gives no bytes, since decode() clears it and sets
    // its own.
    std::string error = "cannot be read";
    std::unique_ptr<Sound> decoded;
    if (auto bytes = FileUtils::getInstance().getStringFromFile(fullPath))
        decoded = decode(*bytes, error);
    if (!decoded)
        logf("cannot load sound %s: %s", fullPath.c_str(), error.c_str());
    const Sound* result = decoded.get();
    // A failure is kept as null, so it is logged once and not decoded again. The map holds
    // pointers, so a Sound keeps its address as other entries are added.
    m_sounds[fullPath] = std::move(decoded);
    return result;
}

// One sound may fill several voices, each with its own position, so it can overlap itself. False
// means every voice was busy and nothing changed.
bool SdlEffectsMixer::play(const Sound& sound)
{
    lock();
    auto free = std::find_if(std::begin(m_voices), std::end(m_voices), [](const Voice& v) { return !v.sound; });
    if (free != std::end(m_voices))
        *free = Voice{&sound, 0};
    unlock();
    return free != std::end(m_voices);
}

void SdlEffectsMixer::stopAll()
{
    lock();
    for (Voice& voice : m_voices)
        voice = Voice{};
    unlock();
}

size_t SdlEffectsMixer::playing() const
{
    lock();
    const auto count =
        size_t(std::count_if(std::begin(m_voices), std::end(m_voices), [](const Voice& v) { return v.sound; }));
    unlock();
    return count;
}

void SdlEffectsMixer::fill(void* self, uint8_t* stream, int length)
{
    // SDL gives the length in bytes, two to a sample: 4096 bytes are 2048 samples.
    static_cast<SdlEffectsMixer*>(self)->render(reinterpret_cast<int16_t*>(stream), size_t(length) / sizeof(int16_t));
}

void SdlEffectsMixer::render(int16_t* out, size_t samples)
{
    // Summed in 32 bits because voices together can pass the 16-bit range: 30000 and 10000 make
    // 40000, which is clamped to 32767 on output. Longer requests are mixed in passes of up to 512
    // samples.
    int32_t sum[512];
    bool heard = false;
    for (size_t done = 0; done < samples;) {
        const size_t count = std::min(std::size(sum), samples - done);
        std::fill(sum, sum + count, 0);
        for (Voice& voice : m_voices) {
            if (!voice.sound)
                continue;
            heard = true;
            const std::vector<int16_t>& from = voice.sound->samples;
            // A 700-sample sound gives 512 samples in the first full pass and 188 in the next,
            // then frees its voice; the rest of that pass keeps its zeros.
            const size_t take = std::min(count, from.size() - voice.at);
            for (size_t i = 0; i < take; ++i)
                sum[i] += from[voice.at + i];
            voice.at += take;
            if (voice.at >= from.size())
                voice = Voice{};
        }
        // Runs with no voice playing too, since SDL expects the callback to fill the whole buffer;
        // the zeros are silence.
        for (size_t i = 0; i < count; ++i)
            out[done + i] = int16_t(std::clamp(sum[i], int32_t(INT16_MIN), int32_t(INT16_MAX)));
        done += count;
    }
    // Counts once per callback in which a voice played, however many voices or passes it took.
    if (heard)
        m_blocksHeard.fetch_add(1, std::memory_order_release);
}

} // namespace engine
