/*
 * Swaps whole zones between the live game state and the records in client->zones, so a zone left
 * through a gate can be entered again. enterSelectedGate stores the zone being left, follows the
 * gate's link or generates a new zone, then activates the far record and places the own ship. The
 * order matters because generating and activating both overwrite the live state. Entity slot 0,
 * the own ship, is kept out of the records. The chart functions are separate and read a bit mask
 * of map cells.
 */
#include "sim/local_zone.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "client/game_client.h"
#include "net/zone_layout.h"
#include "shell/world_reset.h"
#include "sim/obstacle_contact.h"
#include "sim/terrain_contact.h"
#include "sim/world_random.h"
#include "sim/zone_generator.h"

namespace halcyra {

namespace {

// A ship arriving through a gate appears this far to the +x side of the gate it came back by.
constexpr float kGateArrivalOffset = 95;
constexpr float kArrivalFlashSeconds = 2.2f;

// Chart cells are 256 units square: 750 x 422 of them over a wrapping zone, 375 x 211 over a
// bounded one.
constexpr float kChartCell = 256;
struct ChartGrid {
    int64_t width;
    int64_t height;
    float halfX;
    float halfY;
};
// 750 * 256 is exactly twice 96000, but 422 * 256 is 108032 against a zone height of 108000, so
// the last row is only partly used.
constexpr ChartGrid kWrappingChart{750, 422, 96000, 54000};
constexpr ChartGrid kBoundedChart{375, 211, 48000, 27000};

void copyShipSlots(const std::array<ZoneEntity, kZoneRecordShipSlots>& from,
                   std::array<ZoneEntity, kZoneEntitySlots>& to) {
    std::copy(from.begin(), from.end(), to.begin() + 1);
}

}  // namespace

// The record is filled from the live zone; sparks, debris and weapon fire are left out. The
// returned reference is the argument itself, which lets callers move it on.
ZoneRecord& resetZoneRecord(const GameClient* client, ZoneRecord& record) {
    record.intensity = client->zoneIntensity;
    record.stationPoint = client->nexusDockPoint;
    record.unknownPortalPoint = client->unknownPortalPoint;
    record.unknownPortalFlag = client->unknownPortalFlag;
    record.pickups = client->localPickups;
    record.terrainTiles = client->terrainTiles;
    record.obstacles = client->obstacles;
    record.gates = client->gates;
    std::copy(client->entities.begin() + 1, client->entities.end(), record.ships.begin());
    record.backdropPoints = client->backdropPoints;
    return record;
}

void moveAssignZoneRecord(ZoneRecord& record, ZoneRecord&& source) {
    record = std::move(source);
}

void storeCurrentZone(GameClient* client) {
    const int64_t index = client->currentZoneKind;
    if (client->inAlienWreckageField || index < 0 ||
        index >= static_cast<int64_t>(client->zones.size()))
        return;
    ZoneRecord record;
    moveAssignZoneRecord(client->zones[static_cast<size_t>(index)],
                         std::move(resetZoneRecord(client, record)));
}

bool activateLocalZone(GameClient* client, int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(client->zones.size())) return false;
    const ZoneRecord& record = client->zones[static_cast<size_t>(index)];
    client->currentZoneKind = static_cast<int32_t>(index);
    client->zoneIntensity = record.intensity;
    client->nexusDockPoint = record.stationPoint;
    client->unknownPortalPoint = record.unknownPortalPoint;
    client->unknownPortalFlag = record.unknownPortalFlag;
    client->localPickups = record.pickups;
    client->terrainTiles = record.terrainTiles;
    // The index is built from the tiles, so it has to follow their replacement.
    rebuildTerrainIndex(client);
    client->backdropRefresh = 1;
    client->obstacles = record.obstacles;
    client->gates = record.gates;
    client->backdropPoints = record.backdropPoints;
    copyShipSlots(record.ships, client->entities);
    client->sparks.clear();
    client->debris.clear();
    client->blastRings.clear();
    // Weapon fire: nothing fired in the zone left flies on in this one.
    client->shots.clear();
    client->projectiles.clear();
    client->homingMissiles.clear();
    client->docked = 0;
    return true;
}

