/*
 * Tests zone generation from several sides: rules that hold over many seeds, exact results for
 * fixed seeds, and the search and grid helpers called alone. The seed sweep rebuilds the terrain
 * grid from the live tiles and flood-fills it from the player's start to show that the station and
 * gates can be reached. Exact results depend on the order in which the generator draws from
 * client.rng, which one test mirrors with a second engine and another pins by hash. Tests that
 * need special terrain or obstacles set them by hand, including the shared zoneBounds that a
 * previous test may have changed.
 */
#include "sim/zones/zone_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <stdexcept>

#include "sim/collision/terrain_contact.h"
#include "zone_fixtures.h"

namespace halcyra {
namespace {

using testing::gridFromTiles;
using testing::liveZoneHash;

// Cells reachable through open cells (4 neighbours) from one cell of the grid.
std::vector<uint8_t> reachableFrom(const std::vector<uint8_t>& cells, int32_t sx, int32_t sy) {
    std::vector<uint8_t> seen(cells.size(), 0);
    std::deque<std::pair<int32_t, int32_t>> queue{{sx, sy}};
    // The start is marked without a look at its own cell, so the caller has to pass an open cell
    // inside the grid.
    seen[sy * 800 + sx] = 1;
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        const int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& s : steps) {
            const int32_t nx = x + s[0], ny = y + s[1];
            // The bounds test comes before the index is formed: x = 800 would otherwise land on
            // the first cell of the next row.
            if (nx < 0 || ny < 0 || nx >= 800 || ny >= 450) continue;
            const size_t at = static_cast<size_t>(ny) * 800 + nx;
            if (cells[at] || seen[at]) continue;
            // Marking a cell when it is queued, not when it is taken out, keeps two neighbours
            // from queuing it twice.
            seen[at] = 1;
            queue.push_back({nx, ny});
        }
    }
    return seen;
}

// Turns world units into a grid cell. The grid's corner lies at (-48000, -27000) and a cell is 120
// units wide, so the world origin falls in cell (400, 225). The floor matters just outside the
// grid: x = -48060 gives -1, where a plain cast would give column 0.
std::pair<int32_t, int32_t> cellOf(float x, float y) {
    return {static_cast<int32_t>(std::floor((x + 48000) / 120)),
            static_cast<int32_t>(std::floor((y + 27000) / 120))};
}

bool touchesTerrain(const GameClient& c, float x, float y, float r) {
    return findTerrainContact(&c, {x, y}, r);
}

