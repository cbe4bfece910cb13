/*
 * Runs tables of cases through three collision queries: a point swept against terrain, the line a
 * missile needs to its target, and a point met by a growing ring. The sweep and line tests put
 * terrain tiles into a client and hold the zone bounds fixed while they ask, because the bounds
 * decide whether a path may run across a seam. Refused input, such as points that are not finite
 * or paths too long to walk, stands beside the ordinary cases. Every table row carries a name that
 * is printed when its expectation fails.
 */
#include "sim/collision/obstacle_sweeps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "tests/sim/geometry_fixtures.h"

namespace halcyra {
namespace {

using testing::ScopedZoneBounds;
using testing::tileFromRows;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A wall of solid cells at x 0-120, y -600-600, in the open wrapping zone.
struct WalledZone {
    // Members are built before this body runs, so the bounds are in force when the tile is added.
    // Being declared first, they also outlive the client.
    WalledZone() {
        client.terrainTiles.push_back(
            tileFromRows(0, -600, 120, {"#", "#", "#", "#", "#", "#", "#", "#", "#", "#"}));
    }
    ScopedZoneBounds bounds{kOpenZoneBounds};
    GameClient client;
};

// A refused sweep has valid and hit both 0, and must hand back the start point and the given
// velocity unchanged. When hit is 1, position is the last free step before the obstacle, not the
// point of contact.
struct SweepCase {
    std::string name;
    WorldPoint start;
    WorldPoint end;
    WorldPoint velocity;
    WorldPoint position;
    WorldPoint velocityAfter;
    uint8_t valid;
    uint8_t hit;
};

// In the far side case the face at x 120 is met from the right: 124 is 4 Rz away and free, 122
// would be only 2 Rz away, so the sweep rests at 124 and -50 becomes 50. In the seam case 2605
// lies 5 Rz past the edge at 2600 and folds to -2595.
TEST(SweepPointAgainstObstacles, PathsAlongAndIntoAWall) {
    WalledZone zone;
    const std::vector<SweepCase> cases = {
        // Steps of 2 Rz from -50: the step to -2 is within the probe's 3 Rz, -4 was the last free.
        {"into the wall: the component into it turns, the other stays",
         {-50, 0},
         {50, 0},
         {100, 30},
         {-4, 0},
         {-100, 30},
         1,
         1},
        {"a velocity already leaving the wall is kept",
         {-50, 0},
         {50, 0},
         {-100, 30},
         {-4, 0},
         {-100, 30},
         1,
         1},
        {"a sweep of 1 Rz is one step", {-50, 0}, {-49, 0}, {10, 0}, {-49, 0}, {10, 0}, 1, 0},
        {"a free path ends at its end",
         {-300, 100},
         {-100, -200},
         {5, 5},
         {-100, -200},
         {5, 5},
         1,
         0},
        {"a start inside the wall is refused at once",
         {60, 0},
         {-60, 0},
         {1, 1},
         {60, 0},
         {1, 1},
         0,
         0},
        {"a start within the probe radius of the wall is refused",
         {-2, 0},
         {-60, 0},
         {1, 1},
         {-2, 0},
         {1, 1},
         0,
         0},
        {"no length: the end is the answer", {-70, 5}, {-70, 5}, {3, 4}, {-70, 5}, {3, 4}, 1, 0},
        {"from the far side the wall turns the other way",
         {170, 0},
         {100, 0},
         {-50, 0},
         {124, 0},
         {50, 0},
         1,
         1},
        {"the free side across the seam", {2595, 0}, {2605, 0}, {40, 0}, {-2595, 0}, {40, 0}, 1, 0},
        {"an end that is not a number", {-50, 0}, {kNan, 0}, {1, 0}, {-50, 0}, {1, 0}, 0, 0},
        {"a velocity that is not finite", {-50, 0}, {-40, 0}, {kInf, 0}, {-50, 0}, {kInf, 0}, 0, 0},
        {"a path longer than any zone is not walked",
         {-50, 0},
         {-50, -1e9f},
         {1, 0},
         {-50, 0},
         {1, 0},
         0,
         0},
    };
    for (const SweepCase& c : cases) {
        const SweepResult r = sweepPointAgainstObstacles(&zone.client, c.start, c.end, c.velocity);
        EXPECT_NEAR(r.position.x, c.position.x, 1e-3f) << c.name;
        EXPECT_NEAR(r.position.y, c.position.y, 1e-3f) << c.name;
        // Velocity is compared exactly, since turning a component only flips its sign and loses no
        // bits, while the stepped position gets a tolerance. An infinite component equals itself
        // here, but a NaN would not, so no row expects one.
        EXPECT_EQ(r.velocity.x, c.velocityAfter.x) << c.name;
        EXPECT_EQ(r.velocity.y, c.velocityAfter.y) << c.name;
        EXPECT_EQ(r.valid, c.valid) << c.name;
        EXPECT_EQ(r.hit, c.hit) << c.name;
    }
}

TEST(SweepPointAgainstObstacles, AlongAWallOnlyTheComponentIntoItTurns) {
    WalledZone zone;
    // Slanting into the wall's left face: only the x move runs into it.
    const SweepResult r =
        sweepPointAgainstObstacles(&zone.client, {-40, -100}, {20, 100}, {60, 200});
    EXPECT_EQ(r.valid, 1);
    EXPECT_EQ(r.hit, 1);
    EXPECT_EQ(r.velocity.x, -60);
    EXPECT_EQ(r.velocity.y, 200);
    // Wherever the slanted steps stop, the last free point must still keep the probe's 3 Rz from
    // the face at x 0.
    EXPECT_LE(r.position.x, -3);
    // Slanting up into a ceiling: only the y move runs into it, so x keeps its sign.
    GameClient ceiling;
    ceiling.terrainTiles.push_back(tileFromRows(-600, 0, 120, {"##########"}));
    const SweepResult up = sweepPointAgainstObstacles(&ceiling, {-100, -40}, {-40, 20}, {60, 60});
    EXPECT_EQ(up.hit, 1);
    EXPECT_EQ(up.velocity.x, 60);
    EXPECT_EQ(up.velocity.y, -60);
    EXPECT_LE(up.position.y, -3);
    // Into a lone cell's corner both single moves are blocked: both components turn.
    ScopedZoneBounds bounds(kOpenZoneBounds);
    GameClient corner;
    corner.terrainTiles.push_back(tileFromRows(0, 0, 120, {"#"}));
    const SweepResult c = sweepPointAgainstObstacles(&corner, {-20, -20}, {10, 10}, {7, 9});
    EXPECT_EQ(c.hit, 1);
    EXPECT_EQ(c.velocity.x, -7);
    EXPECT_EQ(c.velocity.y, -9);
}

// The start is 3.00001 Rz from the face and just clears the probe radius of 3, while the end at
// 2.99995 does not. A free start must not make so short a sweep valid.
TEST(SweepPointAgainstObstacles, AnEndInsideTerrainIsNotAFreePoint) {
    WalledZone zone;
    // Shorter than the smallest step: only the end is tested.
    const SweepResult r =
        sweepPointAgainstObstacles(&zone.client, {-3.00001f, 0}, {-3.0f + 0.00005f, 0}, {1, 0});
    EXPECT_EQ(r.valid, 0);
}

// With the last 18 Rz left out, a line to x -18 is probed no further than -36, while one to x 40
// is probed up to 22, inside the wall. The seam line runs the short way, 200 Rz across the edge;
// taken straight it would be 5000 Rz long and cross the wall at y 300.
TEST(IsMissileLineClear, ProbesAlongTheLine) {
    WalledZone zone;
    struct Case {
        std::string name;
        WorldPoint from;
        WorldPoint to;
        bool clear;
    };
    const std::vector<Case> cases = {
        {"a target closer than 1 Rz is always clear, even inside a wall",
         {60, 0},
         {60.5f, 0},
         true},
        {"a free line", {-400, 0}, {-100, 200}, true},
        {"through the wall", {-200, 0}, {300, 0}, false},
        // Probes stop 18 Rz short: a line ending just beyond the wall's reach is clear.
        {"stopping short of the wall", {-200, 0}, {-18, 0}, true},
        {"a probe reaching the wall", {-200, 0}, {40, 0}, false},
        {"around the seam", {-2500, 300}, {2500, 300}, true},
        {"from a point that is not a number", {kNan, 0}, {-100, 0}, false},
        {"to an infinite point", {-100, 0}, {-kInf, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isMissileLineClear(&zone.client, c.from, c.to), c.clear) << c.name;
}

// The client has no terrain at all, so the first answer can only come from the length of 18
// million Rz. The second line, 4000 Rz long in the same bounds, shows that the large zone is not
// what refuses it.
TEST(IsMissileLineClear, ALineLongerThanAnyZoneIsNotWalked) {
    ScopedZoneBounds bounds({1e7f, 1e7f, 0, 0});
    GameClient client;
    EXPECT_FALSE(isMissileLineClear(&client, {-9e6f, 0}, {9e6f, 0}));
    EXPECT_TRUE(isMissileLineClear(&client, {-2000, 0}, {2000, 0}));
}

// The motion is the displacement over the whole step, not a speed per second. The point moving out
// from 60 by 40 ends at 100 while the ring ends at 70, so they never meet; read as a speed, it
// would reach only 64 and be overtaken.
struct RingCase {
    std::string name;
    WorldPoint offset;
    WorldPoint motion;
    float age;
    float step;
    bool crosses;
};

// The ring's life is cut off at age 0.5, even in the middle of a step. From age 0.49 it grows from
// 98 to 100, so 99 is met and 101 is not, though an uncut step of 0.1 would have carried it to
// 118.
TEST(SweptCircleOverlap, PointsCrossingTheFrontOfAGrowingRing) {
    // Growth 100: the ring's radius is 200 x its age, 50 at a quarter second, 70 a tenth later.
    const std::vector<RingCase> cases = {
        {"at rest exactly on the edge", {50, 0}, {0, 0}, 0.25f, 0.1f, true},
        {"at rest just outside, overtaken during the step", {55, 0}, {0, 0}, 0.25f, 0.1f, true},
        {"at rest inside, never met", {20, 0}, {0, 0}, 0.25f, 0.1f, false},
        {"at rest beyond the step's growth", {75, 0}, {0, 0}, 0.25f, 0.1f, false},
        {"moving in through the edge", {60, 0}, {-30, 0}, 0.25f, 0.1f, true},
        {"moving out ahead of the ring", {60, 0}, {40, 0}, 0.25f, 0.1f, false},
        {"far beyond the ring's reach", {200, 0}, {0, 0}, 0.25f, 0.1f, false},
        {"a ring of age 0.5 is gone", {100, 0}, {0, 0}, 0.5f, 0.1f, false},
        {"a step of 0 crosses nothing", {50, 0}, {0, 0}, 0.25f, 0.0f, false},
        // At 0.49 s only a hundredth of the step remains: the ring ends at radius 100.
        {"the ring's last moments reach a point inside its end",
         {99, 0},
         {0, 0},
         0.49f,
         0.1f,
         true},
        {"but not one beyond it", {101, 0}, {0, 0}, 0.49f, 0.1f, false},
        {"a new ring sweeps out from the centre", {10, 0}, {0, 0}, 0.0f, 0.1f, true},
        {"an offset that is not a number", {kNan, 0}, {0, 0}, 0.25f, 0.1f, false},
        {"an age that is not a number", {50, 0}, {0, 0}, kNan, 0.1f, false},
    };
    for (const RingCase& c : cases)
        EXPECT_EQ(
            sweptCircleOverlap(c.offset.x, c.offset.y, c.motion.x, c.motion.y, c.age, c.step, 100),
            c.crosses)
            << c.name;
}

}  // namespace
}  // namespace halcyra
