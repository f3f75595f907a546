#pragma once
// Sound effects mixed on an SDL audio device of their own, with short blocks so an effect starts at once. Each
// file is decoded whole once (Ogg Vorbis or WAV) to the mixer's own layout, 44.1 kHz stereo; SDL converts that
// for the device, so decoded sounds do not depend on it and are kept when it closes. Up to kVoices effects
// sound together, summed and clipped; with every voice busy a new effect is skipped.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SdlEffectsMixer {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    // Frames per device block: about 23 ms.
    static constexpr int kBlockFrames = 1024;
    static constexpr size_t kVoices = 16;
    // An effect is a short sound: a longer one, or a larger file, is refused rather than held in memory.
    static constexpr int kMaxSeconds = 10;
    static constexpr size_t kMaxFileBytes = 2u << 20;

    struct Sound {
        std::vector<int16_t> samples; // interleaved, at kRate and kChannels
    };
    // Decodes Ogg Vorbis or WAV bytes whole to the mixer's layout; null when they are neither, damaged or longer
    // than kMaxSeconds.
    static std::unique_ptr<Sound> decode(const std::string& bytes, std::string& error);

    SdlEffectsMixer();
    ~SdlEffectsMixer();
    SdlEffectsMixer(const SdlEffectsMixer&) = delete;
    SdlEffectsMixer& operator=(const SdlEffectsMixer&) = delete;

    // Opens the device on SDL's current audio driver (started by the caller); false, SDL's error left for the
    // caller, when it will not open.
    bool openDevice();
    // Stops every effect.
    void closeDevice();
    bool isDeviceOpen() const { return m_device != 0; }

    // The file's sound, decoded on first use; null (logged once) when it cannot be read or decoded.
    const Sound* sound(const std::string& fullPath);
    // Starts a sound on a free voice; false when every voice is busy.
    bool play(const Sound& sound);
    void stopAll();
    // Voices still sounding.
    size_t playing() const;
    // Blocks rendered with some effect in them, since the mixer was made: how a caller sees an effect reach the
    // device.
    uint64_t blocksHeard() const { return m_blocksHeard.load(std::memory_order_acquire); }

    // The next interleaved samples of every voice summed and clipped, silence where none sounds: what the device
    // callback calls.
    void render(int16_t* out, size_t samples);

private:
    struct Voice {
        const Sound* sound = nullptr;
        size_t at = 0; // next sample
    };
    void lock() const;
    void unlock() const;
    static void fill(void* self, uint8_t* stream, int length);

    std::map<std::string, std::unique_ptr<Sound>> m_sounds; // null: could not be decoded
    Voice m_voices[kVoices];
    uint32_t m_device = 0;
    std::atomic<uint64_t> m_blocksHeard{0};
};

} // namespace engine
