/*
 * Clears the buffer, adds each playing voice to it in runs, and applies the master volume and
 * clamp last, so sums may pass 1 in between. Play state carries over between calls, and the caller
 * keeps other threads off the voices meanwhile.
 */
#include "platform/audio/voice_mixer.h"

#include <algorithm>

namespace halcyra::platform {

void mixVoices(std::span<MixVoice* const> voices, float masterVolume, std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const size_t outFrames = out.size() / kMixChannels;
    for (MixVoice* voice : voices) {
        if (voice == nullptr) continue;
        const size_t voiceFrames = voice->frames.size() / kMixChannels;
        size_t written = 0;
        while (voice->playing && written < outFrames) {
            if (voice->position >= voiceFrames) {
                // An empty voice must stop even when endless, or the loop would spin on runs of 0
                // frames.
                if (voice->loopsLeft == 0 || voiceFrames == 0) {
                    voice->playing = false;
                    break;
                }
                if (voice->loopsLeft != kLoopInfinite) --voice->loopsLeft;
                voice->position = 0;
            }
            // A 100-frame voice at position 90 with one loop left fills 30 frames as 10, then 20
            // after wrapping.
            const size_t run = std::min(outFrames - written, voiceFrames - voice->position);
            const float* from = voice->frames.data() + voice->position * kMixChannels;
            float* to = out.data() + written * kMixChannels;
            for (size_t i = 0; i < run * kMixChannels; ++i)
                to[i] += from[i] * voice->volume;
            voice->position += run;
            written += run;
        }
    }
    for (float& sample : out)
        sample = std::clamp(sample * masterVolume, -1.0f, 1.0f);
}

}  // namespace halcyra::platform
