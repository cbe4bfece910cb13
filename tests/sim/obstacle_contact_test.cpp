/*
 * Sets up small zones by hand and checks what counts as an obstacle in them: structures and
 * flagged ships, rocks and terrain. EmptyZone holds the client and the zone bounds; a test fills
 * slots, rocks, tiles or gates, then asks about points close to either side of a limit. Offline
 * the ships come from client.entities, while online they come from the records held by the network
 * client. The later tests cover gate contact flags and the descriptor and radius derived from a
 * ship slot.
 */
#include "sim/collision/obstacle_contact.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "rules/byte_codec.h"
#include "sim/collision/collision_shape.h"
#include "sim/travel/zone_travel.h"
#include "tests/sim/geometry_fixtures.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using testing::ScopedZoneBounds;
using testing::square;
using testing::tileFromRows;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// A client in the open wrapping zone with every ship slot empty.
struct EmptyZone {
    // Slots are marked empty so that only ships the test itself brings in can answer a query.
    EmptyZone() {
        for (ZoneEntity& e : client.entities)
            e.alive = 0;
    }
    // Slot 0 is the own ship. The entity number equals the slot, so a test can pass the slot as
    // the number to ignore; fields not set here keep the values they had.
    ZoneEntity& ship(size_t slot, float x, float y) {
        ZoneEntity& e = client.entities[slot];
        e.alive = 1;
        e.entityNumber = static_cast<int32_t>(slot);
        e.x = x;
        e.y = y;
        return e;
    }
    // Placed with kind 3, the rock takes outline row 5, as placed kinds below 80 are offset by 2.
    // The reference points into client.obstacles, so adding another rock may invalidate it.
    WorldObstacle& rock(float x, float y, float radius) {
        WorldObstacle o;
        o.x = x;
        o.y = y;
        o.radius = radius;
        o.active = 1;
        o.placed = 1;
        o.shapeKind = 3;
        client.obstacles.push_back(o);
        return client.obstacles.back();
    }
    // Declared before the client so the bounds are in force while it is constructed and are put
    // back only after it is destroyed.
    ScopedZoneBounds bounds{kOpenZoneBounds};
    GameClient client;
};

// A server ship record: present flags, type and variant at a position.
ReplicatedShip replicatedShip(uint8_t flags, uint8_t type, uint8_t variant, float x, float y) {
    ReplicatedShip r{};
    // The number and position are written in sequence; flags, type and variant sit at fixed bytes
    // 40, 46 and 47, and bytes not set stay zero.
    ByteWriter w(r);
    w.u32(91);
    w.f32(x);
    w.f32(y);
    r[40] = flags;
    r[46] = type;
    r[47] = variant;
    return r;
}

// The farthest vertex of a shape, relative to its position.
WorldPoint farthestVertex(const CollisionShape& s) {
    // Starting from the origin means a shape without points returns (0, 0), which pastVertex
    // cannot use, since it divides by the vertex's length.
    WorldPoint best{0, 0};
    for (uint32_t i = 0; i < s.count; ++i)
        if (std::hypot(s.points[i].x, s.points[i].y) > std::hypot(best.x, best.y))
            best = {s.points[i].x, s.points[i].y};
    return best;
}

// The point `beyond` Rz further out than vertex v, seen from `centre`.
WorldPoint pastVertex(WorldPoint centre, WorldPoint v, float beyond) {
    // For a vertex 50 out, `beyond` 8 gives a scale of 1.16 and a point 58 out; a negative value
    // lands short of the vertex.
    const float scale = 1 + beyond / std::hypot(v.x, v.y);
    return {centre.x + v.x * scale, centre.y + v.y * scale};
}

TEST(CollisionShapeHitsObstacle, TheForgeIsACircleOf850) {
    EmptyZone zone;
    ZoneEntity& forge = zone.ship(5, 1000, 0);
    forge.shapeKind = 20;
    const CollisionShape probe = makeCircleShape(10);
    // The forge's near rim is at x 1000 - 850 = 150 and the probe adds 10, so contact begins at x
    // 140: 145 hits, 135 does not.
    EXPECT_TRUE(collisionShapeHitsObstacle(&zone.client, {145, 0}, probe, 0));
    EXPECT_FALSE(collisionShapeHitsObstacle(&zone.client, {135, 0}, probe, 0));
    EXPECT_TRUE(collisionShapeHitsObstacle(&zone.client, {1000, 855}, probe, 0));
}

