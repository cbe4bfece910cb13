/*
 * Drives AudioEngine through SDL's dummy driver and compares the samples it mixes with exact
 * expected values. The fixture writes one WAV file per sound slot into a temporary folder, start()
 * loads them and pauses the device, and render() then pulls frames by hand, so playback positions
 * move only when a test asks. Each slot holds its own constant value, so the expected output is
 * slotSample() times the slot's volume. The later tests cover files that fail to load, release and
 * restart, a device that mixes by itself, and engines with no device or never started.
 */
#include "shell/audio_engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "client/game_client.h"
#include "tests/audio/wav_fixture.h"

namespace halcyra {
namespace {

namespace fs = std::filesystem;
using testing::pcm16;
using testing::wavFile;
using testing::writeFile;

// Every slot's sound is one constant 16-bit value, so a mixed sample tells which slot plays.
// The dummy output runs at the requested 48000 Hz, so the fixtures need no resampling.
constexpr uint32_t kRate = 48000;
// The thruster file is twice as long as the effects, so a slot's sample count also shows whether
// the right file was loaded into it.
constexpr int kThrusterFrames = 100;
constexpr int kEffectFrames = 50;

// Slot 0 gives 1000 and slot 5 gives 6000. The + 1 keeps slot 0 from looking like silence, and all
// six together reach only 21000, so a mix of every slot stays below the 16-bit limit and is not
// clamped.
int16_t slotValue(int slot) {
    return static_cast<int16_t>((slot + 1) * 1000);
}
// Scales a 16-bit value to the float range of the mix: the laser, slot 1, gives 2000 / 32768,
// about 0.061. Dividing by a power of two is exact here, which lets the tests compare floats for
// equality.
float slotSample(int slot) {
    return static_cast<float>(slotValue(slot)) / 32768.0f;
}

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders.
        folder_ = fs::temp_directory_path() /
                  ("halcyra-audio-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left; a folder that does
        // not exist is no error. One test also calls SetUp() repeatedly and relies on this to get
        // a fresh set of files.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        for (int slot = 0; slot < kSoundSlotCount; ++slot) {
            // The loop writes a file for every slot, because initAudio() reports success only when
            // all of them load.
            const int frames = slot == SoundThruster ? kThrusterFrames : kEffectFrames;
            writeFile(folder_ / kSoundFiles[slot],
                      wavFile({1, 1, kRate, 2, 16}, {{"data", pcm16(frames, slotValue(slot))}}));
        }
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Starts the engine with the device's own mixing paused, so that the test pulls the mix.
    bool start(AudioEngine* audio) {
        // The result is kept and returned after the pause, because a test with a broken file still
        // renders from the slots that did load. Mixing done before the pause moves no position,
        // since no sound has been started yet.
        const bool ok = audio->initAudio(folder_);
        platform::pauseAudioOutput(audio->masteringVoice, true);
        return ok;
    }

    // The left channel of the next `frames` mixed frames.
    static std::vector<float> render(AudioEngine& audio, size_t frames) {
        // The mix is interleaved, so 4 frames need 4 * kMixChannels floats.
        std::vector<float> out(frames * platform::kMixChannels);
        platform::renderOutput(audio.masteringVoice, out);
        std::vector<float> left;
        for (size_t i = 0; i < out.size(); i += platform::kMixChannels) {
            // EXPECT is used because gtest's fatal ASSERT macros work only in functions that
            // return void.
            EXPECT_EQ(out[i], out[i + 1]);  // mono plays on both sides
            left.push_back(out[i]);
        }
        return left;
    }

    // Builds the expected left channel for a stretch of constant sound, or of silence when the
    // value is 0.
    static std::vector<float> run(size_t frames, float value) {
        return std::vector<float>(frames, value);
    }

    // Reads the playing flag, position, volume and remaining loops of a slot's voice. The tests
    // here call it only for slots whose voice was created.
    static platform::VoiceState state(const AudioEngine& audio, int slot) {
        return platform::voiceState(audio.sounds[slot].voice);
    }

