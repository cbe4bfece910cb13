// The terrain broad phase must answer exactly as the walk over every tile: same contact, same
// depth and normal bits, same tile on equal depths, on closed zones and across wrapping seams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "client/game_client.h"
#include "geometry_fixtures.h"
#include "sim/collision/obstacle_sweeps.h"
#include "sim/collision/terrain_contact.h"
#include "sim/zones/zone_generator.h"

namespace halcyra {
namespace {

using testing::ScopedZoneBounds;

// Compares bytes rather than values, so 0 and -0 count as different and a NaN equals an identical
// NaN. With == both would come out the other way.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Two clients over the same tiles: one answers through its grid, the other (never indexed)
// walks every tile.
struct IndexedAndWalked {
    // The index is built after the tiles are assigned, because a change to the list leaves an
    // earlier index out of date. The second client gets the same tiles and no rebuild, which keeps
    // it on the full walk.
    explicit IndexedAndWalked(const std::vector<TerrainTile>& tiles) {
        indexed->terrainTiles = tiles;
        rebuildTerrainIndex(indexed.get());
        walked->terrainTiles = tiles;
    }
    std::unique_ptr<GameClient> indexed = std::make_unique<GameClient>();
    std::unique_ptr<GameClient> walked = std::make_unique<GameClient>();