TEST(CollisionShapeHitsObstacle, WhichZoneShipsAreObstacles) {
    struct Case {
        std::string name;
        uint8_t shapeKind;
        uint8_t shapeFlagB;
        uint8_t alive;
        int32_t ignore;
        bool hit;
    };
    // The probe sits on the ship's own position, so only eligibility decides. Types 6 and 13 count
    // without a flag, type 1 only with shapeFlagB; `ignore` 7 matches the entity number and 8 does
    // not.
    const std::vector<Case> cases = {
        {"a structure", 13, 0, 1, 0, true},
        {"the smallest structure type", 6, 0, 1, 0, true},
        {"a flagged obstacle of a ship type", 1, 1, 1, 0, true},
        {"a ship that is no obstacle", 1, 0, 1, 0, false},
        {"a type just outside the structures", 12, 0, 1, 0, false},
        {"a destroyed structure", 13, 0, 0, 0, false},
        {"the structure asking about itself", 13, 0, 1, 7, false},
        {"another entity asking", 13, 0, 1, 8, true},
    };
    for (const Case& c : cases) {
        EmptyZone zone;
        ZoneEntity& e = zone.ship(7, 400, 300);
        e.shapeKind = c.shapeKind;
        e.shapeFlagB = c.shapeFlagB;
        e.shapeVariant = 1;
        e.alive = c.alive;
        EXPECT_EQ(collisionShapeHitsObstacle(&zone.client, {400, 300}, square(4), c.ignore), c.hit)
            << c.name;
    }
}

TEST(CollisionShapeHitsObstacle, TheOwnShipIsNeverAnObstacleToItself) {
    EmptyZone zone;
    ZoneEntity& own = zone.client.entities[0];
    own.alive = 1;
    own.shapeKind = 20;
    own.shapeFlagB = 1;
    // Slot 0 has been given what makes another ship an obstacle, yet it is passed over whether the
    // ignored number is 0 or -1.
    EXPECT_FALSE(collisionShapeHitsObstacle(&zone.client, {0, 0}, square(4), 0));
    EXPECT_FALSE(collisionShapeHitsObstacle(&zone.client, {0, 0}, square(4), -1));
}

TEST(CollisionShapeHitsObstacle, StructuresTakeTheOutlineOfTheirVariant) {
    for (uint8_t variant : {0, 5, 6, 200}) {
        EmptyZone zone;
        ZoneEntity& e = zone.ship(9, -300, 200);
        e.shapeKind = 15;
        e.shapeVariant = variant;
        e.angle = 0.6f;
        // Variants above 5 all take the one fallback outline.
        const CollisionShape outline = buildHullPolygon(variant, 15, 0.6f, false, false, false, -1);
        // The outline index is 15 + 20 * variant, so variant 5 is entry 115, while 6 and 200 share
        // genericShape(0).
        EXPECT_EQ(outline.count,
                  variant > 5 ? genericShape(0).count : entityShape(15 + 20 * variant).count);
        // The farthest vertex gives a limit known exactly: placed 2 beyond it, the dot with its
        // radius of 0.5 still stays 1.5 clear.
        const WorldPoint v = farthestVertex(outline);
        const CollisionShape dot = makeCircleShape(0.5f);
        EXPECT_TRUE(
            collisionShapeHitsObstacle(&zone.client, pastVertex({-300, 200}, v, -2), dot, 0))
            << int(variant);
        EXPECT_FALSE(
            collisionShapeHitsObstacle(&zone.client, pastVertex({-300, 200}, v, 2), dot, 0))
            << int(variant);
    }
}

TEST(CollisionShapeHitsObstacle, StructuresAcrossTheSeam) {
    EmptyZone zone;
    ZoneEntity& e = zone.ship(4, 2590, 0);
    e.shapeKind = 1;
    e.shapeFlagB = 1;
    // Across the seam the two are 10 + 10 = 20 apart; measured straight they would be 5180 apart.
    EXPECT_TRUE(collisionShapeHitsObstacle(&zone.client, {-2590, 0}, square(5), 0));
    // With these bounds the two sides no longer join. This guard is destroyed before the zone's
    // own, so each puts back the bounds it found.
    ScopedZoneBounds closed({2600, 2600, 0, 0});
    EXPECT_FALSE(collisionShapeHitsObstacle(&zone.client, {-2590, 0}, square(5), 0));
}

