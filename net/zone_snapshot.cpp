#include "net/zone_snapshot.h"

#include <algorithm>

#include "net/wire_fields.h"
#include "rules/ship_classes.h"

namespace halcyra {

namespace {

template <typename Record>
void readRecords(std::span<const uint8_t> message, size_t& offset, size_t count,
                 std::vector<Record>& out) {
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        std::copy_n(message.begin() + static_cast<std::ptrdiff_t>(offset), out[i].size(),
                    out[i].begin());
        offset += out[i].size();
    }
}

template <typename Record, typename Test>
bool allPass(const std::vector<Record>& records, Test test) {
    for (const Record& r : records)
        if (!test(r)) return false;
    return true;
}

uint32_t u32In(std::span<const uint8_t> record, size_t offset) {
    ByteReader in(record.subspan(offset, 4));
    return in.u32();
}

}  // namespace

ItemRecord readPresentItemBytes(ByteReader& in) {
    ItemRecord item;
    item.kind = in.u8();
    item.quality = in.u8();
    item.size = in.u8();
    item.present = 1;
    item.reactorLoad = in.u16();
    in.bytes(item.params);
    item.flags = in.u8();
    return item;
}

bool isPickupKind(uint8_t kind) {
    constexpr std::array<uint8_t, 10> kinds = {0, 4, 5, 6, 8, 9, 10, 11, 12, 13};
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool isValidPickupItem(uint8_t pickupKind, const ItemRecord& item) {
    const bool blank = item.quality == 0 && item.size == 0 && item.reactorLoad == 0;
    switch (pickupKind) {
        case 9:
            return item.isValid(true);
        case 10:
            return blank && item.kind < 3;
        case 11:
            return blank && (item.kind == 7 || item.kind == 8);
        default:
            return true;
    }
}

bool isValidZonePilot(std::span<const uint8_t> record) {
    if (record.size() != kZonePilotSize) return false;
    ByteReader in(record);
    const uint8_t pilotState = in.u8();
    const uint8_t engineState = in.u8();
    const float rate1 = in.f32();
    const float rate2 = in.f32();
    in.u32();  // pilot id
    const float x = in.f32(), y = in.f32();
    const float vx = in.f32(), vy = in.f32();
    const float heading = in.f32();
    const uint32_t zone = in.u32();
    std::array<uint8_t, 4> appearance{};
    in.bytes(appearance);
    const uint8_t flags = in.u8();
    const uint32_t layer = in.u32();
    in.f32();  // value
    const uint8_t hullClass = in.u8();
    const uint16_t cargoUsed = in.u16();
    std::array<uint8_t, 54> percentages{};
    in.bytes(percentages);
    std::array<uint32_t, 4> holds{};
    for (uint32_t& h : holds)
        h = in.u32();
    readU64(in);  // BURST balance
    const float shields = in.f32(), hull = in.f32();
    const float maxShields = in.f32(), maxHull = in.f32();
    const float limit = in.f32();
    const std::span<const uint8_t> name = record.subspan(kZonePilotNameOffset, 20);
    skipBytes(in, 20);
    const uint16_t squad = in.u16();
    if (!in.ok()) return false;

    if (pilotState > 2 || engineState > 4) return false;
    if (!finiteIn(rate1, 0, 10.01f) || !finiteIn(rate2, 0, 5.01f)) return false;
    if (!isWorldPosition(x, y) || !finiteMagnitude(vx, 100000) || !finiteMagnitude(vy, 100000))
        return false;
    if (!std::isfinite(heading) || zone > 9999) return false;
    for (uint8_t d : appearance)
        if (d > 2) return false;
    if (!finiteIn(maxShields, 0, kMaxWorldCoordinate) || maxShields <= 0) return false;
    if (!finiteIn(maxHull, 0, kMaxWorldCoordinate) || maxHull <= 0) return false;
    if (!finiteIn(shields, 0, maxShields) || !finiteIn(hull, 0, maxHull)) return false;
    if ((flags & 1) && !(hull > 0)) return false;
    if ((flags & 0xC0) == 0xC0) return false;
    if (!isLayerCode(layer) || !isRealHullClass(hullClass)) return false;
    if (static_cast<int32_t>(cargoUsed) > hullCapacity(hullClass)) return false;
    for (uint8_t p : percentages)
        if (p > 100) return false;
    for (uint32_t h : holds)
        if (h > resourceHoldLimit(hullClass)) return false;
    if (!finiteIn(limit, 50, 100000)) return false;
    return isValidPilotNameField(name) && squad <= 9999;
}

bool isValidReplicatedShip(std::span<const uint8_t> record) {
    if (record.size() != kReplicatedShipSize) return false;
    ByteReader in(record);
    const uint32_t id = in.u32();
    const float x = in.f32(), y = in.f32();
    const float vx = in.f32(), vy = in.f32();
    const float heading = in.f32();
    const float shields = in.f32(), maxShields = in.f32();
    const float hull = in.f32(), maxHull = in.f32();
    const uint8_t flags = in.u8();
    const uint8_t classCode = in.u8();
    const uint32_t layer = in.u32();
    const uint8_t shipType = in.u8();
    const uint8_t variant = in.u8();
    const uint8_t extraState = in.u8();
    const uint8_t hullClass = in.u8();
    if (!in.ok()) return false;

    if (id == 0 || !isWorldPosition(x, y)) return false;
    if (!finiteMagnitude(vx, 1200) || !finiteMagnitude(vy, 1200) || !std::isfinite(heading))
        return false;
    if (!finiteIn(maxShields, 0, 25000) || (maxShields == 0 && shipType != 21)) return false;
    if (!finiteIn(shields, 0, maxShields)) return false;
    if (!finiteIn(maxHull, 0, 25000) || maxHull <= 0 || !finiteIn(hull, 0, maxHull)) return false;
    if (classCode > 7 && classCode != 255) return false;
    if (!isLayerCodeOrZero(layer)) return false;
    if (shipType > 22 && shipType != 255) return false;
    if (variant > 5 && variant != 255) return false;
    if (extraState > 3) return false;
    if (!isRealHullClass(hullClass) && hullClass != 255) return false;

    const bool bit3 = flags & 0x08, bit4 = flags & 0x10, bit6 = flags & 0x40, bit7 = flags & 0x80;
    if (bit3 && bit4) return false;
    if (bit6 && (bit3 || bit4 || bit7)) return false;
    if (bit7 && (bit3 || bit4 || bit6)) return false;
    if (bit4 != (classCode <= 7)) return false;
    if (bit6 != (shipType == 5)) return false;
    if (bit7 != (shipType == 6 || shipType == 20)) return false;
    return (variant == 255) == (shipType == 21 || shipType == 22 || shipType == 255);
}

bool isValidZoneShot(std::span<const uint8_t> record) {
    if (record.size() != kZoneShotSize) return false;
    ByteReader in(record);
    const uint32_t id = in.u32();
    const uint32_t owner = in.u32();
    const float x = in.f32(), y = in.f32();
    const float vx = in.f32(), vy = in.f32();
    const float life = in.f32();
    const uint32_t instance = in.u32();
    const uint8_t firstFlag = in.u8();
    const uint8_t level = in.u8();
    const uint8_t secondFlag = in.u8();
    const uint32_t layer = in.u32();
    const uint8_t kind = in.u8();
    const uint8_t variant = in.u8();
    const float scale = in.f32();
    const uint16_t value = in.u16();
    if (!in.ok()) return false;

    if (id == 0 || owner == 0 || instance == 0 || !isWorldPosition(x, y)) return false;
    if (!finiteMagnitude(vx, 16000) || !finiteMagnitude(vy, 16000)) return false;
    if (!finiteIn(life, 0, 120)) return false;
    if (firstFlag > 1 || level > 4 || secondFlag > 1 || !isLayerCodeOrZero(layer)) return false;
    if (kind > 2 || (kind != 0 && (level != 0 || secondFlag != 0))) return false;
    return variant <= 2 && finiteIn(scale, 0, 3) && value <= 9999;
}

bool isValidZoneWreck(std::span<const uint8_t> record) {
    if (record.size() != kZoneWreckSize) return false;
    ByteReader in(record);
    const uint32_t id = in.u32();
    const float x = in.f32(), y = in.f32();
    const float radius = in.f32();
    const float first = in.f32(), second = in.f32(), third = in.f32();
    const uint8_t active = in.u8();
    const uint8_t count = in.u8();
    const uint8_t flags = in.u8();
    const uint32_t amount = in.u32();
    if (!in.ok()) return false;

    const bool bit0 = flags & 1, bit1 = flags & 2;
    if (id == 0 || !isWorldPosition(x, y)) return false;
    if (!finiteIn(radius, 10, bit1 ? 650.0f : 150.0f)) return false;
    if (!std::isfinite(first) || !std::isfinite(second)) return false;
    if (!finiteIn(third, -500, bit0 ? 13000.0f : 1000.0f)) return false;
    if (active > 1 || (bit0 ? count >= 80 : count != 0)) return false;
    if (flags > 3 || (bit1 && (!bit0 || amount != 0))) return false;
    return amount <= 20000;
}

bool isValidZonePickup(std::span<const uint8_t> record) {
    if (record.size() != kZonePickupSize) return false;
    ByteReader in(record);
    const uint32_t id = in.u32();
    const float x = in.f32(), y = in.f32();
    const uint8_t kind = in.u8();
    const uint8_t flag = in.u8();
    const ItemRecord item = readPresentItemBytes(in);
    const uint32_t amount = in.u32();
    const float life = in.f32();
    const float percentage = in.f32();
    const uint8_t kind12Flag = in.u8();
    if (!in.ok()) return false;

    if (id == 0 || !isWorldPosition(x, y)) return false;
    if (!isPickupKind(kind)) return false;
    if (flag > 1 || amount == 0) return false;
    if (!finiteIn(life, -1, kind == 12 ? 600.0f : 180.1f)) return false;
    if (!finiteIn(percentage, 0, 100)) return false;
    if (kind12Flag > (kind == 12 ? 1 : 0)) return false;
    if ((kind == 10 || kind == 11) && amount != 1) return false;
    return isValidPickupItem(kind, item);
}

bool isValidZoneEffectField(std::span<const uint8_t> record) {
    if (record.size() != kZoneEffectFieldSize) return false;
    ByteReader in(record);
    const uint32_t id = in.u32();
    const float x = in.f32(), y = in.f32();
    const float radius = in.f32();
    const float life = in.f32();
    const uint32_t instance = in.u32();
    const uint8_t strength = in.u8();
    if (!in.ok()) return false;
    return id != 0 && isWorldPosition(x, y) && finiteIn(radius, 100, 1000) &&
           finiteIn(life, 0, 120) && instance != 0 && strength >= 35 && strength <= 100;
}

bool decodeZoneSnapshot(std::span<const uint8_t> message, ZoneSnapshotContent& out) {
    if (message.size() < kZoneSnapshotHeadSize) return false;
    ByteReader in(message);
    const MessageHeader h = readMessageHeader(in);
    ZoneSnapshotHead head;
    head.sequence = in.u32();
    head.instanceId = in.u32();
    head.pilotCount = in.u16();
    head.shipCount = in.u16();
    head.shotCount = in.u16();
    head.wreckCount = in.u16();
    head.pickupCount = in.u16();
    head.effectFieldCount = in.u16();
    if (!in.ok()) return false;
    if (h.magic != kMessageMagic || h.version != kProtocolVersion ||
        h.type != static_cast<uint16_t>(MessageType::ZoneSnapshot))
        return false;
    if (head.sequence == 0 || head.instanceId == 0) return false;
    // Checks every count against its limit and the length in 64 bits.
    const uint64_t expected = expectedMessageLength(message);
    if (expected == 0 || expected != message.size()) return false;

    out.head = head;
    size_t offset = kZoneSnapshotHeadSize;
    readRecords(message, offset, head.pilotCount, out.pilots);
    readRecords(message, offset, head.shipCount, out.ships);
    readRecords(message, offset, head.shotCount, out.shots);
    readRecords(message, offset, head.wreckCount, out.wrecks);
    readRecords(message, offset, head.pickupCount, out.pickups);
    readRecords(message, offset, head.effectFieldCount, out.effectFields);

    const uint32_t instance = head.instanceId;
    return allPass(out.pilots, [](const ZonePilot& r) { return isValidZonePilot(r); }) &&
           allPass(out.ships, [](const ReplicatedShip& r) { return isValidReplicatedShip(r); }) &&
           allPass(out.shots,
                   [&](const ZoneShot& r) {
                       return isValidZoneShot(r) && u32In(r, kZoneShotInstanceOffset) == instance;
                   }) &&
           allPass(out.wrecks, [](const ZoneWreck& r) { return isValidZoneWreck(r); }) &&
           allPass(out.pickups, [](const ZonePickup& r) { return isValidZonePickup(r); }) &&
           allPass(out.effectFields, [&](const ZoneEffectField& r) {
               return isValidZoneEffectField(r) &&
                      u32In(r, kZoneEffectFieldInstanceOffset) == instance;
           });
}

}  // namespace halcyra
