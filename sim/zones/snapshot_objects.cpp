/*
 * Decodes the packed bytes of asteroids, pickups and effect fields into the world's own lists, and
 * tests pickups near the own ship against its hold. A new snapshot revision empties and refills
 * all three lists together, so pointers and indices into them do not survive applySnapshotObjects.
 * The warning pass then walks the rebuilt pickup list, asks for each one's text and posts the
 * first that is not empty. Its pace comes from client->zoneEventTimer, which must have run down
 * before another pickup is looked at.
 */
#include "sim/zones/snapshot_objects.h"

#include <algorithm>
#include <array>
#include <string>

#include "client/game_client.h"
#include "rules/byte_codec.h"
#include "rules/cargo_rules.h"
#include "sim/events/zone_events.h"
#include "sim/modules/mining.h"
#include "sim/notices.h"
#include "sim/station_steps/cargo_capacity.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

namespace {

// Wreck and asteroid record.
constexpr uint8_t kWreckPlacedBit = 1;   // an asteroid of the zone's field
constexpr uint8_t kWreckVariantBit = 2;  // the large outline

// Pickup record.
constexpr size_t kPickupKindAt = 12;
constexpr size_t kPickupPresentAt = 13;
constexpr size_t kPickupItemAt = 14;
constexpr size_t kPickupAmountAt = 28;
constexpr size_t kPickupLifeAt = 32;
constexpr size_t kPickupIntegrityAt = 36;
constexpr size_t kPickupContainerFlagAt = 40;

constexpr int32_t kItemPickupKind = 9;
constexpr int32_t kMegaAlloyPickupKind = 8;
constexpr uint32_t kMegaAlloyAmount = 100;
// The resources are seen from further away than anything else.
constexpr float kResourceWarningReach = 126.0f;
constexpr float kOtherWarningReach = 72.0f;
constexpr float kPickupWarningSeconds = 2.5f;
constexpr float kPickupWarningInterval = 1.5f;

}  // namespace

WorldObstacle obstacleFromSnapshot(const ZoneWreck& record) {
    const std::span<const uint8_t, kZoneWreckSize> r(record);
    const uint8_t flags = loadU8<30>(r);
    WorldObstacle o;
    o.id = static_cast<int32_t>(loadU32<0>(r));
    o.x = loadF32<4>(r);
    o.y = loadF32<8>(r);
    o.radius = loadF32<12>(r);
    o.angle = loadF32<16>(r);
    o.spin = loadF32<20>(r);
    o.hitPoints = loadF32<24>(r);
    o.active = loadU8<28>(r);
    o.shapeKind = loadU8<29>(r);
    o.placed = (flags & kWreckPlacedBit) ? 1 : 0;
    o.variantFlag = (flags & kWreckVariantBit) ? 1 : 0;
    // The count starts at byte 31, directly after the flags byte, so it is not aligned to four and
    // has to be assembled from bytes.
    o.mineralsLeft = loadU32<31>(r);
    return o;
}

std::optional<LocalPickup> pickupFromSnapshot(const ZonePickup& record) {
    const std::span<const uint8_t, kZonePickupSize> r(record);
    if (loadU8<kPickupPresentAt>(r) == 0) return std::nullopt;
    LocalPickup p;
    p.id = static_cast<int32_t>(loadU32<0>(r));
    p.x = loadF32<4>(r);
    p.y = loadF32<8>(r);
    p.kind = loadU8<kPickupKindAt>(r);
    p.active = 1;
    const auto item = fieldBytes<kPickupItemAt, 14>(r);
    p.itemKind = item[0];
    p.itemQuality = item[1];
    p.itemSize = item[2];
    // Low byte first: item bytes 0x2C and 0x01 give 44 + 256 = 300.
    p.itemReactorLoad = static_cast<uint16_t>(item[3] | (item[4] << 8));
    // Parameters start at item byte 5 and the flags sit at byte 13, so at most eight parameter
    // bytes fit between them.
    std::copy_n(item.begin() + 5, p.itemParams.size(), p.itemParams.begin());
    p.itemFlags = item[13];
    p.amount = static_cast<int32_t>(loadU32<kPickupAmountAt>(r));
    p.life = loadF32<kPickupLifeAt>(r);
    p.integrity = loadF32<kPickupIntegrityAt>(r);
    p.word = loadU8<kPickupContainerFlagAt>(r);
    return p;
}