// Every zone of a few hundred seeds keeps the layout's promises.
TEST(GenerateZone, KeepsItsInvariantsOverManySeeds) {
    // One client serves all seeds, so the exact counts below also show that each run replaces the
    // previous zone instead of adding to it.
    GameClient client;
    const float intensities[] = {-0.5f, -0.08f, 0.0f, 0.16f, 0.5f};
    int rarePresent = 0;
    constexpr uint32_t kSeeds = 250;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        const float intensity = intensities[seed % 5];
        // Odd seeds generate a zone without a return gate; even seeds ask for one to zone seed %
        // 7, which includes index 0, as for seed 14.
        const int32_t returnIndex = seed % 2 ? -1 : static_cast<int32_t>(seed % 7);
        client.rng.seed(seed);
        ASSERT_NO_THROW(generateZone(&client, intensity, returnIndex)) << seed;
        SCOPED_TRACE(seed);
        // Counts.
        ASSERT_EQ(client.terrainTiles.size(), 48u);
        for (const TerrainTile& t : client.terrainTiles) {
            ASSERT_EQ(t.columns, 100);
            ASSERT_EQ(t.rows, 75);
            ASSERT_EQ(t.cells.size(), 7500u);
        }
        // The extra pickups are cut to a whole number and never go below zero: intensity 0.16
        // gives 1.92, so 1 extra and 31 pickups in total; 0.5 gives 6 extra and 36 in total; a
        // negative intensity leaves 30.
        const size_t alloy = 20 + static_cast<size_t>(std::max(12 * intensity, 0.0f));
        ASSERT_EQ(client.localPickups.size(), alloy + 10);
        ASSERT_EQ(client.obstacles.size(), 2u);
        ASSERT_EQ(client.gates.size(), returnIndex >= 0 ? 2u : 1u);
        for (size_t slot = 1; slot <= 16; ++slot)
            ASSERT_TRUE(client.entities[slot].alive);
        ASSERT_TRUE(client.entities[17].alive && client.entities[17].elite);
        rarePresent += client.entities[18].alive;
        // Slot 18 is the only one whose presence varies. When it is empty, its hit timer must hold
        // this exact value.
        if (!client.entities[18].alive) {
            ASSERT_EQ(client.entities[18].hitTimer, 1.0e9f);
        }
        for (size_t slot = 19; slot < kZoneEntitySlots; ++slot)
            ASSERT_FALSE(client.entities[slot].alive);
        for (size_t slot = 1; slot <= 18; ++slot) {
            const float k = client.entities[slot].scale;
            // Zero intensity belongs to the lower band. Above zero the upper limit grows until
            // intensity 0.5: 0.16 allows up to 1.228 and 0.5 allows up to 1.5.
            if (intensity > 0) {
                ASSERT_GE(k, 1.1f);
                ASSERT_LE(k, 1.1f + 0.4f * std::min(2 * intensity, 1.0f));
            } else {
                ASSERT_GE(k, 0.82f);
                ASSERT_LE(k, 0.98f);
            }
        }
        // Rim rock: the outermost ring of the grid is wall.
        const std::vector<uint8_t> cells = gridFromTiles(client);
        for (int32_t x = 0; x < 800; ++x)
            ASSERT_TRUE(cells[x] && cells[449 * 800 + x]);
        for (int32_t y = 0; y < 450; ++y)
            ASSERT_TRUE(cells[y * 800] && cells[y * 800 + 799]);
        // Open start point, station, gates, rocks, pickups and ships clear of terrain.
        const ZoneEntity& own = client.entities[0];
        ASSERT_FALSE(touchesTerrain(client, own.x, own.y, 180));
        const WorldPoint station = client.nexusDockPoint;
        ASSERT_FALSE(touchesTerrain(client, station.x, station.y, 340));
        ASSERT_GE(std::hypot(station.x, station.y), 550.0f);
        for (const WorldObstacle& o : client.obstacles) {
            ASSERT_FALSE(touchesTerrain(client, o.x, o.y, 80));
            ASSERT_GE(std::hypot(o.x, o.y), 420.0f);
            ASSERT_GE(std::hypot(o.x - station.x, o.y - station.y), 280.0f);
            ASSERT_GE(std::hypot(o.x - own.x, o.y - own.y), 220.0f);
        }
        for (const LocalPickup& p : client.localPickups)
            ASSERT_FALSE(touchesTerrain(client, p.x, p.y, 28));
        for (size_t slot = 1; slot <= 18; ++slot) {
            const ZoneEntity& e = client.entities[slot];
            // Slot 18 may be empty, and the position of an empty slot is not held to any rule.
            if (e.alive) {
                ASSERT_FALSE(touchesTerrain(client, e.x, e.y, 34));
            }
        }
        // Gates reachable from the start, apart from the station and from each other.
        auto [sx, sy] = cellOf(own.x, own.y);
        // One fill from the player's cell serves the station and every gate. An open cell alone
        // would prove nothing, since it could lie in a pocket closed off from the start.
        const std::vector<uint8_t> seen = reachableFrom(cells, sx, sy);
        auto [stx, sty] = cellOf(station.x, station.y);
        ASSERT_TRUE(seen[sty * 800 + stx]);
        for (const ZoneGate& g : client.gates) {
            auto [gx, gy] = cellOf(g.x, g.y);
            ASSERT_TRUE(seen[gy * 800 + gx]);
            ASSERT_FALSE(touchesTerrain(client, g.x, g.y, 260));
            ASSERT_GE(std::hypot(g.x - station.x, g.y - station.y), 600.0f);
            for (const WorldObstacle& o : client.obstacles)
                ASSERT_GE(std::hypot(g.x - o.x, g.y - o.y), o.radius + 260);
        }
        // The onward gate is last in the list whether or not a return gate precedes it, so back()
        // finds it in both cases.
        const ZoneGate& onward = client.gates.back();
        ASSERT_EQ(onward.kind, 2);
        ASSERT_EQ(onward.targetZoneIndex, -1);
        if (returnIndex >= 0) {
            ASSERT_EQ(client.gates[0].kind, 1);
            ASSERT_EQ(client.gates[0].targetZoneIndex, returnIndex);
            ASSERT_GE(std::hypot(onward.x - client.gates[0].x, onward.y - client.gates[0].y),
                      900.0f);
        }
    }
    // The rare slot shows up in about 22 % of zones.
    EXPECT_GT(rarePresent, 25);
    // The expected count is 0.22 * 250 = 55. The limits lie 30 to either side, more than four
    // standard deviations, so they catch a wrong chance without hanging on the exact draws.
    EXPECT_LT(rarePresent, 85);
}

