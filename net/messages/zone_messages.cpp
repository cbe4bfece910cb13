/*
 * Checks single-entity and event messages field by field, and decodes the pilot roster and the
 * sensor contacts into records. Each function first tests the message's type and length, then
 * reads the body in wire order and applies the field rules. The list decoders run the same record
 * tests as the single-entry validators, and write to the output only after every check has passed.
 * No state is kept between calls.
 */
#include "net/messages/zone_messages.h"

#include <algorithm>

#include "net/messages/zone_snapshot.h"
#include "net/wire/wire_fields.h"

namespace halcyra {

namespace {

// A reader past the header of a message whose header and exact size were checked.
bool isZoneEventKind(uint8_t kind) {
    // A kind added here gets the default radius limit of 400 unless zoneEventRadiusLimit names it
    // as well.
    constexpr std::array<uint8_t, 15> kinds = {0,  1,  2,  3,  6,  7,  12, 13,
                                               27, 28, 31, 46, 48, 49, 50};
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Gives unknown kinds a limit too, so the caller must test the kind itself. A radius of 700 passes
// for kind 50 but not for kind 46.
float zoneEventRadiusLimit(uint8_t kind) {
    switch (kind) {
        case 1:
        case 31:
            return 1000;
        case 46:
            return 600;
        case 50:
            return 800;
        default:
            return 400;
    }
}

using RosterEntryBytes = std::span<const uint8_t, kRosterEntrySize>;
using ContactBytes = std::span<const uint8_t, kSensorContactSize>;

// Fields are loaded at fixed byte offsets because the entry is packed: the 4-byte code at 9
// directly follows the single byte at 8, which a plain struct would not match.
inline bool rosterEntryPasses(RosterEntryBytes e) {
    return loadU32<0>(e) != 0 && loadU32<4>(e) <= 9999 && loadU8<8>(e) <= 1 &&
           isLayerCode(loadU32<9>(e)) && loadU16<33>(e) <= 9999 &&
           isValidPilotNameField(fieldBytes<13, kPilotNameFieldBytes>(e));
}

// The kind byte selects the rules for the other fields. Kind 0 allows flags 0 or 1 and tests the
// number at offset 18. Kind 1 only forbids flag bit 2 and leaves that number untested. Flags of 3
// therefore fail for kind 0 and pass for kind 1.
inline bool contactPasses(ContactBytes e) {
    if (loadU32<0>(e) == 0 || !isWorldPosition(loadF32<4>(e), loadF32<8>(e))) return false;
    const uint8_t kind = loadU8<12>(e), flags = loadU8<13>(e);
    const uint32_t layer = loadU32<14>(e);
    if (kind == 0) return flags <= 1 && isLayerCode(layer) && loadU16<18>(e) <= 9999;
    if (kind == 1) return (flags & 0x04) == 0 && isLayerCodeOrZero(layer);
    return false;
}

}  // namespace

bool isValidEntityEvent(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::EntityEvent)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint8_t kind = in.u8();
    const uint32_t entity = in.u32();
    const uint32_t instance = in.u32();
    const uint32_t tick = in.u32();
    const uint32_t value = in.u32();
    const float x = in.f32(), y = in.f32();
    // One test after all the reads is enough, since no value is used before it.
    if (!in.ok()) return false;
    return sequence != 0 && kind <= 15 && entity != 0 && instance != 0 && tick != 0 &&
           value <= 9999 && isWorldPosition(x, y);
}

bool isValidShotFired(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::ShotFired)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t tick = in.u32();
    if (!in.ok()) return false;
    // The shot record starts at byte 16, after the header, sequence and tick. The length test
    // above must come first, because subspan does not check its bounds. The shot's own instance
    // only has to be non-zero here.
    return sequence != 0 && tick != 0 && isValidZoneShot(message.subspan(16, kZoneShotSize));
}

bool isValidZoneEvent(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::ZoneEvent)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t subject = in.u32();
    const uint32_t instance = in.u32();
    const uint32_t tick = in.u32();
    const uint32_t zone = in.u32();
    const float x = in.f32(), y = in.f32();
    const float radius = in.f32();
    const float duration = in.f32();
    const uint8_t kind = in.u8();
    const uint8_t slot = in.u8();
    const uint8_t strength = in.u8();
    if (!in.ok()) return false;
    if (sequence == 0 || subject == 0 || instance == 0 || tick == 0 || zone > 9999) return false;
    // The kind is settled before its radius limit is looked up below.
    if (!isWorldPosition(x, y) || !isZoneEventKind(kind)) return false;
    if (!finiteIn(radius, 0, zoneEventRadiusLimit(kind)) || !finiteIn(duration, 0, 120))
        return false;
    // Slots run from 0 to 21. The strength range is the one effect field records have in a
    // snapshot.
    return slot < 22 && strength >= 35 && strength <= 100;
}

bool isValidEntityUpdate(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::EntityUpdate)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t tick = in.u32();
    const uint32_t instance = in.u32();
    if (!in.ok()) return false;
    // The instance id puts the ship record four bytes later than the shot record in ShotFired.
    const std::span<const uint8_t> ship = message.subspan(20, kReplicatedShipSize);
    return sequence != 0 && tick != 0 && instance != 0 && isValidReplicatedShip(ship) &&
           (ship[kReplicatedShipFlagsOffset] & 1) != 0;
}

bool isValidZoneFeature(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::ZoneFeature)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t instance = in.u32();
    const uint32_t feature = in.u32();
    const uint8_t active = in.u8();
    const float x = in.f32(), y = in.f32();
    if (!in.ok()) return false;
    return sequence != 0 && instance != 0 && feature != 0 && active <= 1 && isWorldPosition(x, y);
}

bool isValidPilotRosterEntry(std::span<const uint8_t> entry) {
    // The size test must stay on the left, as first() requires a span at least that long.
    return entry.size() == kRosterEntrySize && rosterEntryPasses(entry.first<kRosterEntrySize>());
}

bool isValidSensorContactEntry(std::span<const uint8_t> entry) {
    return entry.size() == kSensorContactSize && contactPasses(entry.first<kSensorContactSize>());
}

bool decodePilotRoster(std::span<const uint8_t> message, PilotRosterContent& out) {
    if (!isWholeMessage(message, MessageType::PilotRoster)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint16_t count = in.u16();
    // The count is widened before multiplying so the byte length is formed in 64 bits. The view's
    // success is tested before any entry is looked at.
    const std::span<const uint8_t> entries = in.view(uint64_t{count} * kRosterEntrySize);
    if (!in.ok() || !everyRecordPasses<kRosterEntrySize>(entries, rosterEntryPasses)) return false;
    // Reached only when every entry passed, so a rejected roster leaves the previous content in
    // place. Any sequence is accepted here, 0 included.
    out.sequence = sequence;
    copyRecordList(entries, out.entries);
    return true;
}

bool decodeSensorContacts(std::span<const uint8_t> message, SensorContactsContent& out) {
    if (!isWholeMessage(message, MessageType::SensorContacts)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t instance = in.u32();
    const uint16_t count = in.u16();
    const std::span<const uint8_t> contacts = in.view(uint64_t{count} * kSensorContactSize);
    // Unlike the roster, contacts need a non-zero sequence, and a non-zero instance for the caller
    // to match.
    if (!in.ok() || sequence == 0 || instance == 0) return false;
    if (!everyRecordPasses<kSensorContactSize>(contacts, contactPasses)) return false;
    out.sequence = sequence;
    out.instanceId = instance;
    copyRecordList(contacts, out.contacts);
    return true;
}

}  // namespace halcyra
