/*
 * Checks how raw sample bytes become voices: createVoice() takes a format and bytes, and
 * renderOutput() shows what the mix plays for them. The fixture opens one paused output for each
 * test, and the tests destroy their voices before TearDown() closes it. Formats are written by
 * position as tag, channels, rate, bytes per frame and bits per sample.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"

namespace halcyra::platform {
namespace {

// One started output of the dummy driver whose own mixing is paused, so that the test pulls
// the mix itself.
class VoiceFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        system_ = startAudioSystem(&error);
        // A fatal failure in SetUp() makes gtest skip the test body, so no test runs without an
        // output.
        ASSERT_NE(system_, nullptr) << error;
        output_ = openAudioOutput(system_, &error);
        ASSERT_NE(output_, nullptr) << error;
        pauseAudioOutput(output_, true);
    }
    void TearDown() override {
        // The output goes first because it was opened on the system that is released after it.
        closeAudioOutput(output_);
        releaseAudioSystem(system_);
    }

    AudioSystem* system_ = nullptr;
    AudioOutput* output_ = nullptr;
};

// Copies the bytes of a value as they lie in memory, which gives the float cases their sample
// data.
std::vector<uint8_t> bytesOf(const void* data, size_t size) {
    std::vector<uint8_t> out(size);
    std::memcpy(out.data(), data, size);
    return out;
}

TEST_F(VoiceFormatTest, EverySupportedLayoutPlaysAsStereoFloat) {
    const float quarter = 0.25f;
    const float pair[2] = {0.5f, -0.75f};
    struct Case {
        const char* name;
        VoiceFormat format;
        std::vector<uint8_t> frame;  // one frame, repeated
        float left;
        float right;
    };
    // Using the output's own rate keeps the resampler out, so each expected value follows from the
    // sample conversion alone.
    const int rate = outputSampleRate(output_);
    const uint32_t r = static_cast<uint32_t>(rate);
    // Samples are stored low byte first and scaled to the range -1 to 1. Unsigned 8-bit has its
    // zero at 128, so 0xC0 gives (192 - 128) / 128 = 0.5. The 16-bit pair is 0x4000, 16384 / 32768
    // = 0.5, and 0xE000, -8192 / 32768 = -0.25.
    const Case cases[] = {
        {"unsigned 8-bit mono", {1, 1, r, 1, 8}, {0xC0}, 0.5f, 0.5f},
        {"16-bit stereo", {1, 2, r, 4, 16}, {0x00, 0x40, 0x00, 0xE0}, 0.5f, -0.25f},
        {"24-bit mono", {1, 1, r, 3, 24}, {0x00, 0x00, 0x40}, 0.5f, 0.5f},
        {"32-bit integer mono", {1, 1, r, 4, 32}, {0x00, 0x00, 0x00, 0xC0}, -0.5f, -0.5f},
        {"float mono", {3, 1, r, 4, 32}, bytesOf(&quarter, 4), 0.25f, 0.25f},
        {"float stereo", {3, 2, r, 8, 32}, bytesOf(pair, 8), 0.5f, -0.75f},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> samples;
        for (int i = 0; i < 16; ++i)
            samples.insert(samples.end(), c.frame.begin(), c.frame.end());
        std::string error;
        AudioVoice* voice = createVoice(output_, c.format, samples, &error);
        ASSERT_NE(voice, nullptr) << c.name << ": " << error;
        EXPECT_EQ(voiceState(voice).frames, 16u) << c.name;
        restartVoice(voice, 0);
        std::vector<float> out(2 * kMixChannels);
        renderOutput(output_, out);
        EXPECT_FLOAT_EQ(out[0], c.left) << c.name;
        EXPECT_FLOAT_EQ(out[1], c.right) << c.name;
        // The left sample of the second frame shows that the conversion steps by whole frames.
        EXPECT_FLOAT_EQ(out[2], c.left) << c.name;
        // Only 2 of the 16 frames were rendered; a voice left alive would sound in the next case
        // too.
        destroyVoice(voice);
    }
}

TEST_F(VoiceFormatTest, OtherRatesAreResampledOnce) {
    const uint32_t half = static_cast<uint32_t>(outputSampleRate(output_)) / 2;
    std::vector<uint8_t> samples(2 * 1000, 0);
    AudioVoice* voice = createVoice(output_, {1, 1, half, 2, 16}, samples, nullptr);
    ASSERT_NE(voice, nullptr);
    // 2000 bytes are 1000 frames of 16-bit mono. At half the output's rate they become about 2000
    // frames, and the tolerance of 8 allows for the resampler's edges.
    EXPECT_NEAR(static_cast<double>(voiceState(voice).frames), 2000.0, 8.0);
    destroyVoice(voice);
}

TEST_F(VoiceFormatTest, RefusesWhatItCannotPlay) {
    const std::vector<uint8_t> four(4, 0);
    // Six bytes at 4 bytes per frame are one and a half frames.
    EXPECT_EQ(createVoice(output_, {1, 2, 48000, 4, 16}, std::vector<uint8_t>(6, 0), nullptr),
              nullptr);  // a partial frame
    EXPECT_EQ(createVoice(output_, {1, 1, 48000, 2, 16}, {}, nullptr), nullptr);
    EXPECT_EQ(createVoice(output_, {2, 1, 48000, 2, 16}, four, nullptr), nullptr);
    EXPECT_EQ(createVoice(nullptr, {1, 1, 48000, 2, 16}, four, nullptr), nullptr);

    std::vector<AudioVoice*> voices;
    for (int i = 0; i < kMaxVoices; ++i) {
        voices.push_back(createVoice(output_, {1, 1, 48000, 2, 16}, four, nullptr));
        ASSERT_NE(voices.back(), nullptr);
    }
    // All kMaxVoices places are taken, so the same request that just succeeded is refused.
    // Destroying one voice must make its place usable again.
    EXPECT_EQ(createVoice(output_, {1, 1, 48000, 2, 16}, four, nullptr), nullptr);
    destroyVoice(voices.back());
    voices.back() = createVoice(output_, {1, 1, 48000, 2, 16}, four, nullptr);
    EXPECT_NE(voices.back(), nullptr);
    for (AudioVoice* v : voices)
        destroyVoice(v);
}

}  // namespace
}  // namespace halcyra::platform