    // Both outputs start with the same arbitrary 7s and are compared even on a miss, so a query
    // that writes its output on a miss shows up when the other does not. The assertion returns
    // only from this helper; the calling test goes on with its next point.
    void expectSameContact(WorldPoint p, float r) const {
        TerrainContact a{{7, 7}, 7};
        TerrainContact b{{7, 7}, 7};
        const bool hitA = findTerrainContact(indexed.get(), p, r, &a);
        const bool hitB = findTerrainContact(walked.get(), p, r, &b);
        ASSERT_EQ(hitA, hitB) << p.x << ", " << p.y << " r " << r;
        EXPECT_TRUE(sameBits(a.depth, b.depth) && sameBits(a.normal.x, b.normal.x) &&
                    sameBits(a.normal.y, b.normal.y))
            << p.x << ", " << p.y << " r " << r;
    }
    void expectSameShapeHit(WorldPoint p, const CollisionShape& shape) const {
        EXPECT_EQ(shapeHitsTerrain(indexed.get(), p, shape),
                  shapeHitsTerrain(walked.get(), p, shape))
            << p.x << ", " << p.y;
    }
    // The velocity is the whole path, so it points the way the sweep moves and a blocked component
    // shows up as a changed sign. The bit comparison also notices a 0 that became -0.
    void expectSameSweep(WorldPoint from, WorldPoint to) const {
        const WorldPoint v{to.x - from.x, to.y - from.y};
        const SweepResult a = sweepPointAgainstObstacles(indexed.get(), from, to, v);
        const SweepResult b = sweepPointAgainstObstacles(walked.get(), from, to, v);
        EXPECT_EQ(a.valid, b.valid);
        EXPECT_EQ(a.hit, b.hit);
        EXPECT_TRUE(sameBits(a.position.x, b.position.x) && sameBits(a.position.y, b.position.y) &&
                    sameBits(a.velocity.x, b.velocity.x) && sameBits(a.velocity.y, b.velocity.y))
            << from.x << ", " << from.y << " -> " << to.x << ", " << to.y;
    }
};

// Copies the frames and gives each cell one draw: with 35 percent, remainders 0 to 34 make it
// solid. Rows and columns must not be negative, since the casts would turn them into huge sizes. A
// frame without columns simply gets no cells. The generator is shared with the caller, so a change
// to the frames also shifts the random values drawn afterwards.
std::vector<TerrainTile> randomTiles(std::mt19937& rng, const std::vector<TerrainTile>& frames,
                                     int solidPercent) {
    std::vector<TerrainTile> tiles = frames;
    for (TerrainTile& t : tiles) {
        t.cells.resize(static_cast<size_t>(t.columns) * static_cast<size_t>(t.rows));
        for (uint8_t& c : t.cells)
            c = static_cast<int>(rng() % 100) < solidPercent ? 1 : 0;
    }
    return tiles;
}

// Sets only the geometry and leaves the cells empty, so a frame describes no terrain until
// randomTiles has filled it.
TerrainTile frame(float x, float y, int32_t columns, int32_t rows, float cell) {
    TerrainTile t;
    t.originX = x;
    t.originY = y;
    t.columns = columns;
    t.rows = rows;
    t.cellSize = cell;
    return t;
}

// Points on and near the edges and corners of every tile, the zone's seams and their corners.
std::vector<WorldPoint> edgePoints(const std::vector<TerrainTile>& tiles, const ZoneBounds& b) {
    // Collects the interesting coordinates of each axis separately and then crosses them, so one
    // tile's vertical edges also meet the horizontal edges of the others. Each crossing yields 5 x
    // 3 = 15 points, set on the lines and a little to either side of them.
    std::vector<float> xs{-b.halfExtentX, b.halfExtentX, 0};
    std::vector<float> ys{-b.halfExtentY, b.halfExtentY, 0};
    for (const TerrainTile& t : tiles) {
        for (int32_t k : {0, t.columns / 2, t.columns})
            xs.push_back(t.originX + static_cast<float>(k) * t.cellSize);
        for (int32_t k : {0, t.rows / 2, t.rows})
            ys.push_back(t.originY + static_cast<float>(k) * t.cellSize);
    }
    for (std::vector<float>* v : {&xs, &ys}) {
        // Neighbouring tiles share edges, and each repeated coordinate would repeat a whole row of
        // points. Sorting comes first because unique removes only adjacent equals.
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    std::vector<WorldPoint> points;
    for (float x : xs)
        for (float y : ys)
            for (float dx : {-31.0f, -0.5f, 0.0f, 0.25f, 29.0f})
                for (float dy : {-30.0f, 0.0f, 0.5f})
                    points.push_back({x + dx, y + dy});
    return points;
}

TEST(TerrainIndex, AnswersAsTheFullWalkOnAGeneratedCaveZone) {
    ScopedZoneBounds keep(zoneBounds);
    auto generated = std::make_unique<GameClient>();
    generated->rng.seed(11);
    generateZone(generated.get(), 0.5f, -1);
    ASSERT_FALSE(generated->terrainTiles.empty());
    // No rebuild is called in this test, so zone generation itself has to leave the index current.
    ASSERT_TRUE(isTerrainIndexCurrent(generated.get()));
    const IndexedAndWalked w(generated->terrainTiles);
    ASSERT_TRUE(isTerrainIndexCurrent(w.indexed.get()));
    // Guards the comparison itself: if the walked client counted as indexed, both sides could
    // answer through the grid and a fault in it would go unseen.
    ASSERT_FALSE(isTerrainIndexCurrent(w.walked.get()));

    const float radii[] = {0.0f, 2.0f, 28.0f, 80.0f, 400.0f};
    for (const WorldPoint p : edgePoints(generated->terrainTiles, zoneBounds))
        for (float r : radii)
            w.expectSameContact(p, r);

    std::mt19937 rng(5);
    // The bounds are read after generation, so the points cover the zone as it now is, plus a
    // margin of 500 beyond each edge.
    std::uniform_real_distribution<float> x(-zoneBounds.halfExtentX - 500,
                                            zoneBounds.halfExtentX + 500);
    std::uniform_real_distribution<float> y(-zoneBounds.halfExtentY - 500,
                                            zoneBounds.halfExtentY + 500);
    std::uniform_real_distribution<float> step(-300, 300);
    const CollisionShape hull = testing::square(24, 0.4f);
    for (int i = 0; i < 4000; ++i) {
        // Braces evaluate their elements from left to right, so x is always drawn before y.
        // Function arguments would leave that order open and could change the points between
        // compilers.
        const WorldPoint p{x(rng), y(rng)};
        w.expectSameContact(p, radii[i % 5]);
        w.expectSameShapeHit(p, hull);
        // Only every eighth point is swept, 500 sweeps in all.
        if (i % 8 == 0) w.expectSameSweep(p, {p.x + step(rng), p.y + step(rng)});
    }
}

TEST(TerrainIndex, AnswersAsTheFullWalkAcrossWrappingSeams) {
    // Tiles of three sizes, one overlapping another (equal depths go to the earlier tile), one
    // reaching past the +x seam, one lying wholly outside the zone, and one that describes no
    // grid.
    ScopedZoneBounds keep({3000, 2000, 1, 1});
    // The order matters, because equal depths go to the earlier tile. The fourth frame spans x
    // 2600 to 3600 and y 1500 to 2300, so it passes the seam at 3000 by 600 and the one at 2000 by
    // 300. The seventh starts at x 3400, wholly past the seam. The last has no columns.
    std::vector<TerrainTile> frames{
        frame(-3000, -2000, 20, 10, 100), frame(-1000, -2000, 12, 12, 100),
        frame(-950, -1950, 30, 30, 40),   frame(2600, 1500, 10, 8, 100),
        frame(1000, 0, 50, 40, 25),       frame(-3000, 1700, 60, 3, 100),
        frame(3400, -2500, 4, 4, 150),    frame(0, 0, 0, 5, 100),
    };
    // A fixed seed gives the same cells on every run, as the standard fixes this generator's
    // output. The distributions further down may still produce different points under another
    // standard library.
    std::mt19937 rng(9);
    const std::vector<TerrainTile> tiles = randomTiles(rng, frames, 35);
    const IndexedAndWalked w(tiles);
    // The frame without columns must not keep the index from being current, or the test would
    // compare the walk with itself.
    ASSERT_TRUE(isTerrainIndexCurrent(w.indexed.get()));

    const CollisionShape hull = testing::square(30, -0.7f);
    for (const WorldPoint p : edgePoints(tiles, zoneBounds)) {
        for (float r : {1.0f, 16.0f, 75.0f, 250.0f})
            w.expectSameContact(p, r);
        w.expectSameShapeHit(p, hull);
    }
    std::uniform_real_distribution<float> x(-3000, 3000);
    std::uniform_real_distribution<float> y(-2000, 2000);
    std::uniform_real_distribution<float> step(-400, 400);
    for (int i = 0; i < 4000; ++i) {
        const WorldPoint p{x(rng), y(rng)};
        // The radius runs through the whole numbers from 0 to 96, so it varies freely against the
        // tiles' cell sizes of 25 to 150.
        w.expectSameContact(p, static_cast<float>(i % 97));
        w.expectSameShapeHit(p, hull);
        if (i % 4 == 0) w.expectSameSweep(p, {p.x + step(rng), p.y + step(rng)});
    }
}

TEST(TerrainIndex, OddQueriesStillAnswerAsTheWalk) {
    ScopedZoneBounds keep({3000, 2000, 1, 0});
    std::mt19937 rng(3);
    const std::vector<TerrainTile> tiles =
        randomTiles(rng, {frame(-3000, -2000, 60, 40, 100), frame(-500, -500, 10, 10, 100)}, 50);
    const IndexedAndWalked w(tiles);
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // Only agreement is asked for here; no row says what the right answer is. The first tile fills
    // the zone, so (2999.9, 1999.9) with radius 5 crosses two edges at a corner, and (0, 2100)
    // lies 100 beyond the edge but reaches back 50 into the tile.
    const struct {
        WorldPoint p;
        float r;
    } cases[] = {
        {{0, 0}, -5.0f},     {{0, 0}, 1e9f},      {{nan, 0}, 10.0f},   {{0, 0}, nan},
        {{inf, 0}, 10.0f},   {{0, 0}, inf},       {{1e30f, 0}, 10.0f}, {{2999.9f, 1999.9f}, 5.0f},
        {{-3000, -2000}, 0}, {{0, 2100}, 150.0f},
    };
    for (const auto& c : cases)
        w.expectSameContact(c.p, c.r);
}

// The terrain gathered once around a shot's flight answers every probe as the full walk does:
// inside the square (its edges and corners too), and outside it, where it falls back.
TEST(TerrainIndex, AGatheredNeighbourhoodAnswersAsTheWalk) {
    ScopedZoneBounds keep(zoneBounds);
    auto generated = std::make_unique<GameClient>();
    generated->rng.seed(11);
    generateZone(generated.get(), 0.5f, -1);
    const IndexedAndWalked cave(generated->terrainTiles);
    // Copied now because the loop below overwrites the global bounds, and the cave is probed once
    // more after it.
    const ZoneBounds caveBounds = zoneBounds;

    std::mt19937 rng(17);
    const ZoneBounds wrapping{3000, 2000, 1, 1};
    // The last frame covers the whole zone, 6000 by 4000, so solid cells meet on both sides of
    // each seam, with the smaller tiles lying over it.
    const IndexedAndWalked seams(
        randomTiles(rng,
                    {frame(-3000, -2000, 20, 10, 100), frame(-950, -1950, 30, 30, 40),
                     frame(2600, 1500, 10, 8, 100), frame(-3000, -2000, 60, 40, 100)},
                    30));

    const struct {
        const IndexedAndWalked* world;
        ZoneBounds bounds;
    } worlds[] = {{&cave, caveBounds}, {&seams, wrapping}};
    for (const auto& world : worlds) {
        // The queries take no bounds of their own and depend on the global ones, so these must
        // match the world before anything is gathered or probed.
        zoneBounds = world.bounds;
        std::uniform_real_distribution<float> x(-world.bounds.halfExtentX,
                                                world.bounds.halfExtentX);
        std::uniform_real_distribution<float> y(-world.bounds.halfExtentY,
                                                world.bounds.halfExtentY);
        std::uniform_real_distribution<float> unit(-1, 1);
        // An inner size of 0 shrinks the square to a single point. As the index runs modulo 4 here
        // and modulo 2 for the radii, sizes 0 and 60 are paired with radius 3, and 7.3 and 450
        // with radius 16.
        const float inners[] = {0.0f, 7.3f, 60.0f, 450.0f};
        const float radii[] = {3.0f, 16.0f};
        for (int i = 0; i < 3000; ++i) {
            const WorldPoint centre{x(rng), y(rng)};
            const float inner = inners[i % 4];
            const float r = radii[i % 2];
            TerrainNeighbourhood near;
            // The radius is given when gathering and not again when probing, so the walk below has
            // to be asked with the same r.
            gatherTerrainNeighbourhood(world.world->indexed.get(), centre, inner, r, near);
            // Probe 0 takes a corner, 1 to 7 fall inside the square, and 8 to 11 spread over a
            // wider one. For an inner size of 60 that reaches 125 from the centre, so some of
            // these still land inside. The added 5 gives outside probes even when the inner size
            // is 0.
            for (int k = 0; k < 12; ++k) {
                // Inside the square, on its corner, and up to twice as far out.
                const float reach = k == 0 ? inner : (k < 8 ? inner : 2 * inner + 5);
                const WorldPoint p =
                    k == 0 ? WorldPoint{centre.x + inner, centre.y - inner}
                           : WorldPoint{centre.x + reach * unit(rng), centre.y + reach * unit(rng)};
                EXPECT_EQ(findTerrainContactNear(world.world->indexed.get(), near, p),
                          findTerrainContact(world.world->walked.get(), p, r))
                    << centre.x << ", " << centre.y << " inner " << inner << " at " << p.x << ", "
                    << p.y;
            }
        }
    }
    // A neighbourhood of a point that is no number holds nothing, and every probe walks.
    zoneBounds = caveBounds;
    TerrainNeighbourhood near;
    gatherTerrainNeighbourhood(cave.indexed.get(), {std::nanf(""), 0}, 10, 3, near);
    // The walk uses radius 3, the same as the gathering above.
    for (const WorldPoint p : edgePoints(generated->terrainTiles, zoneBounds))
        EXPECT_EQ(findTerrainContactNear(cave.indexed.get(), near, p),
                  findTerrainContact(cave.walked.get(), p, 3));
}

// An outdated grid would go wrong both ways: it knows nothing of the tile added at 1000, and after
// the clear it still describes one that is gone. The queries must notice this themselves, with no
// rebuild in between.
TEST(TerrainIndex, ATileListChangedWithoutARebuildIsWalked) {
    ScopedZoneBounds keep({3000, 2000, 0, 0});
    std::vector<TerrainTile> tiles{testing::tileFromRows(0, 0, 100, {"#"})};
    auto client = std::make_unique<GameClient>();
    client->terrainTiles = tiles;
    rebuildTerrainIndex(client.get());
    ASSERT_TRUE(isTerrainIndexCurrent(client.get()));
    client->terrainTiles.push_back(testing::tileFromRows(1000, 1000, 100, {"#"}));
    EXPECT_FALSE(isTerrainIndexCurrent(client.get()));
    EXPECT_TRUE(findTerrainContact(client.get(), {1050, 1050}, 5));
    client->terrainTiles.clear();
    EXPECT_FALSE(findTerrainContact(client.get(), {50, 50}, 5));
    rebuildTerrainIndex(client.get());
    // An index built over an empty list still counts as current.
    EXPECT_TRUE(isTerrainIndexCurrent(client.get()));
    EXPECT_FALSE(findTerrainContact(client.get(), {50, 50}, 5));
}

}  // namespace
}  // namespace halcyra
