#include "shell/audio_engine.h"

namespace halcyra {

void applySoundSetting(AudioEngine* audio, bool soundOn) {
    if (!audio->outputOpen) return;
    audio->masterVolume = soundOn ? 1.0f : 0.0f;
    if (!soundOn && audio->thrusterVoice) {
        audio->thrusterPlaying = false;
        audio->loopingSound = false;
    }
}

}  // namespace halcyra
