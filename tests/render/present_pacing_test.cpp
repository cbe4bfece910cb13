// Presents paced like a display, driven by a clock the tests move by hand: frames that a driver
// lets through at once come a refresh period apart without drifting, a driver that waits for the
// display is never delayed further, and a stall does not turn into a burst of frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/gpu/gpu_device.h"
#include "render/frame_composer.h"
#include "tests/support/gpu_fixture.h"

namespace halcyra {
namespace {

using platform::PresentClock;
using platform::PresentPacing;

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kPeriod = 1'000'000'000 / 60;

// The hand-moved clock. A sleep ends `wakeDelay` after its target, or later when a delay is
// scripted for that sleep.
struct FakeClock {
    int64_t now = 1'000 * kMs;
    int64_t wakeDelay = 0;
    std::vector<int64_t> sleepTargets;
    std::vector<int64_t> scriptedDelays;  // by sleep number; beyond its end, wakeDelay
};
FakeClock gClock;

PresentClock fakeClock() {
    return PresentClock{
        [] { return gClock.now; },
        [](int64_t time) {
            const size_t n = gClock.sleepTargets.size();
            gClock.sleepTargets.push_back(time);
            const int64_t delay =
                n < gClock.scriptedDelays.size() ? gClock.scriptedDelays[n] : gClock.wakeDelay;
            gClock.now = std::max(gClock.now, time) + delay;
        },
    };
}

class PresentPacingTest : public ::testing::Test {
protected:
    void SetUp() override { gClock = FakeClock{}; }

    // One frame on a driver whose swap returns at once: `work` passes, then the present.
    int64_t presentAfter(int64_t work, int64_t period = kPeriod) {
        gClock.now += work;
        platform::pacePresent(&pacing_, period, fakeClock());
        return gClock.now;
    }

