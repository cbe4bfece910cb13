/*
 * Applies one module event, from the own pilot or another, to the local world. An event that is
 * invalid or belongs to another instance or zone is dropped before anything changes. The own
 * pilot's cooldowns are set next, then the effects shown for every pilot: jammer waves, EMP rings
 * and stasis fields. What remains changes the own ship only.
 */
#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "net/messages/zone_messages.h"
#include "rules/byte_codec.h"
#include "rules/item_kinds.h"
#include "rules/item_stats.h"
#include "sim/combat/world_fields.h"
#include "sim/events/zone_events.h"
#include "sim/flight/own_ship_reconciliation.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

// Where the module event keeps its fields.
constexpr size_t kEventPilotAt = 12;
constexpr size_t kEventInstanceAt = 16;
constexpr size_t kEventZoneAt = 24;
constexpr size_t kEventXAt = 28;
constexpr size_t kEventYAt = 32;
constexpr size_t kEventRadiusAt = 36;
constexpr size_t kEventDurationAt = 40;
constexpr size_t kEventKindAt = 44;
constexpr size_t kEventSlotAt = 45;
constexpr size_t kEventQualityAt = 46;

constexpr uint8_t kStasisGenerator = 1;
constexpr uint8_t kBlinkThrusters = 3;
constexpr uint8_t kRepairDroneBay = 7;
// A second stasis event at the same place restates the field already standing there.
constexpr float kSameFieldDistance = 2.0f;
constexpr float kRepairBase = 30.0f;
constexpr float kRepairPerQuality = 0.5f;

// The limit is inclusive: against a field at (100, 100), an event at (101, 101) is about 1.41 away
// and counts as the same, while one at (102, 101) is about 2.24 away and adds a second field.
bool fieldStandsAt(const GameClient* client, float x, float y) {
    return std::any_of(
        client->fieldZones.begin(), client->fieldZones.end(),
        [&](const FieldZone& f) { return std::hypot(f.x - x, f.y - y) <= kSameFieldDistance; });
}

}  // namespace

void applyModuleEvent(GameClient* client, const ZoneEventMessage& event) {
    const std::span<const uint8_t, sizeof(ZoneEventMessage)> m(event);
    if (!isValidZoneEvent(m)) return;
    if (loadU32<kEventInstanceAt>(m) != client->zoneInstanceId ||
        loadU32<kEventZoneAt>(m) != currentZoneIdForEvents(client))
        return;
    const uint32_t pilot = loadU32<kEventPilotAt>(m);
    const float x = loadF32<kEventXAt>(m);
    const float y = loadF32<kEventYAt>(m);
    const float radius = loadF32<kEventRadiusAt>(m);
    const float duration = loadF32<kEventDurationAt>(m);
    const uint8_t kind = loadU8<kEventKindAt>(m);
    const uint8_t slot = loadU8<kEventSlotAt>(m);
    const uint8_t quality = loadU8<kEventQualityAt>(m);
    const bool own = pilot == client->network.ownPilotId();

    // This comes before the branches that return early, so that the own jammer, EMP and stasis
    // modules get their cooldowns too. Both arrays are indexed straight from the event's bytes, so
    // they must cover every kind and slot that isValidZoneEvent lets through.
    if (own) {
        ShipRecord record;
        buildActiveShipRecord(client, record);
        const float cooldown = moduleCooldownSeconds(record.fittedSlots, kind, quality);
        client->kindCooldowns[kind] = cooldown;
        client->slotCooldowns[slot] = cooldown;
    }
    if (kind == kind::TargetingJammer) {
        // At the limit the oldest wave makes room for the new one.
        if (client->pulseWaves.size() >= kPulseWaveLimit)
            client->pulseWaves.erase(client->pulseWaves.begin());
        client->pulseWaves.push_back(PulseWave{x, y, 0.0f});
        return;
    }
    if (isEmpKind(kind)) {
        client->empPulseRings.push_back(EmpPulseRing{x, y, 0.0f, radius});
        return;
    }
    if (kind == kStasisGenerator) {
        // A repeated event is dropped here, so the standing field keeps its own values.
        if (!fieldStandsAt(client, x, y))
            client->fieldZones.push_back(FieldZone{x, y, radius, duration, duration, quality});
        return;
    }
    if (!own) return;
    ZoneEntity& ship = client->entities[0];
    switch (kind) {
        case kind::WarpDrive:
        case kBlinkThrusters:
            // The event's position is taken outright, and the velocity is zeroed so that the ship
            // does not carry its old speed on from the new place.
            ship.x = x;
            ship.y = y;
            ship.vx = 0;
            ship.vy = 0;
            clearCorrectionOffset(client);
            break;
        case kind::OverchargeReactor:
            // The longer time wins and times do not add up: with 6 s left, an event of 4 s leaves
            // 6.
            client->overchargeTimer = std::max(client->overchargeTimer, duration);
            break;
        case kRepairDroneBay:
            // Quality 40 repairs 30 + 0.5 * 40 = 50 points, cut off at the ship's maximum hull.
            ship.hull = std::min(client->shipMaxima.maxHull,
                                 ship.hull + kRepairBase + kRepairPerQuality * quality);
            break;
        case kind::PhaseCloak:
            client->phaseCloakLevel = std::max(client->phaseCloakLevel, duration);
            break;
        default:
            break;
    }
}

}  // namespace halcyra
