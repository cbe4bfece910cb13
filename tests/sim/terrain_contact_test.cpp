/*
 * Checks how circles and outlined shapes meet the solid cells of terrain tiles: whether they
 * touch, how deep, and which way the push-out points. The circle query works on a client's whole
 * tile list under the current zone bounds, while the shape query takes a single tile and an offset
 * to its centre. Several tests also ask the general obstacle query, which has to agree with them
 * on the same terrain. Tiles with broken dimensions and points or radii that are not numbers must
 * give no contact.
 */
#include "sim/collision/terrain_contact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "sim/collision/collision_shape.h"
#include "sim/collision/obstacle_contact.h"
#include "tests/sim/geometry_fixtures.h"

namespace halcyra {
namespace {

using testing::ScopedZoneBounds;
using testing::square;
using testing::tileFromRows;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Each component of a unit vector at 45 degrees, one over the square root of two.
constexpr float kDiagonal = 0.70710677f;

// Three by three cells of 120 Rz from the origin; the middle one (120-240 on both axes) solid.
TerrainTile middleCellTile() {
    return tileFromRows(0, 0, 120, {"...", ".#.", "..."});
}

// The normal is the direction that pushes the circle out of the cell, and depth is how far it must
// move. Both are left empty in rows without contact, where they are not checked.
struct TerrainCase {
    std::string name;
    WorldPoint point;
    float radius;
    bool contact;
    WorldPoint normal;
    float depth;
};

// With the centre inside the cell, depth is the distance to the nearest edge plus the radius: at
// (178, 180) the left edge is 58 away, which gives 68. With the centre outside, it is the radius
// less the distance, so 5 Rz off an edge or corner leaves 5. A distance equal to the radius is no
// contact.
TEST(FindTerrainContact, DepthAndPushOutAroundASolidCell) {
    ScopedZoneBounds bounds(kOpenZoneBounds);
    GameClient client;
    client.terrainTiles.push_back(middleCellTile());
    // Moving this far on both axes puts the point exactly 5 Rz from the corner.
    const float outside = 5 * kDiagonal;
    const std::vector<TerrainCase> cases = {
        {"at the cell's centre the y axis wins the tie, upward at 0",
         {180, 180},
         10,
         true,
         {0, 1},
         70},
        {"just below the centre pushes down", {180, 179}, 10, true, {0, -1}, 69},
        {"just left of the centre pushes left", {178, 180}, 10, true, {-1, 0}, 68},
        {"5 Rz beyond a corner pushes along the diagonal",
         {240 + outside, 240 + outside},
         10,
         true,
         {kDiagonal, kDiagonal},
         5},
        {"5 Rz beyond the lower left corner",
         {120 - outside, 120 - outside},
         10,
         true,
         {-kDiagonal, -kDiagonal},
         5},
        {"beside an edge within the radius", {245, 180}, 10, true, {1, 0}, 5},
        {"exactly the radius away touches nothing", {250, 180}, 10, false, {}, 0},
        {"an open cell", {60, 60}, 10, false, {}, 0},
        {"far outside the tile", {1000, -900}, 50, false, {}, 0},
    };
    for (const TerrainCase& c : cases) {
        TerrainContact contact;
        // The assertion stops the test on a wrong answer, before a contact that was not filled in
        // is read. The call after it, without an output, must give the same answer.
        ASSERT_EQ(findTerrainContact(&client, c.point, c.radius, &contact), c.contact) << c.name;
        EXPECT_EQ(findTerrainContact(&client, c.point, c.radius), c.contact) << c.name;
        if (!c.contact) continue;
        EXPECT_NEAR(contact.normal.x, c.normal.x, 1e-5f) << c.name;
        EXPECT_NEAR(contact.normal.y, c.normal.y, 1e-5f) << c.name;
        EXPECT_NEAR(contact.depth, c.depth, 1e-3f) << c.name;
    }
}

// Each cell is measured on its own. At (200, 180) the first cell's right edge is 40 away, so its
// depth is 40 + 50 = 90, while the second cell is 40 off and gives only 50 - 40 = 10. At (280,
// 180) the two swap roles, so neither keeping the first nor taking the last would pass both.
TEST(FindTerrainContact, TheDeepestCellWinsInEitherOrder) {
    ScopedZoneBounds bounds(kOpenZoneBounds);
    GameClient client;
    client.terrainTiles.push_back(tileFromRows(0, 0, 120, {"....", ".##.", "...."}));
    TerrainContact contact;
    // Mostly in the first cell, reaching the second.
    ASSERT_TRUE(findTerrainContact(&client, {200, 180}, 50, &contact));
    EXPECT_EQ(contact.normal.x, 1);
    EXPECT_FLOAT_EQ(contact.depth, 90);
    // Mostly in the second cell, which is met later and replaces the shallower first.
    ASSERT_TRUE(findTerrainContact(&client, {280, 180}, 50, &contact));
    EXPECT_EQ(contact.normal.x, -1);
    EXPECT_FLOAT_EQ(contact.depth, 90);
}

TEST(FindTerrainContact, TerrainIsMetAcrossTheSeamOfAWrappingZone) {
    // One solid cell against the right edge (x 2480-2600); the point lies 5 Rz past the seam.
    const TerrainTile edge = tileFromRows(2480, -60, 120, {"#"});
    {
        ScopedZoneBounds bounds(kOpenZoneBounds);
        GameClient client;
        client.terrainTiles.push_back(edge);
        TerrainContact contact;
        // Across the seam -2595 is the same place as 2605, 5 Rz right of the tile's edge at 2600,
        // so a radius of 10 leaves a depth of 5 and a push toward +x.
        ASSERT_TRUE(findTerrainContact(&client, {-2595, 0}, 10, &contact));
        EXPECT_NEAR(contact.depth, 5, 1e-3f);
        EXPECT_NEAR(contact.normal.x, 1, 1e-6f);
        EXPECT_TRUE(collisionShapeHitsObstacle(&client, {-2595, 0}, makeCircleShape(10), 0));
    }
    {
        // The same extents with wrapping off: the tile is now thousands of Rz away, so both
        // queries must miss it.
        ScopedZoneBounds bounds({2600, 2600, 0, 0});
        GameClient client;
        client.terrainTiles.push_back(edge);
        EXPECT_FALSE(findTerrainContact(&client, {-2595, 0}, 10));
        EXPECT_FALSE(collisionShapeHitsObstacle(&client, {-2595, 0}, makeCircleShape(10), 0));
    }
}

// The value 3e38 is finite but far too large for an integer cell index. Converting such a float to
// an integer is undefined in C++, so the range has to be limited before the conversion.
TEST(FindTerrainContact, PointsThatAreNotNumbersTouchNothing) {
    ScopedZoneBounds bounds(kCaveZoneBounds);
    GameClient client;
    client.terrainTiles.push_back(middleCellTile());
    for (WorldPoint p : {WorldPoint{kNan, 180}, WorldPoint{180, kNan}, WorldPoint{kInf, 180},
                         WorldPoint{-kInf, -kInf}, WorldPoint{3e38f, 180}})
        EXPECT_FALSE(findTerrainContact(&client, p, 10)) << p.x << " " << p.y;
    EXPECT_FALSE(findTerrainContact(&client, {180, 180}, kNan));
    // A huge radius reaches every cell of the tile, and no index beyond it.
    EXPECT_TRUE(findTerrainContact(&client, {180, 180}, 1e30f));
    // The point lies far outside the tile, yet an infinite radius still reaches it.
    EXPECT_TRUE(findTerrainContact(&client, {-40000, 20000}, kInf));
}

struct BadTileCase {
    std::string name;
    TerrainTile tile;
};

TEST(FindTerrainContact, TilesThatDescribeNoGridAreSolidNowhere) {
    ScopedZoneBounds bounds(kOpenZoneBounds);
    std::vector<BadTileCase> cases;
    // Starts from a fully solid 3 by 3 tile and breaks one property. Unbroken, the tile would be
    // hit at (180, 180), so a miss can only come from the change.
    auto add = [&cases](std::string name, auto change) {
        TerrainTile t = tileFromRows(0, 0, 120, {"###", "###", "###"});
        change(t);
        cases.push_back({std::move(name), std::move(t)});
    };
    add("fewer bytes than cells", [](TerrainTile& t) { t.cells.resize(4); });
    add("no bytes at all", [](TerrainTile& t) { t.cells.clear(); });
    add("more rows than bytes", [](TerrainTile& t) { t.rows = 3000; });
    // The product is 2 to the power 32, which wraps to 0 in 32 bits and would then seem to fit in
    // the 9 bytes. The cell count has to be worked out in a wider type.
    add("columns and rows whose product overflows 32 bits", [](TerrainTile& t) {
        t.columns = 65536;
        t.rows = 65536;
    });
    add("negative columns", [](TerrainTile& t) { t.columns = -3; });
    add("no rows", [](TerrainTile& t) { t.rows = 0; });
    add("cells of size 0", [](TerrainTile& t) { t.cellSize = 0; });
    add("cells of negative size", [](TerrainTile& t) { t.cellSize = -120; });
    // A NaN fails every ordered comparison, so a test for size <= 0 lets it through, while
    // requiring size > 0 to hold rejects it.
    add("cells whose size is not a number", [](TerrainTile& t) { t.cellSize = kNan; });
    add("an origin that is not a number", [](TerrainTile& t) { t.originX = kNan; });
    for (const BadTileCase& c : cases) {
        GameClient client;
        client.terrainTiles.push_back(c.tile);
        EXPECT_FALSE(findTerrainContact(&client, {180, 180}, 10)) << c.name;
        // A zero offset puts the shape on the tile's own centre, so this asks about the same place
        // as the calls around it.
        EXPECT_FALSE(shapeHitsTerrainTile(square(20), {0, 0}, c.tile)) << c.name;
        EXPECT_FALSE(collisionShapeHitsObstacle(&client, {180, 180}, square(20), 0)) << c.name;
    }
}

struct TileShapeCase {
    std::string name;
    CollisionShape shape;
    WorldPoint position;
    bool hit;
};

// The square's argument is half its side: at x 110 a half side of 10 ends exactly on the cell's
// edge at 120, which is no hit. Turned by 45 degrees at (111, 111), its box reaches 125.1, but its
// flat side lies 10 from its centre and the corner 12.7, so it misses. At (113, 113) the corner is
// 9.9 away and is reached.
TEST(ShapeHitsTerrainTile, ShapesAgainstTheSolidCells) {
    const TerrainTile tile = middleCellTile();
    const WorldPoint centre = terrainTileCentre(tile);
    EXPECT_EQ(centre.x, 180);
    EXPECT_EQ(centre.y, 180);
    const std::vector<TileShapeCase> cases = {
        {"a square over the solid cell", square(10), {180, 180}, true},
        {"a square in an open cell", square(10), {60, 60}, false},
        {"a square reaching into the solid cell", square(10), {115, 180}, true},
        {"a square whose edge meets the cell's edge", square(10), {110, 180}, false},
        {"a turned square whose box overlaps but whose outline misses the corner",
         square(10, 0.7853982f),
         {111, 111},
         false},
        {"a turned square reaching the corner", square(10, 0.7853982f), {113, 113}, true},
        {"a circle reaching in", makeCircleShape(10), {115, 180}, true},
        {"a circle off the corner", makeCircleShape(10), {111, 111}, false},
        {"a shape without points", transformHullShape(HullShape{}, 0, 1, 1), {180, 180}, false},
        {"a square far outside the tile", square(10), {5000, -5000}, false},
        {"a ship hull across the whole tile", placedClassOutline(19, 0.5f), {180, 180}, true},
    };
    for (const TileShapeCase& c : cases) {
        // The offset runs from the shape to the tile's centre, not the other way round.
        const WorldPoint offset{centre.x - c.position.x, centre.y - c.position.y};
        EXPECT_EQ(shapeHitsTerrainTile(c.shape, offset, tile), c.hit) << c.name;
    }
}

}  // namespace
}  // namespace halcyra
