#pragma once
// The client's sounds: a looping thruster hum while the own ship thrusts, and one-shot sounds for
// laser fire, explosions, resource and upgrade pickups and black-hole static. Each sound is
// decoded once at start-up into its own voice; playing allocates nothing, and a sound restarted
// while it still plays is cut and begins again rather than overlapping.
//
// Sound never stops the client: when there is no audio device, or a file is missing or damaged,
// the sounds concerned stay silent and every play call simply does nothing.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/audio/audio_output.h"

namespace halcyra {

struct GameClient;

enum SoundSlotIndex : int {
    SoundThruster = 0,
    SoundLaser = 1,
    SoundExplosion = 2,
    SoundResourcePickup = 3,
    SoundUpgradePickup = 4,
    SoundBlackHoleStatic = 5,
};
inline constexpr int kSoundSlotCount = 6;

// File of each slot, inside the "audio" folder of the assets.
inline constexpr std::array<const char*, kSoundSlotCount> kSoundFiles = {
    "thruster.wav",        "laser.wav",          "explosion.wav",
    "resource_pickup.wav", "upgrade_pickup.wav", "black_hole_static.wav",
};
static_assert(kSoundFiles.size() == kSoundSlotCount);

inline constexpr float kThrusterVolume = 0.85f;
inline constexpr float kBlackHoleVolume = 0.72f;

// The format fields of a WAV file, taken from their fixed offsets.
struct WavFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t avgBytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;  // always 0: extended formats are not read
};

enum class WavFault : uint8_t {
    None,
    TooShort,           // fewer than 44 bytes
    ChunkPastEnd,       // a chunk before the samples declares more bytes than the file holds
    NoSampleChunk,      // no "data" chunk with at least one byte after its header
    ZeroFormatField,    // channels, sample rate or block align is 0
    NoWholeFrame,       // the samples hold less than one frame
    UnsupportedFormat,  // a sample layout no voice can play
};

struct WavImage {
    WavFault fault = WavFault::None;
    WavFormat format;
    std::span<const uint8_t> samples;  // inside the file's bytes; whole frames only
};

// Reads a whole WAV file held in memory: the format fields at offsets 20-35, then the chunks
// from offset 36 up to the first "data" chunk that has bytes after its header. The samples are
// the bytes that chunk declares, or those present when the file ends first, cut to whole frames.
WavImage readWavImage(std::span<const uint8_t> file);

struct SoundSlot {
    std::vector<uint8_t> samples;  // the file's sample bytes as read
    WavFormat format;
    platform::AudioVoice* voice = nullptr;  // null until created
};

struct AudioEngine {
    AudioEngine() = default;
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    platform::AudioSystem* engine = nullptr;          // null until started
    platform::AudioOutput* masteringVoice = nullptr;  // null until started
    uint8_t loopingSound = 0;                         // the thruster loop is playing
    std::array<SoundSlot, kSoundSlotCount> sounds;

    // Starts the output and loads the six sounds from `folder`; true when all are ready. On a
    // failure whatever was made so far stays, and the sounds not loaded stay silent.
    bool initAudio(const std::filesystem::path& folder);

    void playLaser();
    void playExplosion();
    void playResourcePickup();
    void playUpgradePickup();
    void playBlackHoleStatic();
    // Restarts the slot's sound from its beginning, once or looping until stopped.
    void play(SoundSlot& slot, bool loop);
    // Called every frame with whether the own ship thrusts: starts the loop once when thrust
    // begins, stops it when thrust ends.
    void setThrusterLoop(bool on);
};

// Reads the file into the slot and makes its voice on `output`; true when the voice is ready.
bool loadWavSound(platform::AudioOutput* output, const std::filesystem::path& file,
                  SoundSlot* slot);

// Ends the own ship's thrust and silences the thruster loop (docking, logout, disconnect, focus
// loss and other interruptions).
void stopThrust(GameClient* client);

// Applies the sound setting: master volume 1 when on, 0 when off; turning it off also stops the
// thruster loop.
void applySoundSetting(AudioEngine* audio, bool soundOn);

// Destroys the voices, then the output, then the audio subsystem (client shutdown).
void releaseAudioVoices(AudioEngine* audio);

// Frees the sample buffers, last slot first, and releases whatever shutdown left held.
void destroyAudioEngine(AudioEngine* audio);

}  // namespace halcyra
