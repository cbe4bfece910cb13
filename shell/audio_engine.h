#pragma once
// The client's sound engine: six voices over one output device.
#include <cstdint>

namespace halcyra {

struct AudioEngine {
    bool outputOpen = false;  // the device is open (the mastering voice exists)
    float masterVolume = 1.0f;
    bool thrusterVoice = false;  // the thruster loop's voice exists
    bool thrusterPlaying = false;
    bool loopingSound = false;
};

// Applies the sound setting: full volume when on, silence when off; turning sound off also stops
// the thruster loop.
void applySoundSetting(AudioEngine* audio, bool soundOn);

}  // namespace halcyra
