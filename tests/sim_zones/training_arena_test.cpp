/*
 * Pins the geometry of the training arena and the way the spectator camera is held inside it. The
 * layout is built from a centre alone, so the first test compares chosen markers with offsets from
 * that centre and builds it twice to show that it repeats exactly. The second test picks the
 * centre by zone, then clamps the camera at two scales.
 */
#include "sim/missions/training_arena.h"

#include <gtest/gtest.h>

#include "client/game_client.h"

namespace halcyra {
namespace {

TEST(TrainingArena, FiftyMarkersOutsideTheBoundaryNoneAtACorner) {
    const TrainingArenaLayout a = buildTrainingArenaLayout(1000, -500);
    ASSERT_EQ(a.markers.size(), 50u);
    EXPECT_EQ(a.markers[0].x, 1000 - 12000 + 800);
    EXPECT_EQ(a.markers[0].y, -500 - 8000 - 45);
    EXPECT_EQ(a.markers[1].y, -500 + 8000 + 45);
    // With the centre at x = 1000 the arena runs from -11000 to 13000; this marker stands at
    // 12200, as far from the right corner as marker 0 is from the left one.
    EXPECT_EQ(a.markers[28].x, 1000 - 12000 + 23200);
    EXPECT_EQ(a.markers[30].x, 1000 - 12000 - 45);
    EXPECT_EQ(a.markers[31].angle, kHalfTurn);
    EXPECT_EQ(a.outerPoint.x, 1000 - 13800);
    EXPECT_EQ(a.innerPoint.x, 1000 - 11100);
    const TrainingArenaLayout b = buildTrainingArenaLayout(1000, -500);
    for (size_t i = 0; i < a.markers.size(); ++i) {
        EXPECT_EQ(a.markers[i].x, b.markers[i].x);
        EXPECT_EQ(a.markers[i].y, b.markers[i].y);
        EXPECT_EQ(a.markers[i].angle, b.markers[i].angle);
    }
}

TEST(TrainingArena, LayoutByZoneAndCameraClamp) {
    GameClient client;
    client.currentZoneKind = 1;
    EXPECT_EQ(trainingGroundsLayout(&client).centre.x, 74000.0f);
    client.currentZoneKind = 0;
    EXPECT_EQ(trainingGroundsLayout(&client).centre.y, 39652.375f);
    struct Case {
        const char* about;
        float scale, x, y, expectX, expectY;
    };
    const float cx = 73430.32f, cy = 39652.375f;
    // 1280 x 720 pixels; at 0.1 px/unit the view spans 12,800 x 7,200 units.
    const Case cases[] = {
        {"inside stays", 0.1f, cx + 100, cy - 100, cx + 100, cy - 100},
        {"far right is held", 0.1f, cx + 50000, cy, cx + 12000 - 6400, cy},
        {"zoomed out wider than the arena pins x", 0.05f, cx + 3000, cy + 5000, cx,
         cy + 8000 - 7200},
    };
    // The centre may move by the arena's half extent less half the view. At scale 0.05 the view is
    // 25,600 x 14,400 units: half its width, 12,800, exceeds 12,000, so x is pinned to the arena's
    // centre, while y keeps 8,000 - 7,200 = 800 units of play.
    for (const Case& c : cases) {
        client.spectatorScale = c.scale;
        client.spectatorCentre = {c.x, c.y};
        clampCameraToArena(&client);
        EXPECT_FLOAT_EQ(client.spectatorCentre.x, c.expectX) << c.about;
        EXPECT_FLOAT_EQ(client.spectatorCentre.y, c.expectY) << c.about;
    }
}

}  // namespace
}  // namespace halcyra