TEST(CollisionShapeHitsObstacle, OnlineTheServersShipsAreTheObstacles) {
    struct Case {
        std::string name;
        uint8_t flags;
        uint8_t type;
        bool hit;
    };
    // Bit 0x01 marks a ship as present and 0x80 as an obstacle: 0x80 alone is a destroyed one, and
    // 0x01 alone still hits for type 13 but not for type 2.
    const std::vector<Case> cases = {
        {"a present flagged obstacle", 0x81, 6, true},
        {"a present structure without the flag", 0x01, 13, true},
        {"the forge", 0x81, 20, true},
        {"a ship that is no obstacle", 0x01, 2, false},
        {"a destroyed obstacle", 0x80, 6, false},
    };
    for (const Case& c : cases) {
        EmptyZone zone;
        zone.client.networkStarted = 1;
        testing::NetworkClientAccess::state(zone.client.network)
            .zoneShips.push_back(replicatedShip(c.flags, c.type, 0, 300, 0));
        EXPECT_EQ(collisionShapeHitsObstacle(&zone.client, {300, 0}, square(4), 0), c.hit)
            << c.name;
        EXPECT_FALSE(collisionShapeHitsObstacle(&zone.client, {300, 1500}, square(4), 0)) << c.name;
    }
}

TEST(CollisionShapeHitsObstacle, OnlineTheLocalShipTableIsNotAsked) {
    EmptyZone zone;
    zone.ship(5, 0, 0).shapeKind = 20;
    // Shows first that the slot does hit offline; otherwise the false below would prove nothing.
    ASSERT_TRUE(collisionShapeHitsObstacle(&zone.client, {0, 0}, square(4), 0));
    zone.client.networkStarted = 1;
    EXPECT_FALSE(collisionShapeHitsObstacle(&zone.client, {0, 0}, square(4), 0));
}

TEST(CollisionShapeHitsObstacle, RocksAndTerrain) {
    EmptyZone zone;
    WorldObstacle& rock = zone.rock(500, 0, 50);
    EXPECT_TRUE(collisionShapeHitsObstacle(&zone.client, {500, 0}, square(4), 0));
    EXPECT_FALSE(collisionShapeHitsObstacle(&zone.client, {700, 0}, square(4), 0));
    rock.active = 0;
    EXPECT_FALSE(collisionShapeHitsObstacle(&zone.client, {500, 0}, square(4), 0));

    // One solid cell from -600 to -480 on both axes; the probe at x -400 reaches only to -404.
    zone.client.terrainTiles.push_back(tileFromRows(-600, -600, 120, {"#"}));
    EXPECT_TRUE(collisionShapeHitsObstacle(&zone.client, {-540, -540}, square(4), 0));
    EXPECT_FALSE(collisionShapeHitsObstacle(&zone.client, {-400, -540}, square(4), 0));
    // A coordinate that is not a number must hit nothing; in C++ converting it to a whole cell
    // index is undefined.
    EXPECT_FALSE(collisionShapeHitsObstacle(&zone.client, {kNan, -540}, square(4), 0));
}

