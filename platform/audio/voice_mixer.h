#pragma once
// The mixing step of the sound output, kept free of the audio library so that it can be run on a
// plain buffer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace halcyra::platform {

// Every voice is converted once, when it is created, to the output's layout: interleaved stereo
// 32-bit float at the output's sample rate. Mixing then only scales and adds.
inline constexpr int kMixChannels = 2;

// A loop count of this value repeats the voice until it is stopped.
inline constexpr uint32_t kLoopInfinite = 255;

struct MixVoice {
    std::vector<float> frames;  // interleaved stereo samples
    size_t position = 0;        // next frame to play
    uint32_t loopsLeft = 0;     // further passes after the current one (kLoopInfinite: endless)
    float volume = 1.0f;
    bool playing = false;
};

// Fills `out` (interleaved stereo) with the sum of the playing voices, each scaled by its own
// volume, the whole scaled by `masterVolume` and clamped to -1..1. Advances the voices; a voice
// that runs out of frames either starts a further pass or stops. Null entries are skipped.
void mixVoices(std::span<MixVoice* const> voices, float masterVolume, std::span<float> out);

}  // namespace halcyra::platform