    fs::path folder_;
};

TEST_F(AudioEngineTest, StartsAllSixSoundsWithTheirVolumes) {
    AudioEngine audio;
    ASSERT_TRUE(start(&audio));
    ASSERT_NE(audio.engine, nullptr);
    ASSERT_NE(audio.masteringVoice, nullptr);
    EXPECT_EQ(platform::outputSampleRate(audio.masteringVoice), static_cast<int>(kRate));
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        ASSERT_NE(audio.sounds[slot].voice, nullptr) << slot;
        EXPECT_FALSE(state(audio, slot).playing) << slot;
        // The size counts bytes, two for each 16-bit mono frame: 200 for the thruster and 100 for
        // an effect.
        EXPECT_EQ(audio.sounds[slot].samples.size(),
                  2u * (slot == SoundThruster ? kThrusterFrames : kEffectFrames));
        EXPECT_EQ(audio.sounds[slot].format.samplesPerSecond, kRate);
    }
    // Loading sets these two volumes below full; the other four slots stay at 1.0.
    EXPECT_FLOAT_EQ(state(audio, SoundThruster).volume, 0.85f);
    EXPECT_FLOAT_EQ(state(audio, SoundBlackHoleStatic).volume, 0.72f);
    for (int slot : {SoundLaser, SoundExplosion, SoundResourcePickup, SoundUpgradePickup})
        EXPECT_FLOAT_EQ(state(audio, slot).volume, 1.0f) << slot;
    // Loading must not start anything, so the first frames are silent.
    EXPECT_EQ(render(audio, 4), run(4, 0.0f));
}

TEST_F(AudioEngineTest, EachPlayOperationStartsItsOwnSlotOnce) {
    struct Case {
        const char* name;
        // A pointer to member function lets one loop run the same checks on all five play
        // operations.
        void (AudioEngine::*play)();
        int slot;
        float volume;
    };
    const Case cases[] = {
        {"laser", &AudioEngine::playLaser, SoundLaser, 1.0f},
        {"explosion", &AudioEngine::playExplosion, SoundExplosion, 1.0f},
        {"resource pickup", &AudioEngine::playResourcePickup, SoundResourcePickup, 1.0f},
        {"upgrade pickup", &AudioEngine::playUpgradePickup, SoundUpgradePickup, 1.0f},
        {"black-hole static", &AudioEngine::playBlackHoleStatic, SoundBlackHoleStatic, 0.72f},
    };
    AudioEngine audio;
    ASSERT_TRUE(start(&audio));
    // The cases share one engine, so each sound must have ended before the next begins. A voice
    // still playing would add its value to the next case's output.
    for (const Case& c : cases) {
        (audio.*c.play)();
        EXPECT_TRUE(state(audio, c.slot).playing) << c.name;
        // 0 means that no further pass follows the one now playing.
        EXPECT_EQ(state(audio, c.slot).loopsLeft, 0u) << c.name;
        std::vector<float> expected = run(kEffectFrames, slotSample(c.slot) * c.volume);
        // Ten zero frames after the 50 of the sound check that it ends on time and does not
        // repeat.
        expected.resize(kEffectFrames + 10, 0.0f);
        EXPECT_EQ(render(audio, kEffectFrames + 10), expected) << c.name;
        EXPECT_FALSE(state(audio, c.slot).playing) << c.name;
    }
}

TEST_F(AudioEngineTest, ARestartCutsTheSoundAndBeginsAgain) {
    AudioEngine audio;
    ASSERT_TRUE(start(&audio));
    audio.playExplosion();
    // Stops 30 frames into a 50-frame sound, so 20 frames are still unplayed when it is started
    // again.
    render(audio, 30);
    EXPECT_EQ(state(audio, SoundExplosion).position, 30u);
    audio.playExplosion();
    EXPECT_EQ(state(audio, SoundExplosion).position, 0u);
    // One voice per sound: the restart does not overlap the first play.
    std::vector<float> expected = run(kEffectFrames, slotSample(SoundExplosion));
    // Had the first play gone on beside the second, the first 20 frames would hold twice the
    // value.
    expected.resize(kEffectFrames + 5, 0.0f);
    EXPECT_EQ(render(audio, kEffectFrames + 5), expected);
}

