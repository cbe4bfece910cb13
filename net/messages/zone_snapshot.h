#pragma once
// net/messages/: the server's messages and records decoded for the game: the zone snapshot, layout
// and entry, the own pilot, trade, the roster, the casino and escort status. May include: net/,
// rules/ and the transport (platform/transport/).
//
// The zone snapshot and the six packed zone records it carries. Records are kept as their wire
// images: a decoder validates a record and the held lists copy it whole; the same records travel
// in entity updates, shot messages and zone baseline transfers.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "net/wire/message_framing.h"
#include "rules/item_record.h"

namespace halcyra {

using ZonePilot = std::array<uint8_t, kZonePilotSize>;
using ReplicatedShip = std::array<uint8_t, kReplicatedShipSize>;
using ZoneShot = std::array<uint8_t, kZoneShotSize>;
using ZoneWreck = std::array<uint8_t, kZoneWreckSize>;
using ZonePickup = std::array<uint8_t, kZonePickupSize>;
using ZoneEffectField = std::array<uint8_t, kZoneEffectFieldSize>;

// Offsets inside the records that other code reads.
inline constexpr size_t kZonePilotIdOffset = 10;
inline constexpr size_t kZonePilotXOffset = 14;
inline constexpr size_t kZonePilotYOffset = 18;
inline constexpr size_t kZonePilotHeadingOffset = 30;
inline constexpr size_t kZonePilotZoneNumberOffset = 34;
inline constexpr size_t kZonePilotDesignOffset = 38;  // four appearance digits, 0-2 each
inline constexpr size_t kZonePilotFlagsOffset = 42;
inline constexpr size_t kZonePilotHullClassOffset = 51;
inline constexpr size_t kZonePilotShieldsOffset = 132;
inline constexpr size_t kZonePilotNameOffset = 152;
inline constexpr size_t kReplicatedShipFlagsOffset = 40;
inline constexpr size_t kZoneShotInstanceOffset = 28;
inline constexpr size_t kZoneEffectFieldInstanceOffset = 20;

struct ZoneSnapshotHead {
    uint32_t sequence = 0;  // the server tick the snapshot was taken at
    uint32_t instanceId = 0;
    uint16_t pilotCount = 0;
    uint16_t shipCount = 0;
    uint16_t shotCount = 0;
    uint16_t wreckCount = 0;
    uint16_t pickupCount = 0;
    uint16_t effectFieldCount = 0;
};

struct ZoneSnapshotContent {
    ZoneSnapshotHead head;
    std::vector<ZonePilot> pilots;
    std::vector<ReplicatedShip> ships;
    std::vector<ZoneShot> shots;
    std::vector<ZoneWreck> wrecks;
    std::vector<ZonePickup> pickups;
    std::vector<ZoneEffectField> effectFields;
};

// Fills `out` and returns true when the whole message is a valid snapshot; on false the lists
// hold no usable content. The lists keep their capacity from one snapshot to the next.
bool decodeZoneSnapshot(std::span<const uint8_t> message, ZoneSnapshotContent& out);

// Record validators, each over exactly one record's bytes (another length is invalid).
bool isValidZonePilot(std::span<const uint8_t> record);
bool isValidReplicatedShip(std::span<const uint8_t> record);
bool isValidZoneShot(std::span<const uint8_t> record);
bool isValidZoneWreck(std::span<const uint8_t> record);
bool isValidZonePickup(std::span<const uint8_t> record);
bool isValidZoneEffectField(std::span<const uint8_t> record);

// The same validators over every whole record of a list, true when all pass: one verdict for the
// whole list is much cheaper than a call per record.
bool areValidZonePilots(std::span<const uint8_t> list);
bool areValidReplicatedShips(std::span<const uint8_t> list);
bool areValidZoneShots(std::span<const uint8_t> list);
bool areValidZoneWrecks(std::span<const uint8_t> list);
bool areValidZonePickups(std::span<const uint8_t> list);
bool areValidZoneEffectFields(std::span<const uint8_t> list);

// The 14 item bytes of pickups and awards (an item record without its presence byte) read as a
// present item record.
ItemRecord readPresentItemBytes(ByteReader& in);

// Pickup kinds: 0, 4, 5 and 6 resources, 8 alloy, 9 an item, 10 a blueprint, 11 a hull core,
// 12 a supply find, 13 BURST.
bool isPickupKind(uint8_t kind);

// Kinds 9 (an item), 10 (a blueprint) and 11 (a hull core): the pickup kinds whose item bytes
// are tested.
bool pickupCarriesItem(uint8_t pickupKind);

// The item rules of pickup and award kinds that carry an item; other kinds pass.
bool isValidPickupItem(uint8_t pickupKind, const ItemRecord& item);

}  // namespace halcyra
