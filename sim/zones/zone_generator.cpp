/*
 * Fills a client's zone from a run of random draws: pilots and pickups first, then a cave carved
 * out of solid rock, then the landmarks that must fit inside it. The carved grid has one byte per
 * cell, 1 for rock and 0 for open; it is cut into tiles for the client, and the same cells tell
 * which places the own ship can reach. Pilots and pickups are drawn before there is terrain, so
 * the landmark stage moves those that touch rock. Placement that finds no room throws, and the
 * landmark stage answers by restoring the client's lists and trying another start. Because the
 * steps share one generator, adding, removing or reordering a draw changes everything placed after
 * it.
 */
#include "sim/zones/zone_generator.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <stdexcept>

#include "client/game_client.h"
#include "sim/collision/obstacle_contact.h"
#include "sim/collision/terrain_contact.h"
#include "sim/zones/world_random.h"

namespace halcyra {

namespace {

constexpr int32_t kW = kTerrainGridColumns;
constexpr int32_t kH = kTerrainGridRows;
// Carving keeps a two-cell rim of rock so the zone is closed.
constexpr int32_t kCarveMin = 2;
// Both limits are inclusive: with columns 0 to kW - 1, stopping at kW - 3 leaves columns kW - 2
// and kW - 1 as rock.
constexpr int32_t kCarveMaxX = kW - 3;
constexpr int32_t kCarveMaxY = kH - 3;
// The distance field's window: a cell is passable when no rock lies within 4 cells.
constexpr int32_t kWindow = 4;

constexpr int32_t kTileRows = 6;
constexpr int32_t kTileColumns = 8;
constexpr int32_t kTileCellColumns = kW / kTileColumns;
constexpr int32_t kTileCellRows = kH / kTileRows;
constexpr float kCellSize = 120;
// The tile sizes above are integer divisions, so a grid that did not divide evenly would lose its
// last columns or rows when cut into tiles.
static_assert(kTileCellColumns * kTileColumns == kW && kTileCellRows * kTileRows == kH);
// Ties cell size to world size: gridCellAt and cutTerrainTiles each convert between the two on
// their own and must agree on where a cell lies.
static_assert(kTileCellColumns * kCellSize == 2 * kCaveZoneBounds.halfExtentX / kTileColumns);
static_assert(kTileCellRows * kCellSize == 2 * kCaveZoneBounds.halfExtentY / kTileRows);

// The playable square around the zone centre in which everything is placed.
constexpr float kPlayHalf = 2600;
// Taken off each side of the play square when searching for open points, so those coordinates run
// from -2420 to 2420.
constexpr float kPlayMargin = 180;
constexpr int32_t kOpenPointTries = 500;
constexpr float kOpenPointStep = 56;

constexpr int32_t kMachinePilots = 18;
constexpr int32_t kEliteSlot = 17;
constexpr int32_t kRareSlot = 18;

// Repeated searches that the layout's own rules could leave running forever (a rock, pickup or
// ship that never finds open space, a gate search that keeps returning the same near point) end
// in the generator's error after these many rounds.
constexpr int32_t kPlacementDraws = 4096;
constexpr int32_t kGateSearches = 64;
// Starts tried before a zone whose landmarks find no room is given up.
constexpr int32_t kLandmarkAttempts = 8;
// A grid scan finer than this many columns or rows is cut to it, so no step size makes it endless.
constexpr double kMaxScanLines = 4096;

// The runtime_error thrown here is what placeZoneLandmarks catches to start over, so a different
// exception type would end the retries.
[[noreturn]] void failPlacement() {
    throw std::runtime_error(kNoSafeOpenPointError);
}

float unit(GameClient* client) {
    return randomFloat(client, 0.0f, 1.0f);
}

float distanceSquared(WorldPoint a, WorldPoint b) {
    const WorldPoint d = wrappedDelta(a, b);
    return d.x * d.x + d.y * d.y;
}

// Cells are stored row by row. Nothing is checked here, and a negative coordinate would turn into
// a huge index, so callers keep x and y within the grid.
size_t cellIndex(int32_t x, int32_t y) {
    return static_cast<size_t>(y) * kW + static_cast<size_t>(x);
}

// Corners are inclusive and may lie outside the grid. Clamping trims them to the carving limits,
// and a rectangle wholly beyond a limit ends up with its start past its end, so the loops do
// nothing.
void carveRect(TerrainGrid& g, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    x0 = std::max(x0, kCarveMin);
    y0 = std::max(y0, kCarveMin);
    x1 = std::min(x1, kCarveMaxX);
    y1 = std::min(y1, kCarveMaxY);
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            g.cells[cellIndex(x, y)] = 0;
}

void carveSquare(TerrainGrid& g, int32_t x, int32_t y, int32_t half) {
    carveRect(g, x - half, y - half, x + half, y + half);
}

int64_t roomDistanceSquared(const TerrainGrid& g, int32_t a, int32_t b) {
    const int64_t dx = g.roomCentres[a][0] - g.roomCentres[b][0];
    const int64_t dy = g.roomCentres[a][1] - g.roomCentres[b][1];
    return dx * dx + dy * dy;
}

using JoinTable = std::array<std::array<uint8_t, kTerrainRooms>, kTerrainRooms>;

// A corridor is 13 cells wide: a square carved on every cell of an L-shaped run.
constexpr int32_t kCorridorHalf = 6;

// Steps one cell at a time towards the end, using the sign of the remaining difference on each
// axis. The end cell itself gets no square: the next run, or the closing square in joinRooms,
// covers it.
void carveRun(TerrainGrid& g, int32_t x, int32_t y, int32_t endX, int32_t endY) {
    while (x != endX || y != endY) {
        carveSquare(g, x, y, kCorridorHalf);
        x += (endX > x) - (endX < x);
        y += (endY > y) - (endY < y);
    }
}

void joinRooms(GameClient* random, TerrainGrid& g, JoinTable& joined, int32_t a, int32_t b) {
    const int32_t ax = g.roomCentres[a][0], ay = g.roomCentres[a][1];
    const int32_t bx = g.roomCentres[b][0], by = g.roomCentres[b][1];
    // The draw picks which leg of the L comes first, so the corner lies either at (ax, by) or at
    // (bx, ay).
    if (unit(random) < 0.5f) {
        carveRun(g, ax, ay, ax, by);
        carveRun(g, ax, by, bx, by);
    } else {
        carveRun(g, ax, ay, bx, ay);
        carveRun(g, bx, ay, bx, by);
    }
    // Completes the corridor at b, where the last run stopped short. If both centres were the same
    // cell, this would be the one square carved.
    carveSquare(g, bx, by, kCorridorHalf);
    // Degrees and the symmetric joined table must change together: joinExtraCorridors finds dead
    // ends by the first and avoids doubling a corridor by the second.
    ++g.roomDegree[a];
    ++g.roomDegree[b];
    ++g.corridorCount;
    joined[a][b] = joined[b][a] = 1;
}

// Spreads the rooms by best candidate: each room tries up to 100 points and keeps the one whose
// nearest earlier room is farthest away. Room 0 has no earlier room, so its score stays at the
// starting 1000000000 and its first point is taken.
void placeRooms(GameClient* random, TerrainGrid& g) {
    for (int32_t i = 0; i < kTerrainRooms; ++i) {
        int64_t bestScore = -1;
        for (int32_t candidate = 0; candidate < 100; ++candidate) {
            const int32_t x = static_cast<int32_t>(randomFloat(random, 65, 735));
            const int32_t y = static_cast<int32_t>(randomFloat(random, 55, 395));
            int64_t score = 1000000000;
            for (int32_t j = 0; j < i; ++j) {
                const int64_t dx = x - g.roomCentres[j][0];
                const int64_t dy = y - g.roomCentres[j][1];
                score = std::min(score, dx * dx + dy * dy);
            }
            if (score > bestScore) {
                bestScore = score;
                g.roomCentres[i] = {x, y};
            }
            // Scores are squared, so this stops once the nearest room is more than 100 cells away.
            // An offset of (80, 70) scores 11300 and ends the search; (60, 80) scores exactly
            // 10000 and does not.
            if (score > 10000) break;
        }
    }
}

void carveRooms(GameClient* random, TerrainGrid& g) {
    for (int32_t i = 0; i < kTerrainRooms; ++i) {
        const float gw = unit(random);
        const float gh = unit(random);
        // Multiplying by 3.999 keeps the truncated type within 0 to 3 even for a draw of exactly
        // 1. Types 1 and 2 replace the random half sizes with fixed ones, yet gw and gh are drawn
        // for them too, so each room uses three draws.
        const int32_t type = static_cast<int32_t>(unit(random) * 3.999f);
        int32_t hw = static_cast<int32_t>(27 + 21 * gw);
        int32_t hh = static_cast<int32_t>(23 + 13 * gh);
        if (type == 1) {
            hw = 52;
            hh = 20;
        } else if (type == 2) {
            hw = 25;
            hh = 42;
        }
        const int32_t x = g.roomCentres[i][0], y = g.roomCentres[i][1];
        carveRect(g, x - hw, y - hh, x + hw, y + hh);
        // Type 3 adds a second rectangle across the room's high-y edge, overlapping it so that
        // both form one space. With hw 31 and hh 30 it spans x to x + 30 and y + 12 to y + 48.
        if (type == 3) carveRect(g, x, y + hh - 18, x + 2 * (hw / 2), y + hh + 18);
    }
}

// Grows a tree from room 0 in the manner of Prim's algorithm: each round adds the cheapest link
// from a room inside to one outside. This is what connects all rooms; the extra corridors later
// just add loops.
void joinSpanningTree(GameClient* random, TerrainGrid& g, JoinTable& joined) {
    std::array<uint8_t, kTerrainRooms> inTree{};
    inTree[0] = 1;
    for (int32_t round = 0; round < kTerrainRooms - 1; ++round) {
        float best = std::numeric_limits<float>::infinity();
        int32_t bestA = -1, bestB = -1;
        for (int32_t a = 0; a < kTerrainRooms; ++a) {
            if (!inTree[a]) continue;
            for (int32_t b = 0; b < kTerrainRooms; ++b) {
                if (inTree[b]) continue;
                // The factor is drawn anew for each pair in each round, so short links are
                // favoured but not certain. Squared distances of 10000 and 12000 may weigh 11500
                // and 10200, and then the longer link wins.
                const float weight = static_cast<float>(roomDistanceSquared(g, a, b)) *
                                     randomFloat(random, 0.85f, 1.15f);
                if (weight < best) {
                    best = weight;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        if (bestA < 0) break;
        joinRooms(random, g, joined, bestA, bestB);
        inTree[bestB] = 1;
    }
}

// Visits the rooms in shuffled order and gives some of them one more corridor, to the nearest room
// they are not yet joined to. The order is returned because its first entry also serves as the
// random starting room for the farthest-room search.
std::array<int32_t, kTerrainRooms> joinExtraCorridors(GameClient* random, TerrainGrid& g,
                                                      JoinTable& joined) {
    std::array<int32_t, kTerrainRooms> order{};
    for (int32_t i = 0; i < kTerrainRooms; ++i)
        order[i] = i;
    for (int32_t j = kTerrainRooms - 1; j >= 1; --j) {
        // Fisher-Yates step: k falls in 0 to j, as with j = 5, where the draw is scaled by 5.999.
        // The min keeps k at j should the float product round up to j + 1.
        const int32_t k = std::min(j, static_cast<int32_t>(unit(random) * (j + 0.999f)));
        std::swap(order[j], order[k]);
    }
    int32_t deadEnds = 0;
    for (const int32_t room : order) {
        bool connect;
        // The degree is read as it stands now, so a room that began as a dead end no longer counts
        // as one if an earlier pass of this loop ran a corridor to it.
        if (g.roomDegree[room] == 1) {
            const int32_t before = deadEnds++;
            // The first three dead ends met keep a 16 percent chance of a corridor; from the
            // fourth on they always ask for one. The short circuit then skips the draw, so the
            // number of draws depends on the layout.
            connect = before >= 3 || unit(random) < 0.16f;
        } else {
            connect = unit(random) < 0.16f;
        }
        if (!connect) continue;
        int32_t nearest = -1;
        int64_t nearestDistance = 0;
        for (int32_t other = 0; other < kTerrainRooms; ++other) {
            if (other == room || joined[room][other]) continue;
            const int64_t d = roomDistanceSquared(g, room, other);
            if (nearest < 0 || d < nearestDistance) {
                nearest = other;
                nearestDistance = d;
            }
        }
        // nearest is still -1 when the room is already joined to every other room, and then
        // nothing is added.
        if (nearest >= 0) joinRooms(random, g, joined, room, nearest);
    }
    return order;
}

// The room farthest (by passable steps) from `from`; `fallback` when none is reachable.
int32_t farthestRoom(const TerrainGrid& g, int32_t from, int32_t fallback) {
    const std::vector<int32_t> field =
        terrainDistanceField(g.cells, g.roomCentres[from][0], g.roomCentres[from][1]);
    int32_t best = fallback;
    // Starting at 0 rules out both the starting room, at distance 0, and unreachable rooms, at -1.
    // On a tie the lower room index stays.
    int32_t bestDistance = 0;
    for (int32_t i = 0; i < kTerrainRooms; ++i) {
        const int32_t d = field[cellIndex(g.roomCentres[i][0], g.roomCentres[i][1])];
        if (d > bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Keeps only the rock that borders open space (and the outer ring): thin walls around the
// caves, with the hollow behind them open.
void shellWalls(TerrainGrid& g) {
    // Written to a second grid because the neighbour test must see the cells as carved. Clearing
    // rock in place would make the rock next to it look exposed.
    std::vector<uint8_t> shell(g.cells.size(), 0);
    for (int32_t y = 0; y < kH; ++y) {
        for (int32_t x = 0; x < kW; ++x) {
            // Handling the outer ring first also lets the neighbour loops below read one cell in
            // each direction without leaving the grid.
            if (x == 0 || y == 0 || x == kW - 1 || y == kH - 1) {
                shell[cellIndex(x, y)] = 1;
                continue;
            }
            if (!g.cells[cellIndex(x, y)]) continue;
            bool bordersOpen = false;
            // All eight neighbours count, so rock that touches open space just by a corner stays.
            // The walls therefore have no diagonal gaps, and reachableCaveCells cannot leak into
            // the hollow behind them.
            for (int32_t dy = -1; dy <= 1 && !bordersOpen; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    if (!g.cells[cellIndex(x + dx, y + dy)]) {
                        bordersOpen = true;
                        break;
                    }
            shell[cellIndex(x, y)] = bordersOpen ? 1 : 0;
        }
    }
    g.cells.swap(shell);
}

// True when the whole 9 by 9 window around the cell lies on the grid, which makes reading all its
// cells valid.
bool isInsideWindowRange(int32_t x, int32_t y) {
    return x >= kWindow && x <= kW - 1 - kWindow && y >= kWindow && y <= kH - 1 - kWindow;
}

// A machine pilot's hull and shield base values, and its firepower factor, by slot role.
struct PilotBase {
    float hull;
    float shield;
    float firepower;
};
constexpr PilotBase kOrdinaryPilot{70, 60, 1.0f};
constexpr PilotBase kElitePilot{155, 110, 1.35f};
constexpr PilotBase kRarePilot{125, 90, 1.2f};

// An absent rare slot never respawns.
constexpr float kNeverRespawns = 1.0e9f;

void placeMachinePilots(GameClient* client, float intensity) {
    // Reaches 1 at intensity 0.5. With that, k runs from 1.1 to 1.5; at intensity 0.25 it runs
    // from 1.1 to 1.3, and at zero or below from 0.82 to 0.98.
    const float c = std::clamp(2 * intensity, 0.0f, 1.0f);
    for (int32_t i = 1; i <= kMachinePilots; ++i) {
        const bool rare = i == kRareSlot;
        const bool elite = i == kEliteSlot;
        const bool present = rare ? unit(client) < 0.22f : true;
        const float k =
            intensity > 0 ? 1.1f + unit(client) * 0.4f * c : 0.82f + unit(client) * 0.16f;
        const PilotBase& base = rare ? kRarePilot : (elite ? kElitePilot : kOrdinaryPilot);
        const float a = static_cast<float>(i) * kFullTurn / kMachinePilots;
        ZoneEntity e{};
        // The two axes use separate distance draws, so a ship's true bearing from the centre can
        // differ from a.
        e.x = randomFloat(client, 800, 1900) * std::cos(a);
        e.y = randomFloat(client, 800, 1900) * std::sin(a);
        e.angle = a + kHalfTurn;
        e.shields = 4 * base.shield;
        // k scales hull, firepower and scale but not shields. An elite with k = 1.2 gets hull 4 *
        // 155 * 1.2 = 744, shields 440 and firepower 1.62.
        e.hull = 4 * base.hull * k;
        e.capacitor = 100;
        e.weaponCooldown = unit(client);
        e.hitTimer = rare && !present ? kNeverRespawns : 0;
        e.entityNumber = i;
        e.alive = present ? 1 : 0;
        e.firepower = k * base.firepower;
        e.maxHull = 4 * base.hull * k;
        e.maxShields = 4 * base.shield;
        e.elite = elite ? 1 : 0;
        // Gives 0 to 7, and is drawn only for a rare pilot that is present; -1 stands for none.
        e.specialistIndex = rare && present ? static_cast<int32_t>(unit(client) * 7.999f) : -1;
        e.shapeKind = 255;
        e.shapeVariant = 255;
        e.hullClass = 0;
        e.scale = k;
        const float distance = randomFloat(client, 260, 620);
        const float direction = randomFloat(client, 0, kFullTurn);
        WorldPoint wander{e.x + std::cos(direction) * distance,
                          e.y + std::sin(direction) * distance};
        wrapPosition(kCaveZoneBounds, wander);
        e.wanderX = wander.x;
        e.wanderY = wander.y;
        e.wanderTimer = randomFloat(client, 3, 7);
        // Replaces the whole record, so velocity, timers and mirrored ship id left from the
        // previous zone go back to their defaults.
        client->entities[static_cast<size_t>(i)] = e;
    }
}

// Draws a position without looking at terrain, since the new cave does not exist yet;
// movePickupsOutOfTerrain redraws those that end up in rock. Kind 0 is alloy.
void addPickup(GameClient* client, int32_t kind) {
    LocalPickup p;
    p.x = randomFloat(client, -kPlayHalf, kPlayHalf);
    p.y = randomFloat(client, -kPlayHalf, kPlayHalf);
    p.angle = randomFloat(client, 0, kFullTurn);
    p.kind = kind;
    p.active = 1;
    p.itemKind = 255;
    p.amount = 1;
    p.integrity = 100;
    p.life = -1;
    client->localPickups.push_back(p);
}

// The powered pickups every zone carries after its alloy: scatter, rapid, scatter, rapid, then
// six shield charges.
constexpr std::array<int32_t, 10> kPowerPickups = {1, 2, 1, 2, 3, 3, 3, 3, 3, 3};

void placePickups(GameClient* client, float intensity) {
    // The extra part is truncated and never negative: intensity 0.5 gives 26, 0.3 gives 20 + 3 =
    // 23, and zero or less gives 20.
    const int32_t alloy = 20 + static_cast<int32_t>(std::max(12 * intensity, 0.0f));
    for (int32_t i = 0; i < alloy; ++i)
        addPickup(client, 0);
    for (const int32_t kind : kPowerPickups)
        addPickup(client, kind);
}

// The grid cell under a world point of the cave zone; none off the grid or for no number.
std::optional<size_t> gridCellAt(WorldPoint p) {
    // Adding the half extent moves the origin from the zone centre to the grid corner, so the
    // world's centre falls in column kW / 2. Floor, not truncation, keeps a point just off the low
    // edge at -1 instead of pulling it into cell 0.
    const float fx = std::floor((p.x + kCaveZoneBounds.halfExtentX) / kCellSize);
    const float fy = std::floor((p.y + kCaveZoneBounds.halfExtentY) / kCellSize);
    // Written as a negated range test so that NaN fails it too. It must come before the casts,
    // because converting a float that does not fit an int32_t is undefined.
    if (!(fx >= 0 && fx < kW && fy >= 0 && fy < kH)) return std::nullopt;
    return cellIndex(static_cast<int32_t>(fx), static_cast<int32_t>(fy));
}

// Searches the standard play square and turns a failed search into the placement error. A null
// reachable means that any open point will do.
WorldPoint requireOpenPoint(GameClient* client, float centreClearance, float radius,
                            const std::vector<uint8_t>* reachable = nullptr) {
    const std::optional<WorldPoint> p =
        findOpenPoint(client, {client, radius, reachable}, kPlayHalf, kPlayHalf, kPlayMargin,
                      centreClearance, kOpenPointTries, kOpenPointStep);
    if (!p) failPlacement();
    return *p;
}

WorldPoint drawPlayPoint(GameClient* client) {
    const float x = randomFloat(client, -kPlayHalf, kPlayHalf);
    const float y = randomFloat(client, -kPlayHalf, kPlayHalf);
    return {x, y};
}

// Needs the station and the own ship in their final places, because both distances are measured
// from there.
void placeRocks(GameClient* client) {
    const WorldPoint station = client->nexusDockPoint;
    const WorldPoint own{client->entities[0].x, client->entities[0].y};
    for (int32_t rock = 0; rock < 2; ++rock) {
        WorldPoint p;
        int32_t draws = 0;
        for (;; ++draws) {
            if (draws == kPlacementDraws) failPlacement();
            p = drawPlayPoint(client);
            // Keeps rocks 420 from the centre, 280 from the station and 220 from the own ship. The
            // terrain test, with a clearance of 80 that covers the largest radius of 72, comes
            // last so that it runs just for points that pass the rest.
            if (p.x * p.x + p.y * p.y >= 420.0f * 420.0f &&
                distanceSquared(station, p) >= 280.0f * 280.0f &&
                distanceSquared(own, p) >= 220.0f * 220.0f && !findTerrainContact(client, p, 80))
                break;
        }
        WorldObstacle o;
        o.x = p.x;
        o.y = p.y;
        o.radius = randomFloat(client, 38, 72);
        o.angle = randomFloat(client, 0, kFullTurn);
        o.spin = randomFloat(client, -0.18f, 0.18f);
        o.hitPoints = 55;
        o.active = 1;
        client->obstacles.push_back(o);
    }
}

void movePickupsOutOfTerrain(GameClient* client) {
    for (LocalPickup& p : client->localPickups) {
        // Checks before drawing, so a pickup already clear of rock stays where it is. The limit on
        // draws applies to each pickup separately.
        for (int32_t draws = 0; findTerrainContact(client, {p.x, p.y}, 28); ++draws) {
            if (draws == kPlacementDraws) failPlacement();
            const WorldPoint q = drawPlayPoint(client);
            p.x = q.x;
            p.y = q.y;
        }
    }
}

void moveShipsOutOfTerrain(GameClient* client) {
    for (size_t slot = 1; slot < kZoneEntitySlots; ++slot) {
        ZoneEntity& e = client->entities[slot];
        // Slots that are not alive are left where they are. A moved ship gets a new position but
        // keeps its angle and wander target.
        if (!e.alive) continue;
        for (int32_t draws = 0; findTerrainContact(client, {e.x, e.y}, 34); ++draws) {
            if (draws == kPlacementDraws) failPlacement();
            const WorldPoint q = drawPlayPoint(client);
            e.x = q.x;
            e.y = q.y;
        }
    }
}

// A gate point away from the station (and from the first gate), searched again while too near.
WorldPoint findGatePoint(GameClient* client, float centreClearance, const ZoneGate* firstGate,
                         const std::vector<uint8_t>* reachable) {
    const WorldPoint station = client->nexusDockPoint;
    for (int32_t search = 0; search < kGateSearches; ++search) {
        // The open point search knows nothing of the station or the first gate, so those distances
        // are tested on its result and a near point costs one of the 64 searches. If no open point
        // exists at all, this call throws at once.
        const WorldPoint p = requireOpenPoint(client, centreClearance, 260, reachable);
        if (distanceSquared(station, p) < 600.0f * 600.0f) continue;
        if (firstGate && distanceSquared({firstGate->x, firstGate->y}, p) < 900.0f * 900.0f)
            continue;
        return p;
    }
    failPlacement();
}

void addGate(GameClient* client, WorldPoint p, int32_t target, uint8_t kind) {
    ZoneGate gate;
    gate.x = p.x;
    gate.y = p.y;
    gate.targetZoneIndex = target;
    gate.angle = randomFloat(client, 0, kFullTurn);
    gate.id = 0;
    gate.kind = kind;
    gate.size = 90;
    gate.contactFlag = 0;
    client->gates.push_back(gate);
}

}  // namespace

bool isClearTerrainWindow(const std::vector<uint8_t>& cells, int32_t x, int32_t y) {
    // Both tests guard the reads below: the range keeps the window on the grid, and the size check
    // covers a cell array that is too short.
    if (!isInsideWindowRange(x, y) || cells.size() < static_cast<size_t>(kW) * kH) return false;
    for (int32_t dy = -kWindow; dy <= kWindow; ++dy)
        for (int32_t dx = -kWindow; dx <= kWindow; ++dx)
            if (cells[cellIndex(x + dx, y + dy)]) return false;
    return true;
}

// Breadth-first search over cells whose 9 by 9 window is free of rock. Each entry of the result is
// the number of steps from the start, or -1 if it cannot be reached; a start that is not clear
// itself leaves every entry at -1.
std::vector<int32_t> terrainDistanceField(const std::vector<uint8_t>& cells, int32_t startX,
                                          int32_t startY) {
    const size_t count = static_cast<size_t>(kW) * kH;
    std::vector<int32_t> distance(count, -1);
    if (!isClearTerrainWindow(cells, startX, startY)) return distance;
    // Summed-area table of rock, one row and column of zeros in front.
    constexpr int32_t kSw = kW + 1;
    std::vector<int32_t> sums(static_cast<size_t>(kSw) * (kH + 1), 0);
    // Entry (y + 1, x + 1) holds the rock count of all cells in rows 0 to y and columns 0 to x. A
    // window's count then takes four reads instead of 81, which matters as nearly every cell is
    // tested.
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
            sums[static_cast<size_t>(y + 1) * kSw + x + 1] =
                cells[cellIndex(x, y)] + sums[static_cast<size_t>(y) * kSw + x + 1] +
                sums[static_cast<size_t>(y + 1) * kSw + x] - sums[static_cast<size_t>(y) * kSw + x];
    std::vector<uint8_t> passable(count, 0);
    for (int32_t y = kWindow; y <= kH - 1 - kWindow; ++y) {
        for (int32_t x = kWindow; x <= kW - 1 - kWindow; ++x) {
            // The lower corner is inclusive and the upper one exclusive: x = 10 gives 6 and 15,
            // which covers columns 6 to 14.
            const int32_t x0 = x - kWindow, y0 = y - kWindow;
            const int32_t x1 = x + kWindow + 1, y1 = y + kWindow + 1;
            const int32_t sum = sums[static_cast<size_t>(y1) * kSw + x1] -
                                sums[static_cast<size_t>(y0) * kSw + x1] -
                                sums[static_cast<size_t>(y1) * kSw + x0] +
                                sums[static_cast<size_t>(y0) * kSw + x0];
            passable[cellIndex(x, y)] = sum == 0;
        }
    }
    std::deque<std::array<int32_t, 2>> queue;
    distance[cellIndex(startX, startY)] = 0;
    queue.push_back({startX, startY});
    constexpr std::array<std::array<int32_t, 2>, 4> kSteps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        const int32_t next = distance[cellIndex(x, y)] + 1;
        for (const auto& [dx, dy] : kSteps) {
            const int32_t nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= kW || ny >= kH) continue;
            const size_t at = cellIndex(nx, ny);
            // A distance of 0 or more also marks a cell as visited. The queue is first in, first
            // out, so the first distance written is the shortest and is never replaced.
            if (!passable[at] || distance[at] >= 0) continue;
            distance[at] = next;
            queue.push_back({nx, ny});
        }
    }
    return distance;
}

TerrainGrid buildTerrainGrid(GameClient* random) {
    TerrainGrid g;
    g.cells.assign(static_cast<size_t>(kW) * kH, 1);
    JoinTable joined{};
    placeRooms(random, g);
    carveRooms(random, g);
    joinSpanningTree(random, g, joined);
    const std::array<int32_t, kTerrainRooms> order = joinExtraCorridors(random, g, joined);
    // Two sweeps find a pair of rooms far apart: the farthest from a random room, then the
    // farthest from that one. If nothing else can be reached, both fall back to the same room.
    const int32_t a = farthestRoom(g, order[0], order[0]);
    const int32_t b = farthestRoom(g, a, a);
    constexpr int32_t kFarRoomHalf = 33;
    // A half size of 33 opens a square 67 cells wide around each of the two rooms.
    carveSquare(g, g.roomCentres[a][0], g.roomCentres[a][1], kFarRoomHalf);
    carveSquare(g, g.roomCentres[b][0], g.roomCentres[b][1], kFarRoomHalf);
    // Must follow all carving: a square carved into the finished shell would cut through a thin
    // wall into the hollow behind it.
    shellWalls(g);
    return g;
}

// Flood fill by single cells in four directions, without the clearance that terrainDistanceField
// asks for. A start off the grid or in rock gives an all-zero result, so a search limited to it
// finds nothing.
std::vector<uint8_t> reachableCaveCells(const std::vector<uint8_t>& cells, WorldPoint from) {
    std::vector<uint8_t> reached(cells.size(), 0);
    const std::optional<size_t> start = gridCellAt(from);
    if (cells.size() < static_cast<size_t>(kW) * kH || !start || cells[*start]) return reached;
    std::vector<size_t> stack{*start};
    reached[*start] = 1;
    while (!stack.empty()) {
        const size_t at = stack.back();
        stack.pop_back();
        const size_t x = at % kW, y = at / kW;
        // At a grid edge the neighbour is replaced by the cell itself, which is already marked and
        // so skipped. Without this, at + 1 in the last column would step onto the start of the
        // next row.
        const size_t next[4] = {x + 1 < kW ? at + 1 : at, x > 0 ? at - 1 : at,
                                y + 1 < kH ? at + kW : at, y > 0 ? at - kW : at};
        for (const size_t n : next) {
            if (cells[n] || reached[n]) continue;
            // Marked when pushed, not when popped, so a cell enters the stack at most once.
            reached[n] = 1;
            stack.push_back(n);
        }
    }
    return reached;
}

namespace {

void cutTerrainTiles(GameClient* client, const TerrainGrid& grid) {
    zoneBounds = kCaveZoneBounds;
    client->terrainTiles.clear();
    for (int32_t r = 0; r < kTileRows; ++r) {
        for (int32_t q = 0; q < kTileColumns; ++q) {
            TerrainTile tile;
            // Tiles are laid out from the low corner of the zone: column 4 of 8 starts at x = 0,
            // and row 3 of 6 at y = 0.
            tile.originX = -kCaveZoneBounds.halfExtentX + kTileCellColumns * kCellSize * q;
            tile.originY = -kCaveZoneBounds.halfExtentY + kTileCellRows * kCellSize * r;
            tile.columns = kTileCellColumns;
            tile.rows = kTileCellRows;
            tile.cellSize = kCellSize;
            tile.cells.resize(static_cast<size_t>(kTileCellColumns) * kTileCellRows);
            for (int32_t y = 0; y < kTileCellRows; ++y)
                for (int32_t x = 0; x < kTileCellColumns; ++x)
                    tile.cells[static_cast<size_t>(y) * kTileCellColumns + x] =
                        grid.cells[cellIndex(q * kTileCellColumns + x, r * kTileCellRows + y)];
            client->terrainTiles.push_back(std::move(tile));
        }
    }
    // Runs after the last tile is added, so that the index is built from the complete new set.
    rebuildTerrainIndex(client);
}

}  // namespace

// Replaces the terrain alone: pickups, ships, obstacles and gates stay as they are, and the grid
// is not kept.
void buildTerrainTiles(GameClient* client) {
    client->backdropRefresh = 1;
    cutTerrainTiles(client, buildTerrainGrid(client));
}

// Looks for a point at least m inside the half extents hx and hy, first by random tries and then
// by a grid scan with step d. The scan makes no draws, so it can still find a narrow opening that
// the tries missed and gives the same point for the same state.
std::optional<WorldPoint> findOpenPoint(GameClient* random, const OpenPointAcceptance& test,
                                        float hx, float hy, float m, float c, int32_t tries,
                                        float d) {
    if (!std::isfinite(hx) || !std::isfinite(hy) || !std::isfinite(m) || !std::isfinite(c) ||
        !std::isfinite(d))
        return std::nullopt;
    // The half extents must exceed the margin or the search area would be empty, and d must be
    // positive because the scan divides by it.
    if (!(hx > m) || !(hy > m) || !(m >= 0) || !(c >= 0) || !(d > 0)) return std::nullopt;
    OpenPointTest accept;
    accept.client = test.client;
    accept.minX = m - hx;
    accept.maxX = hx - m;
    accept.minY = m - hy;
    accept.maxY = hy - m;
    accept.centreClearance = c;
    accept.clearance = test.radius;
    // Without a reachable mask the candidate test alone decides. With one, a point off the grid or
    // in a cell not marked as reached is refused.
    const auto passes = [&](WorldPoint p) {
        if (!isOpenPointCandidate(accept, p)) return false;
        if (!test.reachable) return true;
        const std::optional<size_t> cell = gridCellAt(p);
        return cell && *cell < test.reachable->size() && (*test.reachable)[*cell] != 0;
    };
    for (int32_t i = 0; i < tries; ++i) {
        const float x = randomFloat(random, accept.minX, accept.maxX);
        const float y = randomFloat(random, accept.minY, accept.maxY);
        if (passes({x, y})) return WorldPoint{x, y};
    }
    const auto lines = [d](float lo, float hi) {
        // For the play square this is ceil(4840 / 56) = 87 steps. Working in double and clamping
        // before the cast keeps a tiny d from giving a count too large to convert.
        const double steps = std::ceil((static_cast<double>(hi) - lo) / d);
        return static_cast<int64_t>(std::clamp(steps, 1.0, kMaxScanLines));
    };
    const int64_t columns = lines(accept.minX, accept.maxX);
    const int64_t rows = lines(accept.minY, accept.maxY);
    for (int64_t i = 0; i <= rows; ++i) {
        // The loop includes the last line, and min pulls it back onto the edge: step 87 would land
        // at 2452 and becomes 2420.
        const float y = std::min(accept.minY + static_cast<float>(i) * d, accept.maxY);
        for (int64_t j = 0; j <= columns; ++j) {
            const float x = std::min(accept.minX + static_cast<float>(j) * d, accept.maxX);
            if (passes({x, y})) return WorldPoint{x, y};
        }
    }
    return std::nullopt;
}

// Throws the placement error when nothing fits, unlike findOpenPoint, which returns no value.
WorldPoint findSafeOpenPoint(GameClient* client, float centreClearance, float radius) {
    return requireOpenPoint(client, centreClearance, radius);
}

namespace {

// One full attempt, in an order that matters: the start decides what is reachable, the station is
// sought within that, rocks keep away from both, and the gates come last because they are measured
// against the station and each other.
void placeLandmarksFromNewStart(GameClient* client, int32_t returnZoneIndex,
                                const std::vector<uint8_t>* gridCells) {
    ZoneEntity& own = client->entities[0];
    const WorldPoint start = requireOpenPoint(client, 0, 180);
    own.x = start.x;
    own.y = start.y;
    own.vx = 0;
    own.vy = 0;
    // The terrain leaves hollow rock behind its walls; a station or gate placed there could
    // never be reached from the start.
    std::vector<uint8_t> reach;
    if (gridCells) reach = reachableCaveCells(*gridCells, start);
    const std::vector<uint8_t>* reachable = gridCells ? &reach : nullptr;
    client->nexusDockPoint = requireOpenPoint(client, 550, 340, reachable);
    placeRocks(client);
    movePickupsOutOfTerrain(client);
    moveShipsOutOfTerrain(client);
    // A negative index means there is no zone to go back to, and the onward gate is then the only
    // one added.
    if (returnZoneIndex >= 0)
        addGate(client, findGatePoint(client, 650, nullptr, reachable), returnZoneIndex, 1);
    // In a zone made by generateZone, the front gate is the return gate if there is one, so the
    // two end up at least 900 apart.
    const WorldPoint onward = findGatePoint(
        client, 850, client->gates.empty() ? nullptr : &client->gates.front(), reachable);
    addGate(client, onward, -1, 2);
}

}  // namespace

void placeZoneLandmarks(GameClient* client, int32_t returnZoneIndex,
                        const std::vector<uint8_t>* gridCells) {
    // A start drawn in a small hollow of the cave leaves no room within reach for the station or
    // the gates, though the cave has room elsewhere: such a layout is placed again from a new
    // start (the generator has moved on, so the next start differs) before the zone is given up.
    const std::vector<WorldObstacle> obstacles = client->obstacles;
    // These copies are taken before the first attempt, so each retry starts from the state the
    // caller handed over.
    const std::vector<LocalPickup> pickups = client->localPickups;
    const auto entities = client->entities;
    const std::vector<ZoneGate> gates = client->gates;
    for (int32_t attempt = 1;; ++attempt) {
        try {
            placeLandmarksFromNewStart(client, returnZoneIndex, gridCells);
            return;
        } catch (const std::runtime_error&) {
            // The eighth failure goes on to the caller, before the restore below.
            if (attempt == kLandmarkAttempts) throw;
        }
        // Undoes what the failed attempt did; otherwise its rocks and gates would stay and the
        // next attempt would add more beside them.
        client->obstacles = obstacles;
        client->localPickups = pickups;
        client->entities = entities;
        client->gates = gates;
    }
}

void generateZone(GameClient* client, float intensity, int32_t returnZoneIndex) {
    client->unknownPortalFlag = 0;
    client->zoneIntensity = intensity;
    client->localPickups.clear();
    client->terrainTiles.clear();
    client->obstacles.clear();
    client->gates.clear();
    client->backdropRefresh = 1;
    for (WorldPoint& p : client->backdropPoints) {
        p.x = randomFloat(client, -kPlayHalf, kPlayHalf);
        p.y = randomFloat(client, -kPlayHalf, kPlayHalf);
    }
    // Clears every slot but the own ship's. Slots 1 to 18 are filled again just below, while the
    // rest stay not alive, so moveShipsOutOfTerrain passes over them.
    for (size_t slot = 1; slot < kZoneEntitySlots; ++slot)
        client->entities[slot].alive = 0;
    placeMachinePilots(client, intensity);
    placePickups(client, intensity);
    client->backdropRefresh = 1;
    // Kept until the landmarks are placed, because the reachability fill works on the whole grid
    // and not on the tiles.
    const TerrainGrid grid = buildTerrainGrid(client);
    cutTerrainTiles(client, grid);
    placeZoneLandmarks(client, returnZoneIndex, &grid.cells);
}

namespace {

// Shape and quarter turns for each mask of open neighbours.
constexpr std::array<TileConnectivity, 16> kConnectivity = {{
    {5, 0},
    {4, 1},
    {4, 2},
    {1, 2},
    {4, 3},
    {0, 1},
    {1, 3},
    {2, 3},
    {4, 0},
    {1, 1},
    {0, 0},
    {2, 2},
    {1, 0},
    {2, 1},
    {2, 0},
    {3, 0},
}};

}  // namespace

// A mask above 15 yields a default TileConnectivity instead of reading past the table. Mask 5
// gives shape 0 with one quarter turn, and mask 10 the same shape with none.
TileConnectivity classifyTileConnectivity(uint32_t mask) {
    if (mask >= kConnectivity.size()) return {};
    return kConnectivity[mask];
}

}  // namespace halcyra