TEST_F(AudioEngineTest, SoundsOfDifferentSlotsMix) {
    AudioEngine audio;
    ASSERT_TRUE(start(&audio));
    audio.playLaser();
    audio.playExplosion();
    const std::vector<float> left = render(audio, 2);
    // The two values simply add up; their sum is far below 1.0, so no clamping hides a mistake.
    EXPECT_FLOAT_EQ(left[0], slotSample(SoundLaser) + slotSample(SoundExplosion));
}

TEST_F(AudioEngineTest, PlayLoopsAnySlotUntilStopped) {
    AudioEngine audio;
    ASSERT_TRUE(start(&audio));
    audio.play(audio.sounds[SoundLaser], true);
    EXPECT_EQ(state(audio, SoundLaser).loopsLeft, platform::kLoopInfinite);
    // 157 frames pass the end of the 50-frame sound three times, so a gap at the loop point would
    // show as a zero.
    EXPECT_EQ(render(audio, 3 * kEffectFrames + 7), run(3 * kEffectFrames + 7, slotSample(1)));
    EXPECT_TRUE(state(audio, SoundLaser).playing);
    // Playing the same slot without looping replaces the endless loop by a single pass.
    audio.play(audio.sounds[SoundLaser], false);
    EXPECT_EQ(state(audio, SoundLaser).loopsLeft, 0u);
    // One frame more than the sound holds takes the mixer past its end.
    render(audio, kEffectFrames + 1);
    EXPECT_FALSE(state(audio, SoundLaser).playing);
}

TEST_F(AudioEngineTest, ThrusterLoopStartsOnceStopsAndRestartsFromTheBeginning) {
    AudioEngine audio;
    ASSERT_TRUE(start(&audio));
    // The thruster is slot 0, so this is 1000 / 32768 * 0.85, about 0.026.
    const float hum = slotSample(SoundThruster) * 0.85f;

    audio.setThrusterLoop(true);
    EXPECT_EQ(audio.loopingSound, 1);
    // 230 frames are two full passes of 100 and 30 frames of a third, which is why the position
    // below is 30.
    EXPECT_EQ(render(audio, 2 * kThrusterFrames + 30), run(2 * kThrusterFrames + 30, hum));
    // Asked again every frame while thrusting: the loop goes on where it is.
    audio.setThrusterLoop(true);
    audio.setThrusterLoop(true);
    // A position of 0 here would mean that a repeated request restarts the loop, which would be
    // heard as a stutter while the player thrusts.
    EXPECT_EQ(state(audio, SoundThruster).position, 30u);
    EXPECT_TRUE(state(audio, SoundThruster).playing);

    audio.setThrusterLoop(false);
    EXPECT_EQ(audio.loopingSound, 0);
    EXPECT_FALSE(state(audio, SoundThruster).playing);
    EXPECT_EQ(render(audio, 5), run(5, 0.0f));
    // Stopping a loop that is already stopped must change nothing.
    audio.setThrusterLoop(false);
    EXPECT_FALSE(state(audio, SoundThruster).playing);

    audio.setThrusterLoop(true);
    // The new loop starts at frame 0 and does not resume where the old one was cut off.
    EXPECT_EQ(state(audio, SoundThruster).position, 0u);
    EXPECT_EQ(render(audio, 3), run(3, hum));
}

TEST_F(AudioEngineTest, StopThrustSilencesTheLoop) {
    GameClient client;
    ASSERT_TRUE(start(&client.audio));
    client.audio.setThrusterLoop(true);
    render(client.audio, 10);
    // stopThrust() works on the whole client, so the flag, the voice and the mix are each checked
    // to see that the call reached the audio engine.
    stopThrust(&client);
    EXPECT_EQ(client.audio.loopingSound, 0);
    EXPECT_FALSE(state(client.audio, SoundThruster).playing);
    EXPECT_EQ(render(client.audio, 4), run(4, 0.0f));
    // Thrusting again starts the hum afresh.
    client.audio.setThrusterLoop(true);
    EXPECT_TRUE(state(client.audio, SoundThruster).playing);
    EXPECT_EQ(state(client.audio, SoundThruster).position, 0u);
}