// The draw order is part of the zone: these hashes were computed once from this order.
TEST(GenerateZone, SameSeedGivesTheSameZone) {
    struct Case {
        uint32_t seed;
        float intensity;
        int32_t returnIndex;
        uint64_t hash;
    };
    // The cases cover zero, positive and negative intensity, without a return gate and with one to
    // zones 3 and 0. The hash takes in the raw bytes of each float, so a change in the last bit of
    // one coordinate is enough to fail, as is one draw more, fewer or in another place.
    for (const Case& c : {Case{5489u, 0.0f, -1, 824510400287492740ull},
                          Case{20240611u, 0.5f, 3, 11738871568248886353ull},
                          Case{7u, -0.3f, 0, 16953895992573378525ull}}) {
        GameClient client;
        client.rng.seed(c.seed);
        generateZone(&client, c.intensity, c.returnIndex);
        EXPECT_EQ(liveZoneHash(client), c.hash) << c.seed;
    }
}

// The first draws follow the written order: 260 backdrop points (x then y), then per machine
// pilot k, x radius, y radius, weapon cooldown, wander distance, direction and timer.
TEST(GenerateZone, TakesItsFirstDrawsInTheWrittenOrder) {
    GameClient client;
    client.rng.seed(99u);
    std::mt19937 mirror(99u);
    // Dropping 8 of the 32 bits leaves 24, which a float holds exactly. The result runs from 0 to
    // 1 - 2^-24 and cannot round up to 1.
    const auto u = [&] { return static_cast<float>(mirror() >> 8) * 0x1p-24f; };
    // The comparisons below are exact, so the form of this expression counts: an equal formula
    // written otherwise could round differently.
    const auto uniform = [&](float a, float b) { return a + u() * (b - a); };
    std::vector<WorldPoint> backdrop;
    for (int i = 0; i < 260; ++i) {
        const float x = uniform(-2600, 2600);
        const float y = uniform(-2600, 2600);
        backdrop.push_back({x, y});
    }
    // The zone is generated with intensity -0.2, so the scale comes from the lower band, 0.82 to
    // 0.98.
    const float k = 0.82f + u() * 0.16f;
    const float a = kFullTurn / 18;
    // The two radii are drawn separately, so the pilot stands on no common circle. At a, 20
    // degrees, x lies between about 752 and 1785 and y between about 274 and 650.
    const float x = uniform(800, 1900) * std::cos(a);
    const float y = uniform(800, 1900) * std::sin(a);
    const float cooldown = u();
    const float distance = uniform(260, 620);
    const float direction = uniform(0, kFullTurn);
    const float timer = uniform(3, 7);
    generateZone(&client, -0.2f, -1);
    EXPECT_EQ(client.backdropPoints[0].x, backdrop[0].x);
    EXPECT_EQ(client.backdropPoints[0].y, backdrop[0].y);
    // This y is the 520th draw. A draw added or lost anywhere among the backdrop points would
    // shift it, even with point 0 still right.
    EXPECT_EQ(client.backdropPoints[259].y, backdrop[259].y);
    const ZoneEntity& first = client.entities[1];
    EXPECT_EQ(first.scale, k);
    EXPECT_EQ(first.hull, 4 * 70 * k);
    EXPECT_EQ(first.weaponCooldown, cooldown);
    EXPECT_EQ(first.wanderTimer, timer);
    EXPECT_EQ(first.angle, a + kHalfTurn);
    // The slot may have been moved out of terrain later; its wander point was not.
    EXPECT_EQ(first.wanderX, x + std::cos(direction) * distance);
    EXPECT_EQ(first.wanderY, y + std::sin(direction) * distance);
}

