/*
 * Swaps whole zones between the live client fields and the client's list of zone records, so that
 * a zone left through a gate is found again as it was. A gate passage stores the live zone first,
 * then generates a far zone if the gate has no target yet, makes the target record live and places
 * the own ship there. Entity slot 0 is the own ship and stays out of the records, so it travels
 * while the other slots are exchanged. A runtime error on the way puts the stored zone and the
 * saved ship back.
 */
#include "sim/zones/local_zone.h"

#include <algorithm>
#include <stdexcept>

#include "client/game_client.h"
#include "shell/world_reset.h"
#include "sim/collision/obstacle_contact.h"
#include "sim/collision/terrain_contact.h"
#include "sim/zones/world_random.h"
#include "sim/zones/zone_generator.h"

namespace halcyra {

namespace {

// A ship arriving through a gate appears this far to the +x side of the gate it came back by.
constexpr float kGateArrivalOffset = 95;
constexpr float kArrivalFlashSeconds = 2.2f;

// Record slot 0 lands in entity slot 1, which leaves the own ship in slot 0 untouched.
void copyShipSlots(const std::array<ZoneEntity, kZoneRecordShipSlots>& from,
                   std::array<ZoneEntity, kZoneEntitySlots>& to) {
    std::copy(from.begin(), from.end(), to.begin() + 1);
}

}  // namespace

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
    // The live state is copied into a temporary record, which is then moved into the list,
    // replacing the old record whole, gate targets included.
    ZoneRecord record;
    moveAssignZoneRecord(client->zones[static_cast<size_t>(index)],
                         std::move(resetZoneRecord(client, record)));
}

bool activateLocalZone(GameClient* client, int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(client->zones.size())) return false;
    const ZoneRecord& record = client->zones[static_cast<size_t>(index)];
    client->currentZoneKind = static_cast<int32_t>(index);
    client->riftDepth = 0;  // the generated zones are never rifts
    client->zoneIntensity = record.intensity;
    client->nexusDockPoint = record.stationPoint;
    client->unknownPortalPoint = record.unknownPortalPoint;
    client->unknownPortalFlag = record.unknownPortalFlag;
    client->localPickups = record.pickups;
    client->terrainTiles = record.terrainTiles;
    // The index is derived from the tiles, so it is rebuilt once the new ones are in place.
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
            // The random step runs from -0.34 to +0.38 before clamping. From 0.3, u = 0.5 gives
            // 0.32, while u = 1 gives 0.68 and is held at 0.5.
            const float intensity =
                std::clamp(client->zoneIntensity + u * 0.72f - 0.34f, -0.5f, 0.5f);
            generateZone(client, intensity, from);
            // The size before push_back is the index the new record will get: with three zones
            // stored, 3.
            target = static_cast<int32_t>(client->zones.size());
            // The link goes into the stored record because the live gates by now belong to the
            // generated zone.
            if (fromStored)
                client->zones[static_cast<size_t>(from)].gates[g].targetZoneIndex = target;
            ZoneRecord record;
            client->zones.push_back(std::move(resetZoneRecord(client, record)));
        }
        if (!activateLocalZone(client, target)) throw std::runtime_error(kNoSafeOpenPointError);
        // Used when no gate here leads back to the zone left; otherwise the first such gate
        // overrides it.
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
    flagObjectsUnderOwnHull(client);
    client->arrivalFlashTimer = kArrivalFlashSeconds;
    return true;
}

}  // namespace halcyra