TEST_F(AudioEngineTest, SoundSettingMutesTheOutputAndStopsTheLoop) {
    AudioEngine audio;
    ASSERT_TRUE(start(&audio));
    audio.setThrusterLoop(true);

    // Turning sound off does two separate things: it sets the output volume to 0 and it ends the
    // thruster loop.
    applySoundSetting(&audio, false);
    EXPECT_FLOAT_EQ(platform::outputVolume(audio.masteringVoice), 0.0f);
    EXPECT_EQ(audio.loopingSound, 0);
    EXPECT_FALSE(state(audio, SoundThruster).playing);
    // Play calls still run while muted; they are just not heard.
    audio.playLaser();
    EXPECT_TRUE(state(audio, SoundLaser).playing);
    // The laser moves on by these 3 frames although the output is silent.
    EXPECT_EQ(render(audio, 3), run(3, 0.0f));

    applySoundSetting(&audio, true);
    EXPECT_FLOAT_EQ(platform::outputVolume(audio.masteringVoice), 1.0f);
    // The laser still has 47 of its 50 frames left, so it is heard again at once. The value is the
    // laser's alone, which also shows that the hum is not in the mix.
    EXPECT_EQ(render(audio, 3), run(3, slotSample(SoundLaser)));
    // Turning sound on does not bring the hum back by itself.
    EXPECT_FALSE(state(audio, SoundThruster).playing);
}

// Sounds load in slot order and loading stops at the first failure. With a broken laser file only
// the thruster, slot 0, gets a voice, even though the files after it are good.
TEST_F(AudioEngineTest, AFileThatFailsLeavesItsSlotAndLaterSlotsSilent) {
    struct Case {
        const char* name;
        int slot;
        std::vector<uint8_t> contents;  // empty: the file is missing
    };
    const Case cases[] = {
        {"missing upgrade pickup", SoundUpgradePickup, {}},
        {"laser without a data chunk", SoundLaser,
         wavFile({1, 1, kRate, 2, 16}, {{"LIST", std::vector<uint8_t>(8, 'x')}})},
        {"explosion in a compressed format", SoundExplosion,
         wavFile({2, 1, kRate, 2, 16}, {{"data", pcm16(8, 1)}})},
    };
    for (const Case& c : cases) {
        // gtest has already called SetUp() once for this test. Calling it again for each case
        // rewrites all the files and so undoes the damage done by the case before.
        SetUp();
        const fs::path file = folder_ / kSoundFiles[c.slot];
        if (c.contents.empty())
            fs::remove(file);
        else
            writeFile(file, c.contents);

        AudioEngine audio;
        EXPECT_FALSE(start(&audio)) << c.name;
        for (int slot = 0; slot < kSoundSlotCount; ++slot)
            EXPECT_EQ(audio.sounds[slot].voice != nullptr, slot < c.slot) << c.name << slot;
        // The volumes are set only when every sound loaded.
        EXPECT_FLOAT_EQ(state(audio, SoundThruster).volume, 1.0f) << c.name;

        // The play calls for slots without a voice must return quietly, so all five are made
        // whatever slot failed.
        audio.playLaser();
        audio.playExplosion();
        audio.playResourcePickup();
        audio.playUpgradePickup();
        audio.playBlackHoleStatic();
        float expected = 0.0f;
        // Only slots before the failed one are heard. The sum begins at the laser because the
        // thruster was never started; for the broken laser it stays 0.
        for (int slot = SoundLaser; slot < c.slot; ++slot)
            expected += slotSample(slot);
        EXPECT_FLOAT_EQ(render(audio, 1)[0], expected) << c.name;
    }
}

