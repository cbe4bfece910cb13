#pragma once
// A client's six sounds on SDL's dummy audio driver, written as short tones into a folder of the
// test's own, so that a test can ask which sound a step started. The device's own mixing stays
// paused: a started sound keeps playing until the test ends.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/audio/audio_output.h"
#include "shell/audio_engine.h"
#include "tests/audio/wav_fixture.h"

namespace halcyra::testing {

class TestSounds {
public:
    explicit TestSounds(AudioEngine* audio) : audio_(audio) {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        folder_ = std::filesystem::temp_directory_path() /
                  ("halcyra-sounds-" + std::to_string(::getpid()) + "-" +
                   std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        for (const char* file : kSoundFiles)
            writeFile(folder_ / file, wavFile({1, 1, 48000, 2, 16}, {{"data", pcm16(50, 1000)}}));
        ready_ = audio_->initAudio(folder_);
        if (audio_->masteringVoice != nullptr)
            platform::pauseAudioOutput(audio_->masteringVoice, true);
    }
    ~TestSounds() { std::filesystem::remove_all(folder_); }
    TestSounds(const TestSounds&) = delete;
    TestSounds& operator=(const TestSounds&) = delete;

    bool ready() const { return ready_; }
    bool playing(SoundSlotIndex slot) const {
        return platform::voiceState(audio_->sounds[slot].voice).playing;
    }

private:
    AudioEngine* audio_;
    std::filesystem::path folder_;
    bool ready_ = false;
};

}  // namespace halcyra::testing
