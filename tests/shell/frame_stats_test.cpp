/*
 * Checks how raw frame times become a bounded simulation step and, separately, statistics that
 * keep the real times. The fixture feeds frames one by one into a shared accumulator, with the raw
 * time in seconds and the update, draw and present times in milliseconds. Once a full second has
 * gathered, the summary is filled, the ready flag is set and the accumulator starts again from
 * zero.
 */
#include "shell/frame_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace halcyra {
namespace {

TEST(FrameTime, ClampKeepsTheSimulationStepBetweenZeroAndATenth) {
    struct Case {
        float raw;
        float dt;
    } cases[] = {
        {0.35f, 0.1f}, {0.1f, 0.1f}, {0.016f, 0.016f}, {0.0f, 0.0f}, {-0.02f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clampFrameTime(c.raw), c.dt) << c.raw;
}

struct FrameStatsTest : ::testing::Test {
    FrameTimeStats stats;
    FrameTimeSummary summary;
    uint8_t ready = 0;
    void add(float raw, float update, float draw, float present) {
        addFrameTimes(&stats, raw, update, draw, present, &summary, &ready);
    }
};

TEST_F(FrameStatsTest, ASlowFrameCountsWithItsRealTime) {
    // The 0.35 s frame counts as 350 ms, not as the 100 ms that the clamped step would give.
    add(0.35f, 2.0f, 5.0f, 1.0f);
    EXPECT_FLOAT_EQ(stats.seconds, 0.35f);
    EXPECT_FLOAT_EQ(stats.frameMsSum, 350.0f);
    EXPECT_FLOAT_EQ(stats.frameMsMax, 350.0f);
    EXPECT_FLOAT_EQ(stats.updateMsSum, 2.0f);
    EXPECT_FLOAT_EQ(stats.drawMsSum, 4.0f);  // draw without the present time
    EXPECT_FLOAT_EQ(stats.presentMsSum, 1.0f);
    EXPECT_EQ(stats.frameCount, 1u);
    EXPECT_EQ(ready, 0);
}

TEST_F(FrameStatsTest, FramesWithoutAUsableTimeAreLeftOut) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float raw, update, draw, present;
    } cases[] = {
        {"clock did not advance", 0.0f, 1.0f, 1.0f, 0.0f},
        {"clock went back", -0.001f, 1.0f, 1.0f, 0.0f},
        {"infinite update", 0.016f, inf, 1.0f, 0.0f},
        {"nan draw", 0.016f, 1.0f, nan, 0.0f},
        {"nan present", 0.016f, 1.0f, 1.0f, nan},
        {"nan frame", nan, 1.0f, 1.0f, 0.0f},
    };
    // The accumulator is not reset between rows, so one accepted frame also fails the rows after
    // it.
    for (const Case& c : cases) {
        add(c.raw, c.update, c.draw, c.present);
        EXPECT_EQ(stats.frameCount, 0u) << c.name;
    }
}

TEST_F(FrameStatsTest, PresentAboveDrawCountsAsTheWholeDraw) {
    // Present is capped at the 4 ms draw time, leaving 4 - 4 = 0 for drawing instead of -5.
    add(0.02f, -3.0f, 4.0f, 9.0f);
    EXPECT_FLOAT_EQ(stats.presentMsSum, 4.0f);
    EXPECT_FLOAT_EQ(stats.drawMsSum, 0.0f);
    EXPECT_FLOAT_EQ(stats.updateMsSum, 0.0f);  // negative times count as zero
}

TEST_F(FrameStatsTest, TheSummaryComesOnTheFrameThatReachesOneSecond) {
    for (int i = 0; i < 3; ++i)
        add(0.3f, 1.0f + i, 2.0f, 0.5f);
    EXPECT_EQ(ready, 0);
    // Three frames give 0.9 s, still too little; this one brings 1.15 s, so fps is 4 / 1.15, about
    // 3.48.
    add(0.25f, 4.0f, 3.0f, 0.5f);
    ASSERT_EQ(ready, 1);
    EXPECT_EQ(summary.frameCount, 4u);
    // Frames per second over the time accumulated, not over exactly one second.
    EXPECT_FLOAT_EQ(summary.fps, 4.0f / (0.3f + 0.3f + 0.3f + 0.25f));
    EXPECT_FLOAT_EQ(summary.updateMsAverage, (1.0f + 2.0f + 3.0f + 4.0f) * 0.25f);
    EXPECT_FLOAT_EQ(summary.updateMsMax, 4.0f);
    // The last frame gives 3.0 - 0.5 = 2.5, above the 1.5 of the earlier ones.
    EXPECT_FLOAT_EQ(summary.drawMsMax, 2.5f);
    EXPECT_FLOAT_EQ(summary.frameMsMax, 300.0f);
    EXPECT_EQ(stats.frameCount, 0u);  // the accumulator starts over
    EXPECT_EQ(stats.seconds, 0.0f);
}

TEST(FrameSummary, NothingSummarisedIsAllZero) {
    FrameTimeStats stats;
    // Neither zero frames nor zero seconds may lead to a division; both give an empty summary.
    EXPECT_EQ(summarizeFrameTimes(stats).fps, 0.0f);
    stats.frameCount = 3;  // frames but no time
    EXPECT_EQ(summarizeFrameTimes(stats).frameCount, 0u);
}

}  // namespace
}  // namespace halcyra