TEST_F(AudioEngineTest, ShutdownReleasesEverythingAndAStartCanFollow) {
    AudioEngine audio;
    ASSERT_TRUE(start(&audio));
    audio.setThrusterLoop(true);
    // Released while the loop is still running, so the release has to cope with a playing voice.
    releaseAudioVoices(&audio);
    EXPECT_EQ(audio.engine, nullptr);
    EXPECT_EQ(audio.masteringVoice, nullptr);
    for (const SoundSlot& slot : audio.sounds)
        EXPECT_EQ(slot.voice, nullptr);
    // Calls on a released engine must be harmless, as the voices they would use are gone.
    audio.playLaser();
    audio.setThrusterLoop(false);

    // Starting again over a running engine replaces it.
    ASSERT_TRUE(start(&audio));
    // The first start follows a release, the second finds voices and an output still in place.
    ASSERT_TRUE(start(&audio));
    audio.playLaser();
    EXPECT_EQ(render(audio, 1)[0], slotSample(SoundLaser));

    // Besides dropping the voices, this call must leave the slots' sample buffers empty.
    destroyAudioEngine(&audio);
    EXPECT_EQ(audio.engine, nullptr);
    for (const SoundSlot& slot : audio.sounds) {
        EXPECT_EQ(slot.voice, nullptr);
        EXPECT_TRUE(slot.samples.empty());
    }
}

TEST_F(AudioEngineTest, TheDeviceMixesOnItsOwnThread) {
    AudioEngine audio;
    // Calls initAudio() directly and not start(), because start() would pause the device and
    // nothing would play.
    ASSERT_TRUE(audio.initAudio(folder_));
    audio.playLaser();
    audio.setThrusterLoop(true);
    // The laser lasts 50 frames, about 1 ms at 48000 Hz. The limit of five seconds only keeps the
    // test from hanging if the device never mixes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (state(audio, SoundLaser).playing && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(state(audio, SoundLaser).playing);
    // The loop outlives the one-shot, so the laser stopped because it reached its end and not
    // because everything stopped.
    EXPECT_TRUE(state(audio, SoundThruster).playing);
    releaseAudioVoices(&audio);
}

TEST_F(AudioEngineTest, AClientWithoutAnAudioDeviceRunsSilent) {
    ::setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    GameClient client;
    AudioEngine& audio = client.audio;
    // The driver name set above replaces the "dummy" from SetUp(), so opening the device fails
    // although the sound files are good. The next test's SetUp() sets "dummy" again.
    EXPECT_FALSE(audio.initAudio(folder_));
    EXPECT_EQ(audio.masteringVoice, nullptr);
    for (const SoundSlot& slot : audio.sounds)
        EXPECT_EQ(slot.voice, nullptr);

    // From here on each operation runs with null voices and a null output, and must neither crash
    // nor start anything.
    audio.playLaser();
    audio.playExplosion();
    audio.playResourcePickup();
    audio.playUpgradePickup();
    audio.playBlackHoleStatic();
    audio.play(audio.sounds[SoundThruster], true);
    audio.setThrusterLoop(true);
    EXPECT_EQ(audio.loopingSound, 1);  // the flag follows the request even without a voice
    applySoundSetting(&audio, false);
    applySoundSetting(&audio, true);
    stopThrust(&client);
    EXPECT_EQ(audio.loopingSound, 0);
    releaseAudioVoices(&audio);
}

// Uses no fixture, since an engine on which initAudio() was never called needs neither files nor a
// device.
TEST(AudioEngine, AnEngineThatWasNeverStartedDoesNothing) {
    GameClient client;
    client.audio.playLaser();
    client.audio.setThrusterLoop(true);
    client.audio.setThrusterLoop(false);
    applySoundSetting(&client.audio, false);
    stopThrust(&client);
    releaseAudioVoices(&client.audio);
    EXPECT_EQ(client.audio.engine, nullptr);
}

}  // namespace
}  // namespace halcyra