FieldZone fieldZoneFromSnapshot(const ZoneEffectField& record) {
    const std::span<const uint8_t, kZoneEffectFieldSize> r(record);
    const float secondsLeft = loadF32<16>(r);
    // The record's single time value fills two members, so a field first seen partway through
    // starts with both at its remaining time.
    return FieldZone{loadF32<4>(r), loadF32<8>(r), loadF32<12>(r),
                     secondsLeft,   secondsLeft,   loadU8<24>(r)};
}

void rebuildSnapshotObjects(GameClient* client) {
    const NetworkClient& net = client->network;
    client->obstacles.clear();
    for (const ZoneWreck& record : net.zoneAsteroids())
        client->obstacles.push_back(obstacleFromSnapshot(record));
    client->localPickups.clear();
    for (const ZonePickup& record : net.zonePickups())
        if (const std::optional<LocalPickup> p = pickupFromSnapshot(record))
            client->localPickups.push_back(*p);
    client->fieldZones.clear();
    for (const ZoneEffectField& record : net.zoneEffectFields())
        client->fieldZones.push_back(fieldZoneFromSnapshot(record));
}

void applySnapshotObjects(GameClient* client) {
    const uint32_t revision = client->network.snapshotObjectRevision();
    // While moving between zones the world being left stays as it is until the arrival.
    if (revision == 0 || revision == client->heldSnapshotRevision || client->inAlienWreckageField ||
        isMovingBetweenZones(client))
        return;
    rebuildSnapshotObjects(client);
    // Stored only after the copy, so a revision skipped during travel still differs and is taken
    // by the first call after arrival.
    client->heldSnapshotRevision = revision;
}

std::string pickupWarningText(const GameClient* client, const LocalPickup& pickup) {
    if (!pickup.active) return {};
    const int resource = resourceOfPickupKind(pickup.kind);
    const float reach = resource >= 0 ? kResourceWarningReach : kOtherWarningReach;
    const ZoneEntity& own = client->entities[0];
    const WorldPoint d = wrappedDelta(WorldPoint{own.x, own.y}, WorldPoint{pickup.x, pickup.y});
    if (d.x * d.x + d.y * d.y > reach * reach) return {};
    if (resource >= 0) {
        // Mega alloy counts as 100 units whatever amount its record carries; other resources use
        // the record's amount, and one below 1 gives no warning.
        const int64_t amount =
            pickup.kind == kMegaAlloyPickupKind ? int64_t{kMegaAlloyAmount} : pickup.amount;
        if (amount < 1 || addMinedResource(client, resource, amount)) return {};
        return "CARGO FULL  RESOURCE NEEDS A STACK SLOT";
    }
    if (pickup.kind != kItemPickupKind) return {};
    ItemRecord item;
    // Only presence and kind are filled in, so the pickup's own quality, size and parameters do
    // not affect the units asked for.
    item.present = 1;
    item.kind = pickup.itemKind;
    const int needed = item.cargoUnits();
    // The check takes the resources as capped for the active ship class and the item units as they
    // would be after the pickup: 40 used and 12 needed is asked as 52.
    const auto amounts = cappedResourceAmounts(std::span<const int32_t, 4>(client->resourceAmounts),
                                               client->activeShipClass);
    if (canCargoAccept(freeCargoCapacityNow(client), amounts,
                       cargoItemUnitsUsed(client->cargoEntries) + needed))
        return {};
    return "COMPONENT NEEDS " + std::to_string(needed) + " CU";
}

void warnAboutUntakeablePickups(GameClient* client) {
    if (client->inAlienWreckageField || !client->entities[0].alive || client->zoneEventTimer > 0)
        return;
    for (const LocalPickup& pickup : client->localPickups) {
        const std::string text = pickupWarningText(client, pickup);
        if (text.empty()) continue;
        postNotice(client, text, kPickupWarningSeconds);
        // The wait is shorter than the 2.5 s given to the notice, so a ship resting on the pickup
        // is warned again before that time is over.
        client->zoneEventTimer = kPickupWarningInterval;
        return;
    }
}

}  // namespace halcyra
