#pragma once
// The local universe's zone generator: a cave terrain of rooms and corridors, the machine pilots,
// pickups, rocks, the own ship's start, the station and the gates, all laid into the live zone
// state from the client's one random generator. Every draw is taken in a fixed order, so one
// generator state always lays out the same zone; a zone is reproduced only from its stored record.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

// The one exception of the game code: a zone in which a required placement found no open point.
// Every caller catches it (start-up, gate transfer, warp).
inline constexpr const char* kNoSafeOpenPointError = "generated zone has no safe open point";

inline constexpr int32_t kTerrainGridColumns = 800;
inline constexpr int32_t kTerrainGridRows = 450;
inline constexpr int32_t kTerrainRooms = 16;
inline constexpr size_t kBackdropPoints = 260;

// The working grid of one generation; discarded once the tiles are cut.
struct TerrainGrid {
    std::vector<uint8_t> cells;  // y x 800 + x; 1 rock, 0 open
    std::array<std::array<int32_t, 2>, kTerrainRooms> roomCentres{};
    std::array<uint8_t, kTerrainRooms> roomDegree{};
    int32_t corridorCount = 0;
};

// What an open point must keep clear of: terrain within `radius`, and every active rock by its
// own radius plus `radius`.
struct OpenPointAcceptance {
    const GameClient* client = nullptr;
    float radius = 0;
    // When given: the cave cells (800 x 450, non-zero reachable) the point must lie in.
    const std::vector<uint8_t>* reachable = nullptr;
};

// Lays one complete zone into the live state. Throws std::runtime_error(kNoSafeOpenPointError)
// when a required placement fails; the live state is then partly written and must not be stored.
void generateZone(GameClient* client, float intensity, int32_t returnZoneIndex);

// Steps after the terrain: own ship, station, rocks, moving pickups and ships out of the terrain,
// and the gates, on the terrain already live. With the generation's grid, the station and the
// gates must lie in the cave space the own ship can fly to from its start. Throws as
// generateZone does.
void placeZoneLandmarks(GameClient* client, int32_t returnZoneIndex,
                        const std::vector<uint8_t>* gridCells = nullptr);

// The open cells of the grid that can be reached from the cell under `from`, 4 neighbours at a
// time; all zero when that cell is rock or off the grid.
std::vector<uint8_t> reachableCaveCells(const std::vector<uint8_t>& cells, WorldPoint from);

// Random candidates first, then a grid scan of the search rectangle; no point when nothing
// passes or the numbers describe no rectangle. Draws from `random` only for the random phase.
std::optional<WorldPoint> findOpenPoint(GameClient* random, const OpenPointAcceptance& test,
                                        float halfExtentX, float halfExtentY, float margin,
                                        float centreClearance, int32_t tries, float gridStep);

// An open point near the zone centre for a ship of `radius`; throws like generateZone.
WorldPoint findSafeOpenPoint(GameClient* client, float centreClearance, float radius);

TerrainGrid buildTerrainGrid(GameClient* random);
void buildTerrainTiles(GameClient* client);

// Grid distances (4-neighbour steps) over cells whose 9 x 9 window holds no rock, from `start`;
// -1 where unreached, and everywhere when the start itself is not clear.
std::vector<int32_t> terrainDistanceField(const std::vector<uint8_t>& cells, int32_t startX,
                                          int32_t startY);
bool isClearTerrainWindow(const std::vector<uint8_t>& cells, int32_t x, int32_t y);

// The wall sprite for a terrain cell from its four orthogonal neighbours.
struct TileConnectivity {
    uint8_t shape = 5;  // 0 straight, 1 corner, 2 tee, 3 cross, 4 end, 5 isolated
    uint8_t rotation = 0;
};
TileConnectivity classifyTileConnectivity(uint32_t mask);

}  // namespace halcyra