bool enterSelectedGate(GameClient* client) {
    if (client->selectedGateIndex >= client->gates.size()) return false;
    const size_t g = static_cast<size_t>(client->selectedGateIndex);
    const int32_t from = client->currentZoneKind;
    storeCurrentZone(client);
    const bool fromStored = from >= 0 && static_cast<size_t>(from) < client->zones.size();
    int32_t target = fromStored ? client->zones[static_cast<size_t>(from)].gates[g].targetZoneIndex
                                : client->gates[g].targetZoneIndex;
    const ZoneEntity ownBefore = client->entities[0];
    try {
        if (target < 0) {
            const float u = randomFloat(client, 0, 1);
            // The new zone differs from the current intensity by -0.34 to +0.38: from 0.3, u = 0.5
            // gives 0.32, while u = 1 gives 0.68 and is clamped to 0.5.
            const float intensity =
                std::clamp(client->zoneIntensity + u * 0.72f - 0.34f, -0.5f, 0.5f);
            generateZone(client, intensity, from);
            // This is the index push_back is about to fill; with 2 zones stored it is 2. Writing
            // it to the stored gate makes later passes reuse the zone.
            target = static_cast<int32_t>(client->zones.size());
            if (fromStored)
                client->zones[static_cast<size_t>(from)].gates[g].targetZoneIndex = target;
            ZoneRecord record;
            client->zones.push_back(std::move(resetZoneRecord(client, record)));
        }
        // Turned into the same exception so that both failures share the one rollback below.
        if (!activateLocalZone(client, target)) throw std::runtime_error(kNoSafeOpenPointError);
        // Called even when a return gate exists, so its failure stops the transfer in either case.
        WorldPoint place = findSafeOpenPoint(client, 0, 180);
        for (const ZoneGate& gate : client->gates) {
            if (gate.targetZoneIndex != from) continue;
            place = {gate.x + kGateArrivalOffset, gate.y};
            wrapPosition(place);
            break;
        }
        client->entities[0].x = place.x;
        client->entities[0].y = place.y;
    } catch (const std::runtime_error&) {
        // The far zone has no safe point: the transfer fails and the zone left is live again.
        activateLocalZone(client, from);
        client->entities[0] = ownBefore;
        return false;
    }
    haltOwnShip(client);
    // Needs the own ship at its final place, so it follows the placement above.
    flagObjectsUnderOwnHull(client);
    client->arrivalFlashTimer = kArrivalFlashSeconds;
    return true;
}

uint8_t chartMaskCell(const ZoneChartMask& mask, int64_t x, int64_t y) {
    const ChartGrid& grid = mask.small ? kBoundedChart : kWrappingChart;
    if (x < 0 || y < 0 || x >= grid.width || y >= grid.height || mask.words.empty()) return 0;
    // Cells run row by row, 64 to a word from the lowest bit: on the wrapping chart cell (10, 2)
    // is bit 1510, which is word 23, bit 38.
    const uint64_t bit = static_cast<uint64_t>(x + y * grid.width);
    if (bit / 64 >= mask.words.size()) return 0;
    return static_cast<uint8_t>((mask.words[bit / 64] >> (bit % 64)) & 1);
}

uint8_t chartMaskIsSetAt(const ZoneChartMask& mask, float x, float y) {
    // Converting a non-finite value to an integer is undefined, so it is refused first.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0;
    const ChartGrid& grid = mask.small ? kBoundedChart : kWrappingChart;
    if (mask.small) {
        if (std::fabs(x) > grid.halfX || std::fabs(y) > grid.halfY) return 0;
    } else {
        x = std::remainder(x, 2 * grid.halfX);
        y = std::remainder(y, 2 * grid.halfY);
    }
    // On the wrapping chart x = 100000 becomes -92000 and lands in column 15. The min matters at x
    // = +halfX, where the division gives 750 and the last column is 749.
    const int64_t cx =
        std::min(static_cast<int64_t>((x + grid.halfX) / kChartCell), grid.width - 1);
    const int64_t cy =
        std::min(static_cast<int64_t>((y + grid.halfY) / kChartCell), grid.height - 1);
    return chartMaskCell(mask, cx, cy);
}

}  // namespace halcyra
