#pragma once
// The bookkeeping the receive steps and the zone transfers share over the replicated zone lists:
// the per-entity tick book, ship records restated or destroyed one at a time, and the pilot
// names the zone's pilot records take from the name list and the roster.

#include <cstdint>
#include <vector>

#include "net/messages/zone_messages.h"
#include "net/messages/zone_snapshot.h"
#include "net/receive/replicated_records.h"

namespace halcyra {

// Entity kinds of the tick book that the receive steps use.
inline constexpr uint8_t kEntityKindShip = 1;
inline constexpr uint8_t kEntityKindShot = 2;

// True, and {tick, live} recorded for the entity, when the tick is not behind the kind's floor
// (a floor of 0 means none) and is newer than the entity's recorded tick, or equal to it while
// the entity is live. Otherwise false and nothing changes.
bool acceptEntityTick(EntitySequences& book, uint8_t kind, uint32_t id, uint32_t tick);

// Records {tick, not live} unless the entity's recorded tick differs from `tick` and is newer.
void markEntityRemoved(EntitySequences& book, uint8_t kind, uint32_t id, uint32_t tick);

// Replaces the record with the same ship id, or appends it.
void upsertShipRecord(std::vector<ReplicatedShip>& ships, const ReplicatedShip& ship);

// Every record of `id` stops, loses shields and hull, and drops flag bits 0 to 2 (present,
// alive and the state the world view draws from them).
void markShipDestroyed(std::vector<ReplicatedShip>& ships, uint32_t id);

// The name field of every record takes the name of its pilot from the name list when that holds
// a valid one, else from the roster; a record without a match keeps its name.
void fillZonePilotNames(std::vector<ZonePilot>& zonePilots, std::vector<ZonePilot>& receivedPilots,
                        const std::vector<PilotNameRecord>& names,
                        const std::vector<PilotRosterEntry>& roster);

}  // namespace halcyra