    PresentPacing pacing_;
};

TEST_F(PresentPacingTest, FramesLetThroughAtOnceComeOnePeriodApartWithoutDrift) {
    struct Case {
        const char* name;
        int64_t work;
        int64_t wakeDelay;
    } cases[] = {
        {"idle frames", 1 * kMs, 0},
        {"busy frames", 12 * kMs, 0},
        {"wake-ups a little late", 3 * kMs, kMs / 5},
    };
    for (const Case& c : cases) {
        SetUp();
        pacing_ = PresentPacing{};
        gClock.wakeDelay = c.wakeDelay;
        const int64_t first = presentAfter(c.work);
        EXPECT_TRUE(gClock.sleepTargets.empty()) << c.name << ": the first present never waits";
        for (int k = 1; k <= 600; ++k) {
            const int64_t shown = presentAfter(c.work);
            // Each present keeps its slot: late wake-ups do not add up over ten seconds.
            ASSERT_GE(shown, first + k * kPeriod) << c.name << ", frame " << k;
            ASSERT_LE(shown, first + k * kPeriod + c.wakeDelay) << c.name << ", frame " << k;
        }
    }
}

TEST_F(PresentPacingTest, ADriverThatWaitsForTheDisplayIsNeverDelayed) {
    // The display's real rate may differ a little from the whole hertz it reports.
    struct Case {
        const char* name;
        double displayHz;
        int reportedHz;
        int64_t work;
    } cases[] = {
        {"60 Hz, light frames", 60.0, 60, 2 * kMs},
        {"60 Hz, heavy frames", 60.0, 60, 15 * kMs},
        {"reported rate below the real one", 60.4, 60, 4 * kMs},
        {"reported rate above the real one", 59.94, 60, 4 * kMs},
        {"144 Hz", 144.0, 144, 3 * kMs},
    };
    for (const Case& c : cases) {
        SetUp();
        pacing_ = PresentPacing{};
        const double refresh = 1e9 / c.displayHz;
        const int64_t period = 1'000'000'000 / c.reportedHz;
        for (int k = 0; k < 600; ++k) {
            gClock.now += c.work;
            // The swap returns at the first refresh after the frame is ready.
            const int64_t refreshes = static_cast<int64_t>(gClock.now / refresh) + 1;
            gClock.now = static_cast<int64_t>(refreshes * refresh);
            const int64_t swapped = gClock.now;
            platform::pacePresent(&pacing_, period, fakeClock());
            ASSERT_EQ(gClock.now, swapped) << c.name << ", frame " << k;
        }
        EXPECT_TRUE(gClock.sleepTargets.empty()) << c.name;
    }
}

TEST_F(PresentPacingTest, ALongStallRestartsTheRhythmInsteadOfBursting) {
    presentAfter(kMs);
    presentAfter(kMs);
    const int64_t stalled = presentAfter(500 * kMs);
    EXPECT_EQ(presentAfter(kMs), stalled + kPeriod);
    EXPECT_EQ(presentAfter(kMs), stalled + 2 * kPeriod);
}

TEST_F(PresentPacingTest, AWakeUpLateForItsSlotKeepsTheRhythmUnlessAPeriodWasLost) {
    struct Case {
        const char* name;
        int64_t lateWake;
        bool rhythmKept;
    } cases[] = {
        {"a few milliseconds late", 5 * kMs, true},
        {"late enough to miss the next slot", 12 * kMs, true},
        {"more than a period late", 40 * kMs, false},
    };
    for (const Case& c : cases) {
        SetUp();
        pacing_ = PresentPacing{};
        gClock.scriptedDelays = {0, c.lateWake};
        const int64_t first = presentAfter(kMs);
        presentAfter(kMs);                       // wakes on time
        const int64_t late = presentAfter(kMs);  // wakes late
        ASSERT_EQ(late, first + 2 * kPeriod + c.lateWake) << c.name;
        presentAfter(6 * kMs);
        const int64_t next = presentAfter(kMs);
        if (c.rhythmKept) {
            EXPECT_EQ(next, first + 4 * kPeriod) << c.name;
        } else {
            EXPECT_EQ(next, late + 6 * kMs + kPeriod) << c.name << ": the rhythm starts again";
        }
    }
}

// The device's presents, on Mesa's software rasteriser through SDL's offscreen driver: swapping
// there never waits for a display.
using PresentWindowTest = testing::GpuTest;

TEST_F(PresentWindowTest, OnlyIntervalOnePresentsWaitForTheirSlot) {
    gClock = FakeClock{};  // the clock stands still: every present after the first is early
    platform::setPresentClock(client_.device, fakeClock());
    uint32_t code = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(platform::presentWindow(client_.device, window_, 0, &code)) << code;
    EXPECT_TRUE(gClock.sleepTargets.empty());

    const int64_t start = gClock.now;
    ASSERT_TRUE(platform::presentWindow(client_.device, window_, 1, &code)) << code;
    ASSERT_TRUE(platform::presentWindow(client_.device, window_, 1, &code)) << code;
    ASSERT_TRUE(platform::presentWindow(client_.device, window_, 0, &code)) << code;
    // No refresh rate is known on the offscreen driver: a 60 Hz period.
    EXPECT_EQ(platform::displayPeriodNs(window_), kPeriod);
    EXPECT_EQ(gClock.sleepTargets, std::vector<int64_t>{start + kPeriod});
}

// Sleeps for real for as long as the hand-moved clock is told to advance.
PresentClock sleepingClock() {
    return PresentClock{
        [] { return gClock.now; },
        [](int64_t time) {
            if (time > gClock.now)
                std::this_thread::sleep_for(std::chrono::nanoseconds(time - gClock.now));
            gClock.now = std::max(gClock.now, time);
        },
    };
}

TEST_F(PresentWindowTest, ThePresentTimeOfTheFrameStatisticsIncludesTheWait) {
    gClock = FakeClock{};
    platform::setPresentClock(client_.device, sleepingClock());
    presentFrame(&client_);
    presentFrame(&client_);
    EXPECT_GE(client_.presentMs, static_cast<float>(kPeriod) / 1e6f);
}

}  // namespace
}  // namespace halcyra