// Terrain that leaves no room: the placement ends in the generator's error, not in a hang.
TEST(GenerateZone, PlacementThatCannotSucceedEndsInItsError) {
    struct Case {
        const char* about;
        bool (*open)(float x, float y);
    };
    // Each case lets the placement get further before it fails. In the second, no open cell centre
    // lies 400 or more from the origin, while the station has to be at least 550 away.
    const Case cases[] = {
        {"all rock: no start point", [](float, float) { return false; }},
        {"a small room: no station point", [](float x, float y) { return std::hypot(x, y) < 400; }},
        {"a room too small for the onward gate",
         [](float x, float y) { return std::hypot(x, y) < 1000; }},
        {"a corridor whose only gate points lie near the station",
         [](float x, float y) { return x > -300 && x < 1400 && std::fabs(y) < 400; }},
    };
    for (const Case& c : cases) {
        GameClient client;
        client.rng.seed(11u);
        testing::setHandTerrain(&client, c.open);
        try {
            // Placement is called by itself so that it works on the terrain built by hand; a full
            // generateZone would make its own.
            placeZoneLandmarks(&client, -1);
            ADD_FAILURE() << c.about;
        } catch (const std::runtime_error& e) {
            // The text is compared as well as the type, because another std::runtime_error would
            // also end up in this handler.
            EXPECT_STREQ(e.what(), "generated zone has no safe open point") << c.about;
        }
    }
    GameClient client;
    testing::setHandTerrain(&client, [](float, float) { return false; });
    EXPECT_THROW(findSafeOpenPoint(&client, 0, 180), std::runtime_error);
}

TEST(FindOpenPoint, RefusesNumbersThatDescribeNoSearchWithoutDrawing) {
    struct Case {
        const char* about;
        float hx, hy, margin, clearance, step;
    };
    // Comparisons with NaN are false, so a range check that only asks whether a value is too small
    // or too large would let it through.
    const float nan = std::nanf("");
    const Case cases[] = {
        {"margin equals the half extent", 2600, 2600, 2600, 0, 56},
        {"margin beyond y", 2600, 100, 180, 0, 56},
        {"negative clearance", 2600, 2600, 180, -1, 56},
        {"step of zero", 2600, 2600, 180, 0, 0},
        {"negative margin", 2600, 2600, -1, 0, 56},
        {"not a number", nan, 2600, 180, 0, 56},
        {"infinite step", 2600, 2600, 180, 0, INFINITY},
    };
    for (const Case& c : cases) {
        GameClient client;
        client.rng.seed(3u);
        // The copy holds the engine's whole state, and comparing two engines compares those
        // states, so even one draw made before the refusal shows up.
        std::mt19937 before = client.rng;
        EXPECT_FALSE(
            findOpenPoint(&client, {&client, 10}, c.hx, c.hy, c.margin, c.clearance, 5, c.step))
            << c.about;
        EXPECT_EQ(client.rng, before) << c.about;
    }
}

