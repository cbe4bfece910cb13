// The world's geometry per call: shape contacts, the obstacle question the flight model asks
// every sub-step, terrain probes and sweeps, in a cave zone laid out like a generated one
// (48 tiles of 100 x 75 cells of 120 Rz, rooms behind thin walls, two rocks, structures).

#include <benchmark/benchmark.h>

#include <memory>

#include "client/game_client.h"
#include "sim/collision/collision_shape.h"
#include "sim/collision/obstacle_contact.h"
#include "sim/collision/obstacle_sweeps.h"
#include "sim/collision/terrain_contact.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {
namespace {

// A tile spans 100 x 120 = 12000 by 75 x 120 = 9000 Rz, the same strides that place the tile
// origins below. Changing a size here without those strides leaves gaps or overlaps between tiles.
constexpr int kTileColumns = 100;
constexpr int kTileRows = 75;
constexpr float kCell = 120;

// Rooms of 9 x 9 open cells between one-cell walls, over the whole cave.
std::unique_ptr<GameClient> caveClient() {
    // These bounds are shared by the whole process and stay set after the client is gone, so a
    // case that needs others must set them itself.
    zoneBounds = kCaveZoneBounds;
    auto client = std::make_unique<GameClient>();
    for (int tileRow = 0; tileRow < 6; ++tileRow) {
        for (int tileColumn = 0; tileColumn < 8; ++tileColumn) {
            TerrainTile tile;
            // Eight columns cover x -48000 to 48000, and six rows cover y -27000 to 27000.
            tile.originX = -48000 + 12000.0f * tileColumn;
            tile.originY = -27000 + 9000.0f * tileRow;
            tile.columns = kTileColumns;
            tile.rows = kTileRows;
            tile.cellSize = kCell;
            tile.cells.resize(kTileColumns * kTileRows);
            // Walls follow the cell's number across the whole cave, not within its tile, so rooms
            // carry on over tile seams. Tile row 1 starts at cave row 75, for instance, so its
            // first wall row is y = 5, cave row 80.
            for (int y = 0; y < kTileRows; ++y)
                for (int x = 0; x < kTileColumns; ++x)
                    tile.cells[y * kTileColumns + x] = ((tileColumn * kTileColumns + x) % 10 == 0 ||
                                                        (tileRow * kTileRows + y) % 10 == 0)
                                                           ? 1
                                                           : 0;
            client->terrainTiles.push_back(std::move(tile));
        }
    }
    // Runs after the last tile is added, so that the index covers them all.
    rebuildTerrainIndex(client.get());
    // Clears every entity first, so that just the 18 set up below are alive; entity 0 stays dead.
    for (ZoneEntity& e : client->entities)
        e.alive = 0;
    for (int i = 1; i <= 18; ++i) {
        ZoneEntity& e = client->entities[i];
        e.alive = 1;
        e.entityNumber = i;
        // The row runs from x -1770 to 2140 at y 1500, outside the room the probes use. Entities
        // 4, 8, 12 and 16 get the second shape kind.
        e.x = -2000 + 230.0f * i;
        e.y = 1500;
        e.shapeKind = i % 4 == 0 ? 13 : 1;
        e.shapeVariant = 2;
    }
    // Both rocks lie inside the probed room, each about 390 Rz from its centre.
    for (WorldPoint at : {WorldPoint{350, 300}, WorldPoint{950, -200}}) {
        WorldObstacle rock;
        rock.x = at.x;
        rock.y = at.y;
        rock.radius = 60;
        rock.active = 1;
        client->obstacles.push_back(rock);
    }
    return client;
}

// The middle of the room just right of the origin (x 120-1200, y -480-600): walls and rocks
// within reach of the broad phases, none touching.
constexpr WorldPoint kRoomCentre{660, 60};

void BM_CollideShapesHullAgainstHull(benchmark::State& state) {
    const CollisionShape a = placedClassOutline(9, 0.3f);
    const CollisionShape b = placedClassOutline(3, -1.1f);
    for (auto _ : state)
        benchmark::DoNotOptimize(collideShapes(a, b, {40, 25}));
}
BENCHMARK(BM_CollideShapesHullAgainstHull);

void BM_CollideShapesHullAgainstBubble(benchmark::State& state) {
    const CollisionShape a = placedClassOutline(19, 0.3f);
    const CollisionShape b = makeCircleShape(hullClassRadius(5));
    for (auto _ : state)
        benchmark::DoNotOptimize(collideShapes(a, b, {90, -30}));
}
BENCHMARK(BM_CollideShapesHullAgainstBubble);

// The same outlines and angles as in the hull against hull case, with the offset moved from 40 to
// 400 in x, so the two timings can be set side by side.
void BM_CollideShapesRejectedByRadius(benchmark::State& state) {
    const CollisionShape a = placedClassOutline(9, 0.3f);
    const CollisionShape b = placedClassOutline(3, -1.1f);
    for (auto _ : state)
        benchmark::DoNotOptimize(collideShapes(a, b, {400, 25}));
}
BENCHMARK(BM_CollideShapesRejectedByRadius);

void BM_CollisionShapeHitsObstacleInARoom(benchmark::State& state) {
    const auto client = caveClient();
    const CollisionShape hull = placedClassOutline(1, 0.4f);
    for (auto _ : state)
        benchmark::DoNotOptimize(collisionShapeHitsObstacle(client.get(), kRoomCentre, hull, 0));
}
BENCHMARK(BM_CollisionShapeHitsObstacleInARoom);

void BM_CollisionShapeHitsObstacleAtAWall(benchmark::State& state) {
    const auto client = caveClient();
    // The wall below the room covers y -600 to -480, so the probe at y -440 has its centre 40 Rz
    // from it.
    const CollisionShape hull = placedClassOutline(1, 0.4f);
    for (auto _ : state)
        benchmark::DoNotOptimize(collisionShapeHitsObstacle(client.get(), {660, -440}, hull, 0));
}
BENCHMARK(BM_CollisionShapeHitsObstacleAtAWall);

void BM_FindTerrainContactShipRadius(benchmark::State& state) {
    const auto client = caveClient();
    // At y -350 the centre is 130 Rz from the wall's edge at -480, so a radius of 180 reaches 50
    // Rz into the wall cells.
    TerrainContact contact;
    for (auto _ : state)
        benchmark::DoNotOptimize(findTerrainContact(client.get(), {660, -350}, 180, &contact));
}
BENCHMARK(BM_FindTerrainContactShipRadius);

void BM_IsPositionObstructed(benchmark::State& state) {
    const auto client = caveClient();
    for (auto _ : state)
        benchmark::DoNotOptimize(isPositionObstructed(client.get(), kRoomCentre, 56));
}
BENCHMARK(BM_IsPositionObstructed);

void BM_IsPositionBlocked(benchmark::State& state) {
    const auto client = caveClient();
    for (auto _ : state)
        benchmark::DoNotOptimize(isPositionBlocked(client.get(), kRoomCentre, 40, 3));
}
BENCHMARK(BM_IsPositionBlocked);

// A shot's muzzle sweep: 100 Rz in 50 steps of terrain probes.
void BM_SweepPointAgainstObstacles100Rz(benchmark::State& state) {
    const auto client = caveClient();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            sweepPointAgainstObstacles(client.get(), {400, 60}, {500, 60}, {900, 0}));
}
BENCHMARK(BM_SweepPointAgainstObstacles100Rz);

