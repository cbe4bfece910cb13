#include "net/zone_snapshot.h"

#include <algorithm>

#include "net/wire_fields.h"
#include "rules/ship_classes.h"

namespace halcyra {

namespace {

using PilotBytes = std::span<const uint8_t, kZonePilotSize>;
using ShipBytes = std::span<const uint8_t, kReplicatedShipSize>;
using ShotBytes = std::span<const uint8_t, kZoneShotSize>;
using WreckBytes = std::span<const uint8_t, kZoneWreckSize>;
using PickupBytes = std::span<const uint8_t, kZonePickupSize>;
using EffectFieldBytes = std::span<const uint8_t, kZoneEffectFieldSize>;

// The cargo and hold limits of each hull class, worked out once: hullCapacity computes the hull
// volume in double precision on every call, and a snapshot tests up to a hundred pilots.
struct HullLimits {
    int32_t capacity = 0;
    uint32_t resourceHold = 0;
};

const std::array<HullLimits, kHullClassCount + 1>& hullLimits() {
    static const std::array<HullLimits, kHullClassCount + 1> table = [] {
        std::array<HullLimits, kHullClassCount + 1> t{};
        for (int c = 1; c <= kHullClassCount; ++c)
            t[static_cast<size_t>(c)] = {hullCapacity(c), resourceHoldLimit(c)};
        return t;
    }();
    return table;
}

// Bounds of runs of four floats (fourFloatsWithin), in the order of the record's fields; each
// row is static, as fourFloatsWithin needs.
constexpr float kWorld = kMaxWorldCoordinate;
// Pilot: x, y, velocity x, velocity y.
constexpr FourFloatBounds kPilotMotion = {{-kWorld, -kWorld, -100000, -100000},
                                          {kWorld, kWorld, 100000, 100000}};
// Pilot: hull, maximum shields, maximum hull, limit value. Shields and hull are also tested
// against their maximum.
constexpr FourFloatBounds kPilotDefences = {{0, 0, 0, 50}, {kWorld, kWorld, kWorld, 100000}};
// Machine ship: x, y, velocity x, velocity y.
constexpr FourFloatBounds kShipMotion = {{-kWorld, -kWorld, -1200, -1200},
                                         {kWorld, kWorld, 1200, 1200}};
// Machine ship: shields, maximum shields, hull, maximum hull. Shields and hull are also tested
// against their maximum.
constexpr FourFloatBounds kShipDefences = {{0, 0, 0, 0}, {25000, 25000, 25000, 25000}};
// Shot: x, y, velocity x, velocity y.
constexpr FourFloatBounds kShotMotion = {{-kWorld, -kWorld, -16000, -16000},
                                         {kWorld, kWorld, 16000, 16000}};
// Wreck: radius, first, second and third value, indexed by flag bits 0 and 1.
constexpr std::array<FourFloatBounds, 4> kWreckValues = {{
    {{10, -kMaxFinite, -kMaxFinite, -500}, {150, kMaxFinite, kMaxFinite, 1000}},
    {{10, -kMaxFinite, -kMaxFinite, -500}, {150, kMaxFinite, kMaxFinite, 13000}},
    {{10, -kMaxFinite, -kMaxFinite, -500}, {650, kMaxFinite, kMaxFinite, 1000}},
    {{10, -kMaxFinite, -kMaxFinite, -500}, {650, kMaxFinite, kMaxFinite, 13000}},
}};
// Wreck: x, y, and the radius and first value only as finite (kWreckValues bounds them).
constexpr FourFloatBounds kWreckPlace = {{-kWorld, -kWorld, -kMaxFinite, -kMaxFinite},
                                         {kWorld, kWorld, kMaxFinite, kMaxFinite}};
// Effect field: x, y, radius, remaining life.
constexpr FourFloatBounds kEffectFieldPlace = {{-kWorld, -kWorld, 100, 0},
                                               {kWorld, kWorld, 1000, 120}};

// The record tests read each field with one load at its fixed offset of the received record,
// and are inline so that the loops over a snapshot's lists test most records without a call.

inline bool pilotPasses(PilotBytes r) {
    if (loadU8<0>(r) > 2 || loadU8<1>(r) > 4) return false;  // pilot and engine state
    if (!finiteIn(loadF32<2>(r), 0, 10.01f) || !finiteIn(loadF32<6>(r), 0, 5.01f)) return false;
    if (!fourFloatsWithin<14>(r, kPilotMotion) || !std::isfinite(loadF32<30>(r))) return false;
    if (loadU32<34>(r) > 9999) return false;                      // zone number
    if (!everyByteAtMost<2>(fieldBytes<38, 4>(r))) return false;  // appearance
    if (!fourFloatsWithin<136>(r, kPilotDefences)) return false;
    const float shields = loadF32<132>(r), hull = loadF32<136>(r);
    const float maxShields = loadF32<140>(r), maxHull = loadF32<144>(r);
    if (maxShields <= 0 || maxHull <= 0 || !finiteIn(shields, 0, maxShields) || hull > maxHull)
        return false;
    const uint8_t flags = loadU8<42>(r);
    if ((flags & 1) && !(hull > 0)) return false;
    if ((flags & 0xC0) == 0xC0) return false;
    const uint8_t hullClass = loadU8<51>(r);
    if (!isLayerCode(loadU32<43>(r)) || !isRealHullClass(hullClass)) return false;
    const HullLimits& limits = hullLimits()[hullClass];
    if (static_cast<int32_t>(loadU16<52>(r)) > limits.capacity) return false;
    if (!everyByteAtMost<100>(fieldBytes<54, 54>(r))) return false;  // percentages
    const uint32_t hold = limits.resourceHold;                       // one per resource
    if (loadU32<108>(r) > hold || loadU32<112>(r) > hold || loadU32<116>(r) > hold ||
        loadU32<120>(r) > hold)
        return false;
    return isValidPilotNameField(fieldBytes<kZonePilotNameOffset, kPilotNameFieldBytes>(r)) &&
           loadU16<172>(r) <= 9999;
}

inline bool shipPasses(ShipBytes r) {
    if (loadU32<0>(r) == 0 || !fourFloatsWithin<4>(r, kShipMotion)) return false;
    if (!std::isfinite(loadF32<20>(r)) || !fourFloatsWithin<24>(r, kShipDefences)) return false;
    const float shields = loadF32<24>(r), maxShields = loadF32<28>(r);
    const float hull = loadF32<32>(r), maxHull = loadF32<36>(r);
    const uint8_t flags = loadU8<kReplicatedShipFlagsOffset>(r);
    const uint8_t classCode = loadU8<41>(r);
    const uint8_t shipType = loadU8<46>(r);
    const uint8_t variant = loadU8<47>(r);
    const uint8_t hullClass = loadU8<49>(r);
    if (shields > maxShields || hull > maxHull || maxHull <= 0) return false;
    if (maxShields == 0 && shipType != 21) return false;
    if (classCode > 7 && classCode != 255) return false;
    if (!isLayerCodeOrZero(loadU32<42>(r))) return false;
    if (shipType > 22 && shipType != 255) return false;
    if (variant > 5 && variant != 255) return false;
    if (loadU8<48>(r) > 3) return false;  // extra state
    if (!isRealHullClass(hullClass) && hullClass != 255) return false;

    // Bits 3, 4, 6 and 7 exclude one another, each pair of them: at most one is set. Bits 4, 6
    // and 7 are set exactly when the class code and the ship type say so.
    const unsigned exclusive = flags & 0xD8u;
    if ((exclusive & (exclusive - 1)) != 0) return false;
    const unsigned expected = (classCode <= 7 ? 0x10u : 0u) | (shipType == 5 ? 0x40u : 0u) |
                              (shipType == 6 || shipType == 20 ? 0x80u : 0u);
    if ((flags & 0xD0u) != expected) return false;
    return (variant == 255) == (shipType == 21 || shipType == 22 || shipType == 255);
}

inline bool shotPasses(ShotBytes r) {
    if (loadU32<0>(r) == 0 || loadU32<4>(r) == 0 || loadU32<kZoneShotInstanceOffset>(r) == 0)
        return false;  // shot, owner and instance ids
    if (!fourFloatsWithin<8>(r, kShotMotion)) return false;
    if (!finiteIn(loadF32<24>(r), 0, 120)) return false;  // remaining life
    const uint8_t level = loadU8<33>(r), secondFlag = loadU8<34>(r), kind = loadU8<39>(r);
    if (loadU8<32>(r) > 1 || level > 4 || secondFlag > 1 || !isLayerCodeOrZero(loadU32<35>(r)))
        return false;
    if (kind > 2 || (kind != 0 && (level != 0 || secondFlag != 0))) return false;
    return loadU8<40>(r) <= 2 && finiteIn(loadF32<41>(r), 0, 3) && loadU16<45>(r) <= 9999;
}

inline bool wreckPasses(WreckBytes r) {
    const uint8_t count = loadU8<29>(r), flags = loadU8<30>(r);
    const uint32_t amount = loadU32<31>(r);
    const bool bit0 = flags & 1, bit1 = flags & 2;
    if (loadU32<0>(r) == 0 || !fourFloatsWithin<4>(r, kWreckPlace)) return false;
    if (!fourFloatsWithin<12>(r, kWreckValues[flags & 3])) return false;
    if (loadU8<28>(r) > 1 || (bit0 ? count >= 80 : count != 0)) return false;
    if (flags > 3 || (bit1 && (!bit0 || amount != 0))) return false;
    return amount <= 20000;
}

inline bool pickupPasses(PickupBytes r) {
    const uint8_t kind = loadU8<12>(r);
    const uint32_t amount = loadU32<28>(r);
    if (loadU32<0>(r) == 0 || !isPickupKind(kind)) return false;
    if (!isWorldPosition(loadF32<4>(r), loadF32<8>(r))) return false;
    const float life = loadF32<32>(r);  // constant bounds on either side fold the finiteness test
    if (!(kind == 12 ? finiteIn(life, -1, 600) : finiteIn(life, -1, 180.1f))) return false;
    if (!finiteIn(loadF32<36>(r), 0, 100)) return false;  // percentage
    if (loadU8<13>(r) > 1 || amount == 0) return false;
    if (loadU8<40>(r) > (kind == 12 ? 1 : 0)) return false;
    if ((kind == 10 || kind == 11) && amount != 1) return false;
    // Most pickups carry no item: building the item record for each of them cost more than
    // all their other tests together.
    if (!pickupCarriesItem(kind)) return true;
    ByteReader item(fieldBytes<14, kItemRecordSize - 1>(r));
    return isValidPickupItem(kind, readPresentItemBytes(item));
}

inline bool effectFieldPasses(EffectFieldBytes r) {
    return loadU32<0>(r) != 0 && fourFloatsWithin<4>(r, kEffectFieldPlace) &&
           loadU32<kZoneEffectFieldInstanceOffset>(r) != 0 && loadU8<24>(r) >= 35 &&
           loadU8<24>(r) <= 100;
}

// A validator of the public interface: a record of another length is invalid.
template <size_t N>
bool ofRecordSize(std::span<const uint8_t> record, bool (*test)(std::span<const uint8_t, N>)) {
    return record.size() == N && test(record.first<N>());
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
    static constexpr std::array<uint8_t, 10> kinds = {0, 4, 5, 6, 8, 9, 10, 11, 12, 13};
    // One bit per kind: a snapshot tests up to 1024 pickups against it.
    constexpr uint16_t mask = [] {
        uint16_t m = 0;
        for (uint8_t k : kinds)
            m = static_cast<uint16_t>(m | (1u << k));
        return m;
    }();
    return kind < 16 && ((mask >> kind) & 1) != 0;
}

bool pickupCarriesItem(uint8_t pickupKind) {
    return pickupKind == 9 || pickupKind == 10 || pickupKind == 11;
}

bool isValidPickupItem(uint8_t pickupKind, const ItemRecord& item) {
    if (!pickupCarriesItem(pickupKind)) return true;
    const bool blank = item.quality == 0 && item.size == 0 && item.reactorLoad == 0;
    switch (pickupKind) {
        case 9:
            return item.isValid(true);
        case 10:
            return blank && item.kind < 3;
        default:  // 11
            return blank && (item.kind == 7 || item.kind == 8);
    }
}

bool isValidZonePilot(std::span<const uint8_t> record) {
    return ofRecordSize(record, pilotPasses);
}
bool isValidReplicatedShip(std::span<const uint8_t> record) {
    return ofRecordSize(record, shipPasses);
}
bool isValidZoneShot(std::span<const uint8_t> record) {
    return ofRecordSize(record, shotPasses);
}
bool isValidZoneWreck(std::span<const uint8_t> record) {
    return ofRecordSize(record, wreckPasses);
}
bool isValidZonePickup(std::span<const uint8_t> record) {
    return ofRecordSize(record, pickupPasses);
}
bool isValidZoneEffectField(std::span<const uint8_t> record) {
    return ofRecordSize(record, effectFieldPasses);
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

    // The six lists as views of the received bytes; the length test above makes them fit.
    const std::span<const uint8_t> pilots = in.view(uint64_t{head.pilotCount} * kZonePilotSize);
    const std::span<const uint8_t> ships = in.view(uint64_t{head.shipCount} * kReplicatedShipSize);
    const std::span<const uint8_t> shots = in.view(uint64_t{head.shotCount} * kZoneShotSize);
    const std::span<const uint8_t> wrecks = in.view(uint64_t{head.wreckCount} * kZoneWreckSize);
    const std::span<const uint8_t> pickups = in.view(uint64_t{head.pickupCount} * kZonePickupSize);
    const std::span<const uint8_t> fields =
        in.view(uint64_t{head.effectFieldCount} * kZoneEffectFieldSize);
    if (!in.ok()) return false;

    // Each list is copied as soon as all its records passed, while its bytes are still in the
    // nearest cache; a later list that fails leaves the content unusable, as the caller expects.
    const uint32_t instance = head.instanceId;
    out.head = head;
    return copyIfEveryRecordPasses(pilots, out.pilots, pilotPasses) &&
           copyIfEveryRecordPasses(ships, out.ships, shipPasses) &&
           copyIfEveryRecordPasses(shots, out.shots,
                                   [&](ShotBytes r) {
                                       return shotPasses(r) &&
                                              loadU32<kZoneShotInstanceOffset>(r) == instance;
                                   }) &&
           copyIfEveryRecordPasses(wrecks, out.wrecks, wreckPasses) &&
           copyIfEveryRecordPasses(pickups, out.pickups, pickupPasses) &&
           copyIfEveryRecordPasses(fields, out.effectFields, [&](EffectFieldBytes r) {
               return effectFieldPasses(r) &&
                      loadU32<kZoneEffectFieldInstanceOffset>(r) == instance;
           });
}

}  // namespace halcyra
