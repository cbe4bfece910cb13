#pragma once
// Sound output: the audio subsystem, one output device that mixes a small set of voices, and the
// voices themselves. Each voice plays one fully decoded sound from its start, once or looping,
// at its own volume; the device applies a master volume over all of them.
//
// Every call comes from the main thread; the mixing runs on the audio library's thread, so every
// call that changes a voice or the master volume takes the device's lock for that moment only.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/voice_mixer.h"

namespace halcyra::platform {

struct AudioSystem;  // the started audio subsystem
struct AudioOutput;  // an open output device with its mixer
struct AudioVoice;   // one voice of an output

// The layout of a voice's samples, as a WAV format chunk states it.
struct VoiceFormat {
    uint16_t formatTag = 0;  // 1 integer PCM, 3 IEEE float
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

inline constexpr uint16_t kFormatPcm = 1;
inline constexpr uint16_t kFormatIeeeFloat = 3;
inline constexpr uint16_t kMaxVoiceChannels = 8;
inline constexpr uint32_t kMinVoiceRate = 1000;
inline constexpr uint32_t kMaxVoiceRate = 200000;
inline constexpr int kMaxVoices = 16;

// Whether a voice can be made from samples of this layout: integer PCM of 8, 16, 24 or 32 bits or
// 32-bit float, 1 to 8 channels, 1000 to 200000 samples per second, and a block align that is
// exactly one frame.
bool voiceFormatSupported(const VoiceFormat& format);

// Starts the audio subsystem; null with the reason in `error` when there is none.
AudioSystem* startAudioSystem(std::string* error);
void releaseAudioSystem(AudioSystem* system);

// Opens the default output device (stereo, the device's own rate) and starts it mixing; null with
// the reason in `error` when no device can be opened.
AudioOutput* openAudioOutput(AudioSystem* system, std::string* error);
// Stops the device. Every voice of the output must have been destroyed first.
void closeAudioOutput(AudioOutput* output);
void setOutputVolume(AudioOutput* output, float volume);
float outputVolume(const AudioOutput* output);
int outputSampleRate(const AudioOutput* output);

// Pauses or resumes the device's own mixing. While paused, `renderOutput` can pull the mix
// directly, which makes the output's result observable sample by sample.
void pauseAudioOutput(AudioOutput* output, bool paused);
void renderOutput(AudioOutput* output, std::span<float> stereoOut);

// Converts the samples to the output's layout and adds a stopped voice of volume 1. Null when
// the format is not supported, the samples are not whole frames, or the output has no free voice.
AudioVoice* createVoice(AudioOutput* output, const VoiceFormat& format,
                        std::span<const uint8_t> samples, std::string* error);
void destroyVoice(AudioVoice* voice);

// Plays the voice from its first frame, cutting what it was playing; after the first pass it
// plays `loopCount` further passes (kLoopInfinite: until stopped).
void restartVoice(AudioVoice* voice, uint32_t loopCount);
// Stops the voice where it is.
void stopVoice(AudioVoice* voice);
void setVoiceVolume(AudioVoice* voice, float volume);

struct VoiceState {
    bool playing = false;
    size_t position = 0;  // in output frames
    size_t frames = 0;    // length in output frames
    uint32_t loopsLeft = 0;
    float volume = 0.0f;
};
VoiceState voiceState(const AudioVoice* voice);

}  // namespace halcyra::platform
