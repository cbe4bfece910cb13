/*
 * Copies the server's list of ships into the client's entity slots on each pass. Every listed ship
 * is given a slot, keeping the one it had where possible, and its record overwrites that slot's
 * fields. Slots not filled in the pass are emptied at the end, which frees them for the next one.
 * Shield memory and announced ids are kept by ship id rather than by slot, so they outlast a
 * change of slot.
 */
#include <algorithm>
#include <array>

#include "client/game_client.h"
#include "rules/byte_codec.h"
#include "sim/combat/effects.h"
#include "sim/events/zone_events.h"
#include "sim/notices.h"

namespace halcyra {

namespace {

// Where the replicated ship record keeps what a slot mirrors.
constexpr size_t kShipIdAt = 0;
constexpr size_t kShipXAt = 4;
constexpr size_t kShipVxAt = 12;
constexpr size_t kShipHeadingAt = 20;
constexpr size_t kShipShieldsAt = 24;
constexpr size_t kShipMaxShieldsAt = 28;
constexpr size_t kShipHullAt = 32;
constexpr size_t kShipMaxHullAt = 36;
constexpr size_t kShipVariantAt = 41;
constexpr size_t kShipTypeAt = 46;
constexpr size_t kShipShapeVariantAt = 47;
constexpr size_t kShipSecondFlagsAt = 48;
constexpr size_t kShipHullClassAt = 49;

// Slot 0 is the own ship and is never mirrored into, which lets pickSlot return 0 for "no slot".
constexpr size_t kFirstMirrorSlot = 1;
constexpr float kShieldDropThreshold = 0.01f;
constexpr uint8_t kFirstRaiderType = 10;
constexpr uint8_t kLastRaiderType = 12;
constexpr int kWarpInSparks = 28;
constexpr float kWarpInSparkSpeed = 250.0f;
constexpr Color kWarpInSparkColour{0.18f, 0.8f, 1.0f, 1.0f};
constexpr float kWarpInNoticeSeconds = 2.8f;

bool isListed(const std::vector<ReplicatedShip>& ships, uint32_t id) {
    return std::any_of(ships.begin(), ships.end(), [id](const ReplicatedShip& s) {
        return loadU32<kShipIdAt>(std::span<const uint8_t, kReplicatedShipSize>(s)) == id;
    });
}

// The slot a ship is mirrored into this pass: the one already holding it, else the first empty
// one, else the first whose ship left the list; 0 when every slot is taken.
size_t pickSlot(const GameClient* client, const std::vector<ReplicatedShip>& ships, uint32_t id,
                const std::array<uint8_t, kZoneEntitySlots>& used) {
    // A ship listed twice finds its slot already used and gets 0, so the second record is skipped.
    for (size_t slot = kFirstMirrorSlot; slot < kZoneEntitySlots; ++slot)
        if (client->entities[slot].replicatedId == id) return used[slot] ? 0 : slot;
    for (size_t slot = kFirstMirrorSlot; slot < kZoneEntitySlots; ++slot)
        if (!used[slot] && client->entities[slot].replicatedId == 0) return slot;
    // An unused slot may belong to a ship that comes later in this pass. The list is checked so
    // that such a ship does not lose its slot.
    for (size_t slot = kFirstMirrorSlot; slot < kZoneEntitySlots; ++slot)
        if (!used[slot] && !isListed(ships, client->entities[slot].replicatedId)) return slot;
    return 0;
}

// Shows the effects for one ship only. The notice and sound are left to mirrorReplicatedShips, so
// that several arrivals in one pass give a single announcement.
void announceWarpIn(GameClient* client, const ZoneEntity& e) {
    appendEffect(
        client->explosionFlashes,
        ExplosionFlash{e.x, e.y, 0.9f, 0.9f, 0.0f, {0.08f, 0.72f, 1.0f, 1.0f}, 150.0f, 1.0f, 0.0f},
        kExplosionFlashLimit);
    appendEffect(client->explosionFlashes,
                 ExplosionFlash{
                     e.x, e.y, 0.68f, 0.68f, 0.12f, {0.55f, 0.2f, 1.0f, 1.0f}, 110.0f, 1.0f, 0.0f},
                 kExplosionFlashLimit);
    spawnSparks(client, {e.x, e.y}, kWarpInSparkColour, kWarpInSparks, kWarpInSparkSpeed, 1.0f);
}

void mirrorShip(GameClient* client, ZoneEntity& e, size_t slot, const ReplicatedShip& ship) {
    const std::span<const uint8_t, kReplicatedShipSize> r(ship);
    const uint32_t id = loadU32<kShipIdAt>(r);
    const uint8_t flags = loadU8<kReplicatedShipFlagsOffset>(r);
    const uint8_t variant = loadU8<kShipVariantAt>(r);
    e.replicatedId = id;
    e.x = loadF32<kShipXAt>(r);
    e.y = loadF32<kShipXAt + 4>(r);
    e.vx = loadF32<kShipVxAt>(r);
    e.vy = loadF32<kShipVxAt + 4>(r);
    e.angle = loadF32<kShipHeadingAt>(r);
    e.shields = loadF32<kShipShieldsAt>(r);
    e.maxShields = loadF32<kShipMaxShieldsAt>(r);
    e.hull = loadF32<kShipHullAt>(r);
    e.maxHull = loadF32<kShipMaxHullAt>(r);
    e.entityNumber = static_cast<int32_t>(slot);
    // Each flag is one bit of the same byte: 0x49 has bits 0, 3 and 6 set, which makes the ship
    // alive, elite and overseer. Bit 4 is not read here.
    e.alive = flags & 1u;
    e.thrust = (flags >> 1) & 1u;
    e.reverse = (flags >> 2) & 1u;
    // Set on every pass, so no value from the slot's previous ship stays behind.
    e.boost = 0;
    e.elite = (flags >> 3) & 1u;
    e.convoyThreat = (flags >> 5) & 1u;
    e.overseer = (flags >> 6) & 1u;
    e.shapeFlagB = (flags >> 7) & 1u;
    e.engaged = (loadU8<kShipSecondFlagsAt>(r) >> 1) & 1u;
    // Variants 0 to 7 are used as the index; any higher value means none.
    e.specialistIndex = variant < 8 ? variant : -1;
    e.shapeKind = loadU8<kShipTypeAt>(r);
    e.shapeVariant = loadU8<kShipShapeVariantAt>(r);
    e.hullClass = loadU8<kShipHullClassAt>(r);

    // A drop against the last value seen for this ship flashes its shield.
    auto [seen, isNew] = client->replicatedShieldMemory.try_emplace(id, e.shields);
    // A ship seen for the first time has only its current value stored, so it cannot flash.
    if (!isNew) {
        const float last = seen->second;
        // From 50, a fall to 49.995 stays within the threshold and a fall to 49.9 flashes. Shields
        // rising from exactly 0 flash as well. The stored value follows every pass, so a drain of
        // less than 0.01 per pass never flashes.
        if ((last > 0 && e.shields < last - kShieldDropThreshold) || (last == 0 && e.shields > 0))
            e.shieldFlash = kShieldFlashSeconds;
        seen->second = e.shields;
    }
}

}  // namespace

// The result points at the record in the network client's list, so look it up again rather than
// keeping it across updates.
const ReplicatedShip* findReplicatedShip(const GameClient* client, uint32_t id) {
    for (const ReplicatedShip& ship : client->network.zoneShips())
        if (loadU32<kShipIdAt>(std::span<const uint8_t, kReplicatedShipSize>(ship)) == id)
            return &ship;
    return nullptr;
}

void mirrorReplicatedShips(GameClient* client) {
    std::array<uint8_t, kZoneEntitySlots> used{};
    bool announced = false;
    if (!client->inAlienWreckageField) {
        const std::vector<ReplicatedShip>& ships = client->network.zoneShips();
        for (const ReplicatedShip& ship : ships) {
            const std::span<const uint8_t, kReplicatedShipSize> r(ship);
            const uint32_t id = loadU32<kShipIdAt>(r);
            const size_t slot = pickSlot(client, ships, id, used);
            if (slot == 0) continue;  // more ships than slots: the rest wait for a free one
            used[slot] = 1;
            ZoneEntity& e = client->entities[slot];
            mirrorShip(client, e, slot, ship);
            const uint8_t type = loadU8<kShipTypeAt>(r);
            const bool raider = type >= kFirstRaiderType && type <= kLastRaiderType;
            // In an escort instance every ship type is announced, elsewhere types 10 to 12 only.
            // The id is recorded only once the type test has passed, and it stays recorded when
            // the ship leaves, so a returning ship is not announced again until adoptZoneLayout
            // clears the ids.
            if ((raider || client->escortInstance) &&
                client->announcedShipIds.try_emplace(id, 1).second) {
                announceWarpIn(client, e);
                announced = true;
            }
        }
    }
    // Clearing the id as well as the alive flag matters, because pickSlot takes an id of 0 as the
    // sign of an empty slot.
    for (size_t slot = kFirstMirrorSlot; slot < kZoneEntitySlots; ++slot) {
        if (used[slot]) continue;
        client->entities[slot].alive = 0;
        client->entities[slot].replicatedId = 0;
    }
    if (announced) {
        postNotice(client,
                   client->escortInstance ? "RAIDER WARP-IN DETECTED"
                                          : "FACTION RESPONSE WARP-IN DETECTED",
                   kWarpInNoticeSeconds);
        client->audio.playBlackHoleStatic();
    }
}

}  // namespace halcyra
