#pragma once
// Messages that restate single zone entities or report zone events between two snapshots.
// Each validator takes the whole received message and tests its length, header and field
// rules; the instance binding and the sequence gates that need held state are the
// dispatcher's.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "net/wire/message_framing.h"

namespace halcyra {

using PilotRosterEntry = std::array<uint8_t, kRosterEntrySize>;
using SensorContactEntry = std::array<uint8_t, kSensorContactSize>;

struct PilotRosterContent {
    uint32_t sequence = 0;
    std::vector<PilotRosterEntry> entries;
};

struct SensorContactsContent {
    uint32_t sequence = 0;
    uint32_t instanceId = 0;
    std::vector<SensorContactEntry> contacts;
};

// EntityEvent (7): an event of one entity; kinds 1, 3 and 8 remove a machine ship.
bool isValidEntityEvent(std::span<const uint8_t> message);
// ShotFired (9): a shot record with a non-zero sequence and tick.
bool isValidShotFired(std::span<const uint8_t> message);
// ZoneEvent (17): the radius limit depends on the event kind that follows it.
bool isValidZoneEvent(std::span<const uint8_t> message);
// EntityUpdate (38): a machine ship record with flag bit 0 set.
bool isValidEntityUpdate(std::span<const uint8_t> message);
// ZoneFeature (40).
bool isValidZoneFeature(std::span<const uint8_t> message);

bool isValidPilotRosterEntry(std::span<const uint8_t> entry);
bool isValidSensorContactEntry(std::span<const uint8_t> entry);

// PilotRoster (15): true when the length formula and every entry pass.
bool decodePilotRoster(std::span<const uint8_t> message, PilotRosterContent& out);
// SensorContacts (21): true when the head, the length formula and every entry pass.
bool decodeSensorContacts(std::span<const uint8_t> message, SensorContactsContent& out);

}  // namespace halcyra
