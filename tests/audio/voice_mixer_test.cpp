/*
 * Calls mixVoices() directly on hand-built voices, so no audio device or thread takes part. A test
 * sets up a voice's frames, flags and volume, mixes a few frames and compares the output and the
 * state left in the voice. Position and remaining loops live in the voice, so a second mix goes on
 * where the first ended.
 */
#include "platform/audio/voice_mixer.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace halcyra::platform {
namespace {

// A voice of `frames` stereo frames whose left sample is its frame number / 100 and whose right
// sample is the negative of that, so a mixed frame tells where in the voice it came from.
MixVoice rampVoice(size_t frames) {
    MixVoice v;
    for (size_t i = 0; i < frames; ++i) {
        // Counting from 1 makes the first frame 0.01, which can be told from silence.
        v.frames.push_back(static_cast<float>(i + 1) / 100.0f);
        v.frames.push_back(-static_cast<float>(i + 1) / 100.0f);
    }
    return v;
}

std::vector<float> mix(std::vector<MixVoice*> voices, float master, size_t frames) {
    // The buffer starts at 99 so that a sample the mixer fails to overwrite stands out, also where
    // silence is expected.
    std::vector<float> out(frames * kMixChannels, 99.0f);
    mixVoices(voices, master, out);
    return out;
}

std::vector<float> lefts(const std::vector<float>& out) {
    std::vector<float> l;
    for (size_t i = 0; i < out.size(); i += kMixChannels)
        l.push_back(out[i]);
    return l;
}

TEST(VoiceMixer, OneShotPlaysOnceThenStops) {
    MixVoice v = rampVoice(3);
    v.playing = true;
    const std::vector<float> out = mix({&v}, 1.0f, 5);
    EXPECT_EQ(lefts(out), (std::vector<float>{0.01f, 0.02f, 0.03f, 0, 0}));
    EXPECT_FLOAT_EQ(out[1], -0.01f);
    EXPECT_FALSE(v.playing);
    // A finished voice stays silent in later mixes and does not start over.
    EXPECT_EQ(lefts(mix({&v}, 1.0f, 2)), (std::vector<float>{0, 0}));
}

TEST(VoiceMixer, LoopCountsAndEndlessLoops) {
    struct Case {
        const char* name;
        uint32_t loops;
        size_t outFrames;
        std::vector<float> left;
        bool playingAfter;
    };
    // The count gives the passes after the first: 2 further passes of a 2-frame voice fill 6
    // frames, and the last 2 of the 8 are silent.
    const Case cases[] = {
        {"two further passes", 2, 8, {0.01f, 0.02f, 0.01f, 0.02f, 0.01f, 0.02f, 0, 0}, false},
        {"endless", kLoopInfinite, 7, {0.01f, 0.02f, 0.01f, 0.02f, 0.01f, 0.02f, 0.01f}, true},
    };
    for (const Case& c : cases) {
        MixVoice v = rampVoice(2);
        v.playing = true;
        v.loopsLeft = c.loops;
        EXPECT_EQ(lefts(mix({&v}, 1.0f, c.outFrames)), c.left) << c.name;
        EXPECT_EQ(v.playing, c.playingAfter) << c.name;
        if (c.loops == kLoopInfinite) {
            // The endless value is a marker and must not be counted down, or the loop would end
            // some day.
            EXPECT_EQ(v.loopsLeft, kLoopInfinite) << c.name;
        }
    }
}

TEST(VoiceMixer, EndlessLoopCarriesAcrossBuffers) {
    MixVoice v = rampVoice(3);
    v.playing = true;
    v.loopsLeft = kLoopInfinite;
    EXPECT_EQ(lefts(mix({&v}, 1.0f, 2)), (std::vector<float>{0.01f, 0.02f}));
    // The second buffer takes the voice's last frame and then wraps to its first within the same
    // call.
    EXPECT_EQ(lefts(mix({&v}, 1.0f, 2)), (std::vector<float>{0.03f, 0.01f}));
}

TEST(VoiceMixer, VolumesScaleAndTheSumIsClamped) {
    MixVoice a = rampVoice(2);
    a.playing = true;
    a.volume = 0.5f;
    MixVoice b = rampVoice(2);
    b.playing = true;
    // The null entry stands for a free place in the voice list and must be skipped.
    std::vector<float> out = mix({&a, nullptr, &b}, 0.5f, 2);
    // (0.005 + 0.01) * 0.5 = 0.0075: each voice has its own volume, and the master volume applies
    // to the sum.
    EXPECT_FLOAT_EQ(out[0], (0.01f * 0.5f + 0.01f) * 0.5f);
    EXPECT_FLOAT_EQ(out[3], -(0.02f * 0.5f + 0.02f) * 0.5f);

    MixVoice loud;
    loud.frames = {0.8f, -0.8f};
    loud.playing = true;
    // Copied before the mix, so both voices are at their start and playing.
    MixVoice loud2 = loud;
    out = mix({&loud, &loud2}, 1.0f, 1);
    // 0.8 + 0.8 = 1.6 is cut to 1.0, and likewise on the negative side.
    EXPECT_EQ(out, (std::vector<float>{1.0f, -1.0f}));

    loud.playing = true;
    out = mix({&loud}, 0.0f, 1);
    EXPECT_EQ(out, (std::vector<float>{0.0f, 0.0f}));
}

TEST(VoiceMixer, StoppedAndEmptyVoicesAddNothing) {
    MixVoice stopped = rampVoice(4);
    stopped.position = 1;
    MixVoice empty;
    empty.playing = true;
    empty.loopsLeft = kLoopInfinite;  // must not spin on a voice without frames
    EXPECT_EQ(lefts(mix({&stopped, &empty}, 1.0f, 3)), (std::vector<float>{0, 0, 0}));
    // A voice that is not playing keeps its position.
    EXPECT_EQ(stopped.position, 1u);
    EXPECT_FALSE(empty.playing);
}

}  // namespace
}  // namespace halcyra::platform