TEST(ObstacleOutline, TheRowFollowsPlacementAndKind) {
    struct Case {
        std::string name;
        uint8_t placed;
        uint8_t kind;
        uint8_t variantFlag;
        int row;
    };
    // A placed kind below 80 gives row kind + 2, so 0 gives 2 and 79 gives 81. From 80 on, or when
    // not placed, variantFlag alone picks row 1 or 0.
    const std::vector<Case> cases = {
        {"a placed asteroid cell", 1, 0, 0, 2},
        {"the last asteroid cell", 1, 79, 1, 81},
        {"a placed kind past the cells with the flag", 1, 80, 1, 1},
        {"a placed kind past the cells without it", 1, 255, 0, 0},
        {"not placed with the flag: alien wreckage", 0, 3, 1, 1},
        {"not placed: station debris", 0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        WorldObstacle o;
        o.radius = 43;
        o.angle = 1.3f;
        o.placed = c.placed;
        o.shapeKind = c.kind;
        o.variantFlag = c.variantFlag;
        const CollisionShape got = obstacleOutline(o);
        // Radius 43 becomes a scale of 43 / 0.86 = 50 on both axes. The points are compared
        // exactly, so obstacleOutline has to arrive at the very same floats.
        const CollisionShape want =
            transformHullShape(obstacleShape(c.row), 1.3f, 43 / 0.86f, 43 / 0.86f);
        ASSERT_EQ(got.count, want.count) << c.name;
        for (uint32_t i = 0; i < got.count; ++i) {
            EXPECT_EQ(got.points[i].x, want.points[i].x) << c.name;
            EXPECT_EQ(got.points[i].y, want.points[i].y) << c.name;
        }
    }
}

TEST(IsPositionObstructed, WithinTheRadiusOfARocksOutline) {
    EmptyZone zone;
    const WorldObstacle& rock = zone.rock(500, 100, 50);
    const WorldPoint v = farthestVertex(obstacleOutline(rock));
    // The farthest vertex lies on the circle around the whole outline, so no other part is nearer
    // and the point is 8 away: radius 10 reaches it, 6 does not.
    const WorldPoint eightOut = pastVertex({500, 100}, v, 8);
    EXPECT_TRUE(isPositionObstructed(&zone.client, eightOut, 10));
    EXPECT_FALSE(isPositionObstructed(&zone.client, eightOut, 6));
    EXPECT_TRUE(isPositionObstructed(&zone.client, {500, 100}, 1));
    EXPECT_FALSE(isPositionObstructed(&zone.client, {kNan, 100}, 10));
    zone.client.terrainTiles.push_back(tileFromRows(-600, -600, 120, {"#"}));
    // The tile's right side is at -480, 10 from the point and so between the two radii.
    EXPECT_TRUE(isPositionObstructed(&zone.client, {-470, -540}, 15));
    EXPECT_FALSE(isPositionObstructed(&zone.client, {-470, -540}, 5));
}

TEST(IsPositionBlocked, KeepOutsAroundShipsRocksAndTerrain) {
    struct Case {
        std::string name;
        WorldPoint point;
        int32_t ignored;
        bool blocked;
    };
    // Radius 20 throughout: own ship keep-out 20 + 24 + 56, elite 20 + 24 + 36, other 20 + 24 + 27.
    const std::vector<Case> cases = {
        {"inside the own ship's keep-out", {99, 0}, -1, true},
        {"just outside the own ship's keep-out", {101, 0}, -1, false},
        {"the own ship ignored", {50, 0}, 0, false},
        {"inside an elite pilot's keep-out", {1000, 79}, -1, true},
        {"just outside an elite pilot's keep-out", {1000, 81}, -1, false},
        {"inside another ship's keep-out", {-1000, 70}, -1, true},
        {"just outside another ship's keep-out", {-1000, 72}, -1, false},
        {"the pilot itself ignored", {-1000, 10}, 3, false},
        {"a dead ship keeps nothing out", {0, 1000}, -1, false},
        {"inside a rock's circle", {500, -1069}, -1, true},
        {"just outside a rock's circle", {500, -1071}, -1, false},
        {"touching terrain", {-540, -470}, -1, true},
        {"across the seam from another ship", {1600, 2590}, -1, true},
    };
    // With radius 20 the keep-outs come to 100 for the own ship, 80 for the elite in slot 17, 71
    // for the others and 70 for the rock of radius 50, hence the points 1 to either side. The
    // terrain point is 10 above the tile's upper side at -480, and the point at y 2590 is 20
    // across the seam from slot 12.
    EmptyZone zone;
    zone.ship(0, 0, 0);
    zone.ship(17, 1000, 0).elite = 1;
    zone.ship(3, -1000, 0);
    zone.ship(9, 0, 1000).alive = 0;
    zone.ship(12, 1600, -2590);
    zone.rock(500, -1000, 50);
    zone.client.terrainTiles.push_back(tileFromRows(-600, -600, 120, {"#"}));
    for (const Case& c : cases)
        EXPECT_EQ(isPositionBlocked(&zone.client, c.point, 20, c.ignored), c.blocked) << c.name;
}

TEST(IsOpenPointCandidate, InsideTheBoxAndClearOfEverything) {
    struct Case {
        std::string name;
        WorldPoint point;
        bool open;
    };
    const std::vector<Case> cases = {
        {"an open point", {500, -500}, true},
        {"not a number", {kNan, 0}, false},
        {"infinite", {std::numeric_limits<float>::infinity(), 0}, false},
        {"on the box's edge", {1000, 0}, true},
        {"outside the box", {1000.5f, 0}, false},
        {"too near the zone centre", {200, 100}, false},
        {"exactly the centre clearance away", {300, 0}, true},
        {"too near terrain", {-740, -840}, false},
        {"clear of terrain", {-700, -840}, true},
        {"too near a rock", {689, 600}, false},
        {"clear of a rock", {691, 600}, true},
    };
    EmptyZone zone;
    zone.rock(600, 600, 40);
    zone.client.terrainTiles.push_back(tileFromRows(-900, -900, 120, {"#"}));
    // The box limits are followed by a centre clearance of 300 and a clearance of 50 from objects.
    // The rock of radius 40 thus keeps points 90 away: x 689 is 89 off, 691 is 91 off. The tile
    // ends at x -780, so -740 is 40 away and -700 is 80 away.
    const OpenPointTest test{&zone.client, -1000, 1000, -1000, 1000, 300, 50};
    for (const Case& c : cases)
        EXPECT_EQ(isOpenPointCandidate(test, c.point), c.open) << c.name;
}

TEST(FlagObjectsUnderOwnHull, GatesUnderTheHullAreMarked) {
    EmptyZone zone;
    ZoneEntity& own = zone.ship(0, 0, 0);
    own.angle = 0.4f;
    zone.client.activeShipClass = 1;
    // Class and angle must match those given to the client, or the gates would be placed around a
    // different outline from the one tested.
    const CollisionShape hull = placedClassOutline(1, 0.4f);
    const WorldPoint v = farthestVertex(hull);
    ZoneGate near;
    near.x = pastVertex({0, 0}, v, 97).x;
    near.y = pastVertex({0, 0}, v, 97).y;
    ZoneGate far = near;
    far.x = pastVertex({0, 0}, v, 99).x;
    far.y = pastVertex({0, 0}, v, 99).y;
    far.contactFlag = 1;  // a flag left from before is cleared
    zone.client.gates = {near, far};
    flagObjectsUnderOwnHull(&zone.client);
    EXPECT_EQ(zone.client.gates[0].contactFlag, 1);
    EXPECT_EQ(zone.client.gates[1].contactFlag, 0);
}

TEST(FlagObjectsUnderOwnHull, WithoutAClassTheHullIsACircle) {
    EmptyZone zone;
    zone.ship(0, 2590, 0);
    // Class 0 selects the circle. The ship is 10 short of the seam, so gates 136 and 138 past it
    // are 146 and 148 away.
    zone.client.activeShipClass = 0;
    ZoneGate gate;
    gate.size = 90;
    // 90 + 49 + 8 = 147 reaches across the seam: 146 away, then 148 away.
    gate.x = -2600 + 136;
    gate.y = 0;
    ZoneGate beyond = gate;
    beyond.x = -2600 + 138;
    zone.client.gates = {gate, beyond};
    flagObjectsUnderOwnHull(&zone.client);
    EXPECT_EQ(zone.client.gates[0].contactFlag, 1);
    EXPECT_EQ(zone.client.gates[1].contactFlag, 0);
}

// The release only clears: a gate under the hull whose flag is 0 stays at 0, where
// flagObjectsUnderOwnHull would mark it.
TEST(ReleaseGateContacts, AGateStaysMarkedOnlyWhileItLiesUnderTheHull) {
    const CollisionShape hull = placedClassOutline(1, 0.4f);
    const WorldPoint v = farthestVertex(hull);
    struct Case {
        const char* name;
        int32_t hullClass;
        float shipX;
        WorldPoint gate;
        uint8_t flagBefore;
        uint8_t flagAfter;
    };
    // Past the hull's farthest vertex a gate of size 90 reaches 98; without a class the hull is a
    // circle that reaches 90 + 57 = 147, here across the zone's seam (146 and 148 away).
    const Case cases[] = {
        {"still under the outline", 1, 0, pastVertex({0, 0}, v, 97), 1, 1},
        {"flown clear of the outline", 1, 0, pastVertex({0, 0}, v, 99), 1, 0},
        {"never marked stays unmarked", 1, 0, pastVertex({0, 0}, v, 97), 0, 0},
        {"still under the circle", 0, 2590, {-2600 + 136, 0}, 1, 1},
        {"flown clear of the circle", 0, 2590, {-2600 + 138, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        EmptyZone zone;
        zone.ship(0, c.shipX, 0).angle = 0.4f;
        zone.client.activeShipClass = c.hullClass;
        ZoneGate gate;
        gate.x = c.gate.x;
        gate.y = c.gate.y;
        gate.contactFlag = c.flagBefore;
        zone.client.gates = {gate};
        releaseGateContacts(&zone.client);
        EXPECT_EQ(zone.client.gates[0].contactFlag, c.flagAfter) << c.name;
    }
}

TEST(EntityShapeDescriptor, TheRecordAsAReplicatedShipCarriesIt) {
    struct Case {
        std::string name;
        int32_t entityNumber;
        uint8_t hullClass;
        int32_t specialist;
        uint8_t elite, overseer, flagB;
        uint8_t wantClass;
        uint8_t wantVariant;
        uint8_t wantFlags;
    };
    // Flag bits add up from elite 0x08, overseer 0x40 and shapeFlagB 0x80, so all three give 0xC8.
    // 255 stands for none: it replaces class 0, class 22 and a negative specialist, and also the
    // class of entity 0, though its slot holds 5.
    const std::vector<Case> cases = {
        {"the own ship has no class here", 0, 5, -1, 0, 0, 0, 255, 255, 0x00},
        {"another ship keeps its class", 3, 5, -1, 0, 0, 0, 5, 255, 0x00},
        {"a class outside 1-21 is none", 3, 22, 2, 0, 0, 0, 255, 2, 0x00},
        {"class 0 is none", 3, 0, 7, 1, 0, 0, 255, 7, 0x08},
        {"the overseer is the large outline", 3, 21, 0, 0, 1, 0, 21, 0, 0x40},
        {"shape flag B is the obstacle bit", 3, 1, -5, 1, 1, 1, 1, 255, 0xC8},
    };
    for (const Case& c : cases) {
        ZoneEntity e;
        e.entityNumber = c.entityNumber;
        e.hullClass = c.hullClass;
        e.specialistIndex = c.specialist;
        e.elite = c.elite;
        e.overseer = c.overseer;
        e.shapeFlagB = c.flagB;
        // These values are the same in each case and should be carried through unchanged, with
        // shapeVariant arriving as sizeClass.
        e.shapeKind = 14;
        e.shapeVariant = 3;
        e.angle = -0.7f;
        e.shields = 12.5f;
        const HullDescriptor d = entityShapeDescriptor(e);
        EXPECT_EQ(d.hullClass, c.wantClass) << c.name;
        EXPECT_EQ(d.variant, c.wantVariant) << c.name;
        EXPECT_EQ(d.flags, c.wantFlags) << c.name;
        EXPECT_EQ(d.entityType, 14) << c.name;
        EXPECT_EQ(d.sizeClass, 3) << c.name;
        EXPECT_EQ(d.heading, -0.7f) << c.name;
        EXPECT_EQ(d.shieldValue, 12.5f) << c.name;
    }
}

TEST(EntityCollisionRadius, TheOwnShipByTheActiveClass) {
    EmptyZone zone;
    zone.client.activeShipClass = 12;
    ZoneEntity& own = zone.ship(0, 0, 0);
    own.hullClass = 3;  // the slot's class is not the active ship's
    EXPECT_EQ(entityCollisionRadius(&zone.client, own), hullClassRadius(12));
    ZoneEntity& other = zone.ship(4, 0, 0);
    other.hullClass = 3;
    EXPECT_EQ(entityCollisionRadius(&zone.client, other), hullClassRadius(3));
    // Without a class the radius falls back to the type and variant, by way of
    // entityShapeDescriptor.
    other.hullClass = 0;
    other.shapeKind = 2;
    other.shapeVariant = 1;
    EXPECT_EQ(entityCollisionRadius(&zone.client, other),
              entityHullRadius(entityShapeDescriptor(other)));
}

}  // namespace
}  // namespace halcyra