void BM_SweepPointIntoAWall(benchmark::State& state) {
    // The right wall covers x 1200 to 1320. The sweep from x 1000 to 1300 meets it two thirds of
    // the way along, near y 93, and ends inside it. The velocity points the same way as the sweep.
    const auto client = caveClient();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            sweepPointAgainstObstacles(client.get(), {1000, 60}, {1300, 110}, {900, 150}));
}
BENCHMARK(BM_SweepPointIntoAWall);

// A missile's 300 Rz line of sight: 12 obstruction probes.
void BM_IsMissileLineClear300Rz(benchmark::State& state) {
    // The line is 240 by 180, so 300 Rz long. It stays inside the room and passes the nearer
    // rock's centre at 162 Rz, well outside its radius of 60.
    const auto client = caveClient();
    for (auto _ : state)
        benchmark::DoNotOptimize(isMissileLineClear(client.get(), {300, 60}, {540, 240}));
}
BENCHMARK(BM_IsMissileLineClear300Rz);

void BM_SweptCircleOverlap(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(sweptCircleOverlap(55, 12, -30, 4, 0.25f, 0.1f, 100));
}
BENCHMARK(BM_SweptCircleOverlap);

void BM_WrappedDelta(benchmark::State& state) {
    // Set here because the cave cases leave their own bounds behind.
    zoneBounds = kOpenZoneBounds;
    WorldPoint from{2500, -2400};
    for (auto _ : state) {
        benchmark::DoNotOptimize(wrappedDelta(from, {-2500, 2450}));
        // Moving the start a little on each pass keeps the input from being a constant that the
        // compiler could work out once.
        from.x += 0.001f;
    }
}
BENCHMARK(BM_WrappedDelta);

}  // namespace
}  // namespace halcyra