TEST(FindOpenPoint, GridScanTestsThePinnedUpperEdgeOfASmallSpan) {
    GameClient client;
    // zoneBounds is shared between tests and outlives each client, so it is set here and not taken
    // over from whichever test ran before.
    zoneBounds = kCaveZoneBounds;
    // Search box -10..10 on both axes, narrower than one step: the scan tests its four corners.
    for (const WorldPoint corner : {WorldPoint{-10, -10}, {10, -10}, {-10, 10}}) {
        WorldObstacle o;
        o.x = corner.x;
        o.y = corner.y;
        o.radius = 5;
        o.active = 1;
        client.obstacles.push_back(o);
    }
    // Half extent 200 less margin 190 gives the box of +-10. A step of 56 from -10 passes the
    // upper edge at once, so (10, 10) is found only if the scan also tests that edge itself. The
    // other three corners lie under the obstacles.
    const std::optional<WorldPoint> p =
        findOpenPoint(&client, {&client, 1}, 200, 200, 190, 0, 0, 56);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 10.0f);
    EXPECT_EQ(p->y, 10.0f);
}

TEST(TerrainGrid, StartNearTheEdgeGivesNoDistances) {
    std::vector<uint8_t> open(800 * 450, 0);
    // Each start lies 3 cells from one side: 796 is 799 - 3 and 446 is 449 - 3. All cells are
    // open, so only the closeness to the edge can cause the refusal.
    for (auto [x, y] : {std::pair{3, 100}, {100, 3}, {796, 100}, {100, 446}}) {
        const std::vector<int32_t> d = terrainDistanceField(open, x, y);
        EXPECT_TRUE(std::all_of(d.begin(), d.end(), [](int32_t v) { return v == -1; }));
    }
    const std::vector<int32_t> d = terrainDistanceField(open, 4, 4);
    // Four cells from both edges is the nearest start that is accepted. The distance counts cell
    // steps, so column 10 is 6 away from column 4, while the open corner cell stays unreached at
    // -1.
    EXPECT_EQ(d[4 * 800 + 4], 0);
    EXPECT_EQ(d[4 * 800 + 10], 6);
    EXPECT_EQ(d[0], -1);
}

TEST(TerrainGrid, WallShellKeepsOnlyTheRimAndWallsTouchingOpenSpace) {
    GameClient client;
    client.rng.seed(42u);
    const TerrainGrid g = buildTerrainGrid(&client);
    EXPECT_GE(g.corridorCount, 15);
    // The rim is left out because it stays wall whatever it touches, and because the 3 x 3 look
    // below would leave the grid there.
    for (int32_t y = 1; y < 449; ++y) {
        for (int32_t x = 1; x < 799; ++x) {
            if (!g.cells[y * 800 + x]) continue;
            bool bordersOpen = false;
            // The cell itself is in the 3 x 3 block but is wall, so it adds nothing. Rock deeper
            // than one cell must therefore be held as 0 too, which means that a 0 alone does not
            // mark space a ship can reach.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    bordersOpen |= g.cells[(y + dy) * 800 + x + dx] == 0;
            ASSERT_TRUE(bordersOpen) << x << "," << y;
        }
    }
}

TEST(ClassifyTileConnectivity, TurnsTheUnturnedMaskIntoEveryMask) {
    // The mask of each shape before any turn, indexed by shape number.
    const uint32_t unturned[6] = {10, 12, 14, 15, 8, 0};
    for (uint32_t mask = 0; mask < 16; ++mask) {
        const TileConnectivity c = classifyTileConnectivity(mask);
        ASSERT_LT(c.shape, 6);
        uint32_t m = unturned[c.shape];
        // One turn moves the four bits up by one and brings the top bit round to the bottom. Mask
        // 3 is shape 1 turned twice: 12 becomes 9, then 3.
        for (int turn = 0; turn < c.rotation; ++turn)
            m = ((m * 2) | (m >> 3)) & 15;
        EXPECT_EQ(m, mask);
    }
    EXPECT_EQ(classifyTileConnectivity(3).shape, 1);
    EXPECT_EQ(classifyTileConnectivity(3).rotation, 2);
    // Bit 4 lies outside the four used bits, so 16 is expected to give the same shape as the empty
    // mask.
    EXPECT_EQ(classifyTileConnectivity(16).shape, 5);
}

}  // namespace
}  // namespace halcyra
