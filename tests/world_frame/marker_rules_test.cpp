// The small rules of the world marks and the frame: the threat tint, the shared fades and radii,
// the sprite-sheet cells, the rift colours and culling, the shield flash strength.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "client/game_client.h"
#include "render/frame_composer.h"
#include "render/world/world_markers.h"

namespace halcyra {
namespace {

// The cases sit on both sides of two limits: no tint at 0.04 but one at 0.05, and a different
// colour at 0.32 and at 0.33. The expected alphas fit 0.09 + 0.3 * |threat|, for example 0.09 +
// 0.015 = 0.105 at 0.05.
TEST(WorldTint, FollowsTheThreatValue) {
    struct Case {
        float threat;
        float r, g, b, alpha;
    };
    const Case cases[] = {
        {0.04f, 0, 0, 0, 0},
        {-0.04f, 0, 0, 0, 0},
        {0.0f, 0, 0, 0, 0},
        {0.05f, 0.35f, 0.025f, 0.42f, 0.105f},
        {0.32f, 0.35f, 0.025f, 0.42f, 0.186f},
        {0.33f, 0.5f, 0.015f, 0.13f, 0.189f},
        {-0.3f, 0.015f, 0.16f, 0.5f, 0.18f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threat);
        const WorldTint tint = worldTint(c.threat);
        EXPECT_NEAR(tint.colour.a, c.alpha, 1e-5f);
        // At zero alpha the colour cannot be seen, so its channels are left open.
        if (c.alpha == 0) continue;
        EXPECT_FLOAT_EQ(tint.colour.r, c.r);
        EXPECT_FLOAT_EQ(tint.colour.g, c.g);
        EXPECT_FLOAT_EQ(tint.colour.b, c.b);
    }
    // NaN fails every ordered comparison, so it needs its own check: it must end up without a
    // tint.
    EXPECT_EQ(worldTint(std::numeric_limits<float>::quiet_NaN()).colour.a, 0.0f);
}

TEST(MarkerValues, FadeRadiusAndCells) {
    // The level climbs in a straight line from 0.08 to 0.42, so halfway it is 0.08 + 0.17, and
    // from three seconds on it stays at the top.
    EXPECT_NEAR(threeSecondFadeLevel(0.0f), 0.08f, 1e-6f);
    EXPECT_NEAR(threeSecondFadeLevel(1.5f), 0.25f, 1e-6f);
    EXPECT_NEAR(threeSecondFadeLevel(3.0f), 0.42f, 1e-6f);
    EXPECT_NEAR(threeSecondFadeLevel(40.0f), 0.42f, 1e-6f);

    // The results fit the larger of 1.04 times the first argument and the hypotenuse of the other
    // two: 2704 beats about 1118 here, and 3000 with 4000 gives 5000 below.
    EXPECT_FLOAT_EQ(paddedRadius(2600, 1000, 500), 2704.0f);
    EXPECT_FLOAT_EQ(paddedRadius(100, -5, 300), 300.0f);  // b below 0 counts as 0
    EXPECT_FLOAT_EQ(paddedRadius(100, 3000, 4000), 5000.0f);
    EXPECT_EQ(paddedRadius(0, 1, 1), 0.0f);
    EXPECT_EQ(paddedRadius(-1, 1, 1), 0.0f);
    // Infinity and NaN give a radius of 0 instead of spreading into the geometry.
    EXPECT_EQ(paddedRadius(std::numeric_limits<float>::infinity(), 1, 1), 0.0f);
    EXPECT_EQ(paddedRadius(10, std::numeric_limits<float>::quiet_NaN(), 1), 0.0f);

    // Cells are counted row by row in a 4 x 4 sheet. Cell 6 is column 2 of row 1, 0.5 to 0.75
    // across, and the inset of 0.004 trims every side.
    EXPECT_FLOAT_EQ(atlasCellLeft(6, 0.004f), 0.504f);
    EXPECT_FLOAT_EQ(atlasCellRight(6, 0.004f), 0.746f);
    EXPECT_FLOAT_EQ(atlasCellTop(6, 0.004f), 0.254f);
    EXPECT_FLOAT_EQ(atlasCellBottom(6, 0.004f), 0.496f);
    EXPECT_FLOAT_EQ(atlasCellBottom(15, 0.0f), 1.0f);
}

TEST(MarkerValues, NormalizedProduct) {
    // The product by components is (1.2, 1.6) with length 2, hence (0.6, 0.8).
    const Vec2 d = normalizedProduct({0.6f, 0.8f}, {2.0f, 2.0f});
    EXPECT_FLOAT_EQ(d.x, 0.6f);
    EXPECT_FLOAT_EQ(d.y, 0.8f);
    // A product this short counts as having no direction and gives zero.
    const Vec2 tiny = normalizedProduct({1e-5f, 0.0f}, {1.0f, 1.0f});
    EXPECT_EQ(tiny.x, 0.0f);
    const Vec2 nan = normalizedProduct({std::numeric_limits<float>::infinity(), 0}, {1, 1});
    EXPECT_EQ(nan.x, 0.0f);
    EXPECT_EQ(nan.y, 0.0f);
    EXPECT_FLOAT_EQ(lengthVec2({3, 4}), 5.0f);
}

TEST(MarkerValues, CurrentZoneAndFullScreenOverlay) {
    GameClient client;
    client.currentZoneKind = 3;
    EXPECT_EQ(currentZoneId(&client), 3);
    // The wreckage flag wins although the zone kind still holds 3.
    client.inAlienWreckageField = 1;
    EXPECT_EQ(currentZoneId(&client), 5000);

    EXPECT_FALSE(fullScreenOverlayOpen(&client));
    client.zoneChartOpen = 1;
    EXPECT_TRUE(fullScreenOverlayOpen(&client));
    // Cleared first, so that the next check rests on the failure screen alone.
    client.zoneChartOpen = 0;
    client.uplinkFailureScreen = 1;
    EXPECT_TRUE(fullScreenOverlayOpen(&client));
}

TEST(ShieldFlash, StrengthFollowsTheTimer) {
    const auto half = shieldFlashAlphas(0.21f);
    EXPECT_NEAR(half[0], 0.066f, 1e-6f);
    EXPECT_NEAR(half[1], 0.385f, 1e-6f);
    // The third alpha is the sum of the first two, 0.066 + 0.385.
    EXPECT_NEAR(half[2], 0.451f, 1e-6f);
    // Full strength is reached at 0.42 and held for longer times.
    for (float t : {0.42f, 2.0f}) {
        const auto full = shieldFlashAlphas(t);
        EXPECT_NEAR(full[0], 0.132f, 1e-6f);
        EXPECT_NEAR(full[1], 0.77f, 1e-6f);
        EXPECT_NEAR(full[2], 0.902f, 1e-6f);
    }
}

TEST(RiftGate, ColoursByFlagAndCullingMargin) {
    // The escort flag wins over descending, descending over exit.
    EXPECT_FLOAT_EQ(riftGateColours(kRiftGateEscort | kRiftGateDescending).main.a, 1.0f);
    EXPECT_FLOAT_EQ(riftGateColours(kRiftGateDescending | kRiftGateExit).main.a, 0.9f);
    EXPECT_FLOAT_EQ(riftGateColours(kRiftGateExit).main.a, 0.95f);
    EXPECT_FLOAT_EQ(riftGateColours(0).main.a, 0.92f);
    EXPECT_FLOAT_EQ(riftGateColours(0).glow.a, 0.035f);

    // The margin is 110 pixels on each side and inclusive: 100 and 110 pass, 111 does not.
    EXPECT_TRUE(riftGateOnScreen({1280 + 100, 300}, 1280, 720));
    EXPECT_FALSE(riftGateOnScreen({1280 + 111, 300}, 1280, 720));
    EXPECT_TRUE(riftGateOnScreen({-110, -110}, 1280, 720));
    EXPECT_FALSE(riftGateOnScreen({300, 720 + 111}, 1280, 720));
}

TEST(Jurisdiction, FactionColourAndRuleRows) {
    EXPECT_FLOAT_EQ(factionColour(5).r, 0.96f);
    EXPECT_FLOAT_EQ(factionColour(9).r, 0.96f);  // above 5 takes the last row
    EXPECT_STREQ(jurisdictionRuleText(3), "FACTION DEFENSE ONLY");
    // Values outside the rows, above or below, fall back to this text.
    EXPECT_STREQ(jurisdictionRuleText(7), "PEACEKEEPING");
    EXPECT_STREQ(jurisdictionRuleText(-1), "PEACEKEEPING");
}

}  // namespace
}  // namespace halcyra
