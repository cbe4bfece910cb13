// The shown pose of the own ship and the compass: what the view follows and what the dials say.
#include "hud/nav/flight_readouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "client/game_client.h"

namespace halcyra {
namespace {

// Saves the global zoneBounds before a test and puts it back afterwards, because the camera tests
// overwrite it and other tests in the same program would otherwise inherit their zone. client_
// needs no such care: gtest builds a new fixture object per test.
class FlightReadouts : public ::testing::Test {
protected:
    void SetUp() override { saved_ = zoneBounds; }
    void TearDown() override { zoneBounds = saved_; }
    ZoneBounds saved_{};
    GameClient client_;
};

TEST_F(FlightReadouts, TheCameraFollowsTheShownShipAcrossTheSeam) {
    struct Case {
        const char* name;
        uint8_t wrapX;
        float x, correctionX;
        float expected;
    } cases[] = {
        {"across the seam of a wrapping axis", 1, 2590.0f, 20.0f, -2590.0f},
        {"inside the zone", 1, 100.0f, -20.0f, 80.0f},
        {"on the edge stays on the edge", 1, 2580.0f, 20.0f, 2600.0f},
        {"across the other edge", 1, -2595.0f, -15.0f, 2590.0f},
        {"a closed axis is left as it is", 0, 2590.0f, 20.0f, 2610.0f},
    };
    // With a half extent of 2600 the wrapping axis is 5200 long: 2590 + 20 = 2610 lies past the
    // edge, and 2610 - 5200 = -2590. Exactly 2600 must stay, so only a position beyond the edge
    // may wrap.
    for (const Case& c : cases) {
        zoneBounds = ZoneBounds{};
        zoneBounds.halfExtentX = 2600.0f;
        zoneBounds.halfExtentY = 2600.0f;
        zoneBounds.wrapX = c.wrapX;
        zoneBounds.wrapY = 1;
        client_.entities[0].x = c.x;
        client_.entities[0].y = 10.0f;
        client_.poseCorrection.x = c.correctionX;
        client_.poseCorrection.y = 0.0f;
        const WorldPoint p = cameraCentre(&client_);
        EXPECT_FLOAT_EQ(p.x, c.expected) << c.name;
        EXPECT_FLOAT_EQ(p.y, 10.0f) << c.name;
    }
}

TEST_F(FlightReadouts, ADamagedPoseNeverHangsTheCamera) {
    zoneBounds = ZoneBounds{};
    zoneBounds.halfExtentX = 2600.0f;
    zoneBounds.halfExtentY = 2600.0f;
    zoneBounds.wrapX = 1;
    zoneBounds.wrapY = 1;
    const float inf = std::numeric_limits<float>::infinity();
    // Wrapping by repeated subtraction of 5200 would never end here: at 3.0e38 neighbouring floats
    // lie far further apart than that, so the value would not change. For infinities and NaN it is
    // enough that the call returns; a finite position must also land inside the zone.
    for (const float x : {inf, -inf, std::nanf(""), 3.0e38f, -1.0e30f}) {
        client_.entities[0].x = x;
        const WorldPoint p = cameraCentre(&client_);
        if (std::isfinite(x)) {
            EXPECT_LE(std::fabs(p.x), 2600.0f) << x;
        }
    }
}

TEST_F(FlightReadouts, TheShownHeadingAddsTheCorrectionAndWraps) {
    struct Case {
        const char* name;
        float angle, correction, expected;
    } cases[] = {
        {"no correction", 1.0f, 0.0f, 1.0f},
        {"past pi", 3.0f, 0.5f, 3.5f - 6.2831855f},
        {"below minus pi", -3.0f, -0.5f, -3.5f + 6.2831855f},
    };
    // 3.0 + 0.5 = 3.5 exceeds pi, so one full turn comes off and about -2.783 is shown.
    for (const Case& c : cases) {
        client_.entities[0].angle = c.angle;
        client_.poseCorrection.angle = c.correction;
        EXPECT_FLOAT_EQ(displayHeading(&client_), c.expected) << c.name;
    }
}

TEST(CompassDegrees, NorthIsUpAndEastIsRight) {
    struct Case {
        float degrees;
        float radians;
    } cases[] = {
        {0.0f, -3.1415927f / 2.0f},   {90.0f, 0.0f},        {180.0f, 3.1415927f / 2.0f},
        {270.0f, 3.1415927f},         {-90.0f, 3.1415927f}, {450.0f, 0.0f},
        {360.0f, -3.1415927f / 2.0f},
    };
    // The result is the compass angle less 90 degrees. Both 270 and -90 must give +pi rather than
    // -pi.
    for (const Case& c : cases)
        EXPECT_NEAR(compassDegreesToRadians(c.degrees), c.radians, 1e-6f) << c.degrees;
    // West is one angle, whichever way round it is named.
    EXPECT_EQ(compassDegreesToRadians(-90.0f), compassDegreesToRadians(270.0f));
}

}  // namespace
}  // namespace halcyra
