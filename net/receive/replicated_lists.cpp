/*
 * Decides which entity updates are recent enough to apply and edits the replicated ship and pilot
 * records. An EntitySequences book keeps the last tick per entity, with removals kept as entries
 * that are not live, so late updates cannot revive an entity. The free functions work on the lists
 * they are given, and the Impl methods pass them the client's own.
 */
#include "net/receive/replicated_lists.h"

#include "net/network_client_impl.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "net/wire/message_framing.h"
#include "net/wire/wire_fields.h"

namespace halcyra {

namespace {

constexpr size_t kShipVelocityOffset = 12;  // x, then y
constexpr size_t kShipShieldsOffset = 24;
constexpr size_t kShipHullOffset = 32;
constexpr uint8_t kShipDestroyedClearedFlags = 0x07;
constexpr size_t kNameRecordNameOffset = 18;
constexpr size_t kRosterEntryNameOffset = 13;

void storeZeroF32(std::span<uint8_t> record, size_t at) {
    std::memset(record.data() + at, 0, 4);
}

// The valid 20-byte name of `pilotId` in the name list, else in the roster; empty when neither
// holds one.
std::span<const uint8_t> pilotNameFor(uint32_t pilotId, const std::vector<PilotNameRecord>& names,
                                      const std::vector<PilotRosterEntry>& roster) {
    for (const PilotNameRecord& r : names) {
        const std::span<const uint8_t, kPilotNameRecordSize> bytes(r);
        if (loadU32<0>(bytes) != pilotId) continue;
        const auto name = fieldBytes<kNameRecordNameOffset, kPilotNameFieldBytes>(bytes);
        // An invalid name does not end the search: later entries and then the roster are still
        // tried. The result is a view, so it must be used before the source list changes.
        if (isValidPilotNameField(name)) return name;
    }
    for (const PilotRosterEntry& e : roster) {
        const std::span<const uint8_t, kRosterEntrySize> bytes(e);
        if (loadU32<0>(bytes) != pilotId) continue;
        const auto name = fieldBytes<kRosterEntryNameOffset, kPilotNameFieldBytes>(bytes);
        if (isValidPilotNameField(name)) return name;
    }
    return {};
}

void fillNames(std::vector<ZonePilot>& pilots, const std::vector<PilotNameRecord>& names,
               const std::vector<PilotRosterEntry>& roster) {
    for (ZonePilot& pilot : pilots) {
        const uint32_t id =
            loadU32<kZonePilotIdOffset>(std::span<const uint8_t, kZonePilotSize>(pilot));
        const std::span<const uint8_t> name = pilotNameFor(id, names, roster);
        // Without a known name the pilot keeps the name bytes it has.
        if (!name.empty())
            std::copy(name.begin(), name.end(), pilot.begin() + kZonePilotNameOffset);
    }
}

}  // namespace

bool acceptEntityTick(EntitySequences& book, uint8_t kind, uint32_t id, uint32_t tick) {
    // The kind indexes floorTicks, so it must be checked before the read below.
    if (kind >= kEntityKindCount) return false;
    const uint32_t floor = book.floorTicks[kind];
    // A floor of 0 means none is set; otherwise ticks before it are refused, even for an entity
    // not yet in the book.
    if (floor != 0 && !isSameOrNewerSequence(tick, floor)) return false;
    const auto found = book.entities.find(EntityKey{kind, id});
    if (found != book.entities.end()) {
        const EntitySequence& held = found->second;
        const bool newer = isSequenceAfter(tick, held.tick);
        // An equal tick passes only while the entity is live, so one tick may carry several
        // updates. After a removal at tick 50, an update at 50 is refused and one at 51 makes it
        // live again.
        if (!newer && !(tick == held.tick && held.live != 0)) return false;
        found->second = EntitySequence{tick, 1};
        return true;
    }
    book.entities.emplace(EntityKey{kind, id}, EntitySequence{tick, 1});
    return true;
}

void markEntityRemoved(EntitySequences& book, uint8_t kind, uint32_t id, uint32_t tick) {
    if (kind >= kEntityKindCount) return;
    const EntityKey key{kind, id};
    const auto found = book.entities.find(key);
    // Only a removal older than the held tick is ignored; at an equal tick the removal wins.
    if (found != book.entities.end() && isSequenceAfter(found->second.tick, tick)) return;
    // The entry is kept, or created for an unknown id, because erasing it would let a delayed
    // older update pass as a new entity.
    book.entities[key] = EntitySequence{tick, 0};
}

void upsertShipRecord(std::vector<ReplicatedShip>& ships, const ReplicatedShip& ship) {
    const uint32_t id = loadU32<0>(std::span<const uint8_t, kReplicatedShipSize>(ship));
    for (ReplicatedShip& held : ships) {
        if (loadU32<0>(std::span<const uint8_t, kReplicatedShipSize>(held)) == id) {
            // Replacing in place keeps the ship's position in the list and a single record per id.
            held = ship;
            return;
        }
    }
    ships.push_back(ship);
}

void markShipDestroyed(std::vector<ReplicatedShip>& ships, uint32_t id) {
    for (ReplicatedShip& ship : ships) {
        if (loadU32<0>(std::span<const uint8_t, kReplicatedShipSize>(ship)) != id) continue;
        storeZeroF32(ship, kShipVelocityOffset);
        storeZeroF32(ship, kShipVelocityOffset + 4);
        storeZeroF32(ship, kShipShieldsOffset);
        storeZeroF32(ship, kShipHullOffset);
        // The three lowest flag bits are cleared and the others kept, so 0x47 becomes 0x40. The
        // record stays in the list.
        ship[kReplicatedShipFlagsOffset] &= static_cast<uint8_t>(~kShipDestroyedClearedFlags);
    }
}

void fillZonePilotNames(std::vector<ZonePilot>& zonePilots, std::vector<ZonePilot>& receivedPilots,
                        const std::vector<PilotNameRecord>& names,
                        const std::vector<PilotRosterEntry>& roster) {
    // Both lists are filled because smoothPilots copies a newly seen pilot whole from the received
    // list, name included.
    fillNames(zonePilots, names, roster);
    fillNames(receivedPilots, names, roster);
}

bool NetworkClient::Impl::acceptEntityTick(uint8_t kind, uint32_t id, uint32_t tick) {
    // The qualifier is needed: inside the class the plain name would find this three-argument
    // member instead of the free function.
    return halcyra::acceptEntityTick(entitySequences, kind, id, tick);
}

void NetworkClient::Impl::fillZonePilotNames() {
    halcyra::fillZonePilotNames(zonePilots, receivedPilots, pilotNameRecords, pilotRoster);
}

}  // namespace halcyra
