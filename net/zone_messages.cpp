/*
 * Checks zone messages and unpacks the two that carry lists. Each test of a single-record message
 * first has isFixedMessage accept the bytes, then reads the fields in wire order and compares them
 * with their ranges; embedded ship and shot records go to the snapshot's validators. The two
 * decoders start from isWholeMessage instead, copy the entries into the caller's content and only
 * then test each one, so content from a failed decode must not be used.
 */
#include "net/zone_messages.h"

#include <algorithm>

#include "net/wire_fields.h"
#include "net/zone_snapshot.h"

namespace halcyra {

namespace {

// A reader past the header of a message whose header and exact size were checked.
bool isZoneEventKind(uint8_t kind) {
    constexpr std::array<uint8_t, 15> kinds = {0,  1,  2,  3,  6,  7,  12, 13,
                                               27, 28, 31, 46, 48, 49, 50};
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The default also answers for kinds that are no zone event, so isZoneEventKind has to be tested
// as well.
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

// Replaces `out` with `count` entries lying back to back from `offset`. The caller must know that
// the message holds them all: subspan is not a checked access, and a range past the end is
// undefined behaviour.
template <typename Entry>
void copyEntries(std::span<const uint8_t> message, size_t offset, size_t count,
                 std::vector<Entry>& out) {
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const auto from = message.subspan(offset + i * out[i].size(), out[i].size());
        std::copy(from.begin(), from.end(), out[i].begin());
    }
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
    // The reader's error is sticky, so this one test covers all the reads above.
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
    // The shot record starts at 16: 8 header bytes, then the sequence and the tick of 4 bytes
    // each.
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
    if (!isWorldPosition(x, y) || !isZoneEventKind(kind)) return false;
    // The limit depends on the kind: a radius of 700 passes for kind 1 (up to 1000) but fails for
    // kind 46 (up to 600). NaN fails both range tests.
    if (!finiteIn(radius, 0, zoneEventRadiusLimit(kind)) || !finiteIn(duration, 0, 120))
        return false;
    return slot < 22 && strength >= 35 && strength <= 100;
}

bool isValidEntityUpdate(std::span<const uint8_t> message) {
    if (!isFixedMessage(message, MessageType::EntityUpdate)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t tick = in.u32();
    const uint32_t instance = in.u32();
    if (!in.ok()) return false;
    const std::span<const uint8_t> ship = message.subspan(20, kReplicatedShipSize);
    // Bit 0 of the flags must be set here, a rule on top of the record's own:
    // isValidReplicatedShip accepts a ship with the bit clear, as a snapshot may carry it.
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
    if (entry.size() != kRosterEntrySize) return false;
    ByteReader in(entry);
    const uint32_t pilot = in.u32();
    const uint32_t zone = in.u32();
    const uint8_t flag = in.u8();
    const uint32_t layer = in.u32();
    // The name is only stepped over so that the squad is read from its place at 33; its bytes are
    // tested below, from the entry itself.
    skipBytes(in, kPilotNameFieldBytes);
    const uint16_t squad = in.u16();
    if (!in.ok()) return false;
    // The name starts at 13, after pilot, zone, flag and layer (4 + 4 + 1 + 4 bytes). Changing a
    // field before it means changing this offset too.
    return pilot != 0 && zone <= 9999 && flag <= 1 && isLayerCode(layer) &&
           isValidPilotNameField(entry.subspan(13, kPilotNameFieldBytes)) && squad <= 9999;
}

bool isValidSensorContactEntry(std::span<const uint8_t> entry) {
    if (entry.size() != kSensorContactSize) return false;
    ByteReader in(entry);
    const uint32_t id = in.u32();
    const float x = in.f32(), y = in.f32();
    const uint8_t kind = in.u8();
    const uint8_t flags = in.u8();
    const uint32_t layer = in.u32();
    const uint16_t squad = in.u16();
    if (!in.ok()) return false;
    if (id == 0 || !isWorldPosition(x, y)) return false;
    // The kind decides how the remaining fields are read. Kind 0 allows only flag bit 0 and needs
    // a real layer code, so layer 0 fails.
    if (kind == 0) return flags <= 1 && isLayerCode(layer) && squad <= 9999;
    // Kind 1 may set any flag but bit 2 and may have layer 0; its squad is not tested. Flags 0x03
    // pass here, for example, and fail for kind 0.
    if (kind == 1) return (flags & 0x04) == 0 && isLayerCodeOrZero(layer);
    return false;
}

bool decodePilotRoster(std::span<const uint8_t> message, PilotRosterContent& out) {
    if (!isWholeMessage(message, MessageType::PilotRoster)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint16_t count = in.u16();
    if (!in.ok()) return false;
    out.sequence = sequence;
    // Entries start at 14: the 8-byte header, the sequence (4) and the count (2). `out` is
    // overwritten before any entry is tested, so a bad entry returns false with the new list
    // already in place.
    copyEntries(message, 14, count, out.entries);
    for (const PilotRosterEntry& e : out.entries)
        if (!isValidPilotRosterEntry(e)) return false;
    return true;
}

bool decodeSensorContacts(std::span<const uint8_t> message, SensorContactsContent& out) {
    if (!isWholeMessage(message, MessageType::SensorContacts)) return false;
    ByteReader in = messageBodyReader(message);
    const uint32_t sequence = in.u32();
    const uint32_t instance = in.u32();
    const uint16_t count = in.u16();
    // Tested before `out` is touched, so a message refused up to this point leaves the previous
    // contacts as they were.
    if (!in.ok() || sequence == 0 || instance == 0) return false;
    out.sequence = sequence;
    out.instanceId = instance;
    // Contacts start 4 bytes later than roster entries, at 18, because the instance id precedes
    // the count.
    copyEntries(message, 18, count, out.contacts);
    for (const SensorContactEntry& e : out.contacts)
        if (!isValidSensorContactEntry(e)) return false;
    return true;
}

}  // namespace halcyra
