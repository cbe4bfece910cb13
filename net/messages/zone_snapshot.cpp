#include "net/messages/zone_snapshot.h"

#include <algorithm>
#include <limits>

#include "net/wire/record_lanes.h"
#include "net/wire/wire_fields.h"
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
// volume in double precision on every call, and a snapshot tests up to a hundred pilots. Row 0
// stands for a byte that is no hull class (the class test fails it); the hold limit is held four
// times, one lane per resource.
struct HullLimits {
    int32_t capacity = 0;
    std::array<uint32_t, 4> resourceHold{};
};
using HullLimitTable = std::array<HullLimits, kHullClassCount + 1>;

const HullLimitTable& hullLimits() {
    static const HullLimitTable table = [] {
        HullLimitTable t{};
        for (int c = 1; c <= kHullClassCount; ++c) {
            HullLimits& row = t[static_cast<size_t>(c)];
            row.capacity = hullCapacity(c);
            row.resourceHold.fill(resourceHoldLimit(c));
        }
        return t;
    }();
    return table;
}

// Field bounds of the lane tests, in the order of the lanes; each table is static, as the lane
// tests need.
constexpr float kWorld = kMaxWorldCoordinate;
// Pilot: x, y, velocity x, velocity y.
constexpr FourFloatBounds kPilotMotion = {{-kWorld, -kWorld, -100000, -100000},
                                          {kWorld, kWorld, 100000, 100000}};
// Pilot: the two rate values, velocity y (again) and heading.
constexpr FourFloatBounds kPilotRates = {{0, 0, -100000, -kMaxFinite},
                                         {10.01f, 5.01f, 100000, kMaxFinite}};
// Pilot: shields, hull, maximum shields, maximum hull. Shields and hull are also tested against
// their maximum, and the maxima above 0.
constexpr FourFloatBounds kPilotDefences = {{0, 0, 0, 0}, {kWorld, kWorld, kWorld, kWorld}};
// Pilot: pilot and engine state.
constexpr SixteenByteBounds kPilotStateBytes = byteBounds<0>({{0, 0, 2}, {1, 0, 4}});
// Pilot: the four appearance digits and the hull class.
constexpr SixteenByteBounds kPilotLookBytes =
    byteBounds<38>({{38, 0, 2}, {39, 0, 2}, {40, 0, 2}, {41, 0, 2}, {51, 1, kHullClassCount}});
// Pilot: percentages, sixteen at a time.
constexpr size_t kPercentagesOffset = 54, kPercentagesBytes = 54;
constexpr SixteenByteBounds kPercentBytes = byteLimits(100);
// Machine ship: x, y, velocity x, velocity y.
constexpr FourFloatBounds kShipMotion = {{-kWorld, -kWorld, -1200, -1200},
                                         {kWorld, kWorld, 1200, 1200}};
// Machine ship: shields, maximum shields, hull, maximum hull. Shields and hull are also tested
// against their maximum.
constexpr FourFloatBounds kShipDefences = {{0, 0, 0, 0}, {25000, 25000, 25000, 25000}};
// What a machine ship's type byte allows and implies, looked up once per ship instead of testing
// the type against each rule. A byte that is no ship type is not `known`, which fails the record.
struct ShipTypeRules {
    uint8_t known = 0;      // 0 to 22, or 255 for none
    uint8_t flagBits = 0;   // flag bit 6 for type 5, bit 7 for types 6 and 20
    uint8_t noVariant = 0;  // types 21, 22 and 255 have variant 255, the others not
    uint8_t noShields = 0;  // type 21 may have maximum shields 0
};
constexpr std::array<ShipTypeRules, 256> kShipTypeRules = [] {
    std::array<ShipTypeRules, 256> t{};
    for (unsigned type = 0; type < t.size(); ++type) {
        if (type > 22 && type != 255) continue;
        ShipTypeRules& rules = t[type];
        rules.known = 1;
        rules.flagBits = type == 5 ? 0x40 : type == 6 || type == 20 ? 0x80 : 0;
        rules.noVariant = type == 21 || type == 22 || type == 255 ? 1 : 0;
        rules.noShields = type == 21 ? 1 : 0;
    }
    return t;
}();
// Shot: x, y, velocity x, velocity y.
constexpr FourFloatBounds kShotMotion = {{-kWorld, -kWorld, -16000, -16000},
                                         {kWorld, kWorld, 16000, 16000}};
// Shot: remaining life and scale (lanes 2 and 3 hold 0).
constexpr FourFloatBounds kShotLifeAndScale = {{0, 0, 0, 0}, {120, 3, 0, 0}};
// Shot: first flag, level, second flag, shot kind and shot variant.
constexpr SixteenByteBounds kShotBytes =
    byteBounds<31>({{32, 0, 1}, {33, 0, 4}, {34, 0, 1}, {39, 0, 2}, {40, 0, 2}});
// Wreck: radius, first, second and third value, indexed by flag bits 0 and 1.
constexpr std::array<FourFloatBounds, 4> kWreckValues = {{
    {{10, -kMaxFinite, -kMaxFinite, -500}, {150, kMaxFinite, kMaxFinite, 1000}},
    {{10, -kMaxFinite, -kMaxFinite, -500}, {150, kMaxFinite, kMaxFinite, 13000}},
    {{10, -kMaxFinite, -kMaxFinite, -500}, {650, kMaxFinite, kMaxFinite, 1000}},
    {{10, -kMaxFinite, -kMaxFinite, -500}, {650, kMaxFinite, kMaxFinite, 13000}},
}};
// What a wreck's flags byte allows, looked up once per wreck. Flags above 3, and bit 1 without
// bit 0, allow no count at all, which fails the record.
struct WreckFlagRules {
    uint8_t countBelow = 0;    // a count only with bit 0
    uint8_t valuesRow = 0;     // of kWreckValues
    uint16_t amountLimit = 0;  // bit 1 requires an amount of 0
};
constexpr std::array<WreckFlagRules, 256> kWreckFlagRules = [] {
    std::array<WreckFlagRules, 256> t{};
    for (uint8_t flags = 0; flags <= 3; ++flags) {
        const bool bit0 = (flags & 1) != 0, bit1 = (flags & 2) != 0;
        t[flags].countBelow = bit1 && !bit0 ? 0 : bit0 ? 80 : 1;
        t[flags].valuesRow = flags;
        t[flags].amountLimit = bit1 ? 0 : 20000;
    }
    return t;
}();
// Wreck: x, y, and the radius and first value only as finite (kWreckValues bounds them).
constexpr FourFloatBounds kWreckPlace = {{-kWorld, -kWorld, -kMaxFinite, -kMaxFinite},
                                         {kWorld, kWorld, kMaxFinite, kMaxFinite}};
// Pickup: x, y, remaining life and percentage; a supply find (kind 12) in row 1.
constexpr std::array<FourFloatBounds, 2> kPickupFloats = {{
    {{-kWorld, -kWorld, -1, 0}, {kWorld, kWorld, 180.1f, 100}},
    {{-kWorld, -kWorld, -1, 0}, {kWorld, kWorld, 600, 100}},
}};

constexpr std::array<uint8_t, 10> kPickupKinds = {0, 4, 5, 6, 8, 9, 10, 11, 12, 13};
constexpr uint8_t kSupplyPickupKind = 12;
constexpr bool kindCarriesItem(uint8_t kind) {
    return kind == 9 || kind == 10 || kind == 11;
}

// What a pickup kind byte allows, looked up once per pickup instead of testing the kind against
// each rule. A byte that is no pickup kind allows no amount at all, which fails the record.
struct PickupKindRules {
    uint32_t amountLimit = 0;  // the amount less one is below it: every amount but 0, or just 1
    uint8_t flagLimit = 0;     // the kind-12 flag at most this
    uint8_t floatsRow = 0;     // of kPickupFloats
    uint8_t carriesItem = 0;
};
constexpr std::array<PickupKindRules, 256> kPickupKindRules = [] {
    std::array<PickupKindRules, 256> t{};
    for (uint8_t kind : kPickupKinds) {
        const bool supply = kind == kSupplyPickupKind;
        // A blueprint (10) and a hull core (11) come one at a time.
        t[kind].amountLimit = kind == 10 || kind == 11 ? 1 : std::numeric_limits<uint32_t>::max();
        t[kind].flagLimit = supply ? 1 : 0;
        t[kind].floatsRow = supply ? 1 : 0;
        t[kind].carriesItem = kindCarriesItem(kind) ? 1 : 0;
    }
    return t;
}();

// Effect field: x, y, radius, remaining life.
constexpr FourFloatBounds kEffectFieldPlace = {{-kWorld, -kWorld, 100, 0},
                                               {kWorld, kWorld, 1000, 120}};

// 0 to `max`, or 255 for none: 255 wraps to 0 when one is added.
constexpr bool atMostOrNone(uint8_t v, uint8_t max) {
    return static_cast<uint8_t>(v + 1) <= max + 1;
}

// The record tests read each field with one load at its fixed offset of the received record and
// add every rule to the verdict. They are inline so that the loops over a snapshot's lists test
// records without a call: the two largest are forced, as a call returns the verdict through
// memory and the loop then waits on the store for every record.

[[gnu::always_inline]] inline FieldVerdict testPilot(PilotBytes r, const HullLimitTable& limits) {
    FieldVerdict v;
    // The name first: it calls out, and nothing else is live across the call yet.
    require(v, isValidPilotNameField(fieldBytes<kZonePilotNameOffset, kPilotNameFieldBytes>(r)));
    requireBytesAtMost(v, byteLanes<0>(r), kPilotStateBytes);
    requireBytesWithin(v, byteLanes<38>(r), kPilotLookBytes);
    static_assert(kPercentagesBytes > 48 && kPercentagesBytes <= 64);
    requireBytesAtMost(v, byteLanes<kPercentagesOffset>(r), kPercentBytes);
    requireBytesAtMost(v, byteLanes<kPercentagesOffset + 16>(r), kPercentBytes);
    requireBytesAtMost(v, byteLanes<kPercentagesOffset + 32>(r), kPercentBytes);
    requireBytesAtMost(v, byteLanes<kPercentagesOffset + kPercentagesBytes - 16>(r), kPercentBytes);
    requireFloatsWithin(v, floatLanes<14>(r), kPilotMotion);
    requireFloatsWithin(v, floatPairLanes<2, 26>(r), kPilotRates);
    const __m128 defences = floatLanes<132>(r);
    const __m128 maxima = _mm_movehl_ps(defences, defences);  // max shields, max hull, again
    requireFloatsWithin(v, defences, kPilotDefences);
    requireFloatsAtMost(v, defences, maxima);
    requireFloatsAboveZero(v, maxima);
    require(v, finiteIn(loadF32<148>(r), 50, 100000));  // limit value
    const uint8_t flags = loadU8<kZonePilotFlagsOffset>(r);
    require(v, (flags & 1) == 0 || loadF32<136>(r) > 0);  // alive needs hull
    require(v, (flags & 0xC0) != 0xC0);
    require(v, loadU32<34>(r) <= 9999);  // zone number
    require(v, isLayerCode(loadU32<43>(r)));
    require(v, loadU16<172>(r) <= 9999);  // squad
    // A byte that is no hull class reads row 0; the byte test above fails it.
    const uint8_t hullClass = loadU8<kZonePilotHullClassOffset>(r);
    const HullLimits& limit = limits[isRealHullClass(hullClass) ? hullClass : 0];
    require(v, static_cast<int32_t>(loadU16<52>(r)) <= limit.capacity);
    requireU32sAtMost(v, u32Lanes<108>(r),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(limit.resourceHold.data())));
    return v;
}

[[gnu::always_inline]] inline FieldVerdict testShip(ShipBytes r) {
    FieldVerdict v;
    const ShipTypeRules& type = kShipTypeRules[loadU8<46>(r)];
    require(v, loadU32<0>(r) != 0);
    requireFloatsWithin(v, floatLanes<4>(r), kShipMotion);
    require(v, std::isfinite(loadF32<20>(r)));  // heading
    const __m128 defences = floatLanes<24>(r);
    requireFloatsWithin(v, defences, kShipDefences);
    // Shields at most maximum shields, hull at most maximum hull.
    requireFloatsAtMost(v, defences, _mm_shuffle_ps(defences, defences, _MM_SHUFFLE(3, 3, 1, 1)));
    require(v, loadF32<36>(r) > 0);                          // maximum hull
    require(v, loadF32<28>(r) != 0 || type.noShields != 0);  // maximum shields
    const uint8_t flags = loadU8<kReplicatedShipFlagsOffset>(r);
    const uint8_t classCode = loadU8<41>(r);
    const uint8_t variant = loadU8<47>(r);
    const uint8_t hullClass = loadU8<49>(r);
    require(v, type.known != 0);
    require(v, atMostOrNone(classCode, 7));
    require(v, isLayerCodeOrZero(loadU32<42>(r)));
    require(v, atMostOrNone(variant, 5));
    require(v, loadU8<48>(r) <= 3);  // extra state
    require(v, isRealHullClass(hullClass) || hullClass == 255);

    // Bits 3, 4, 6 and 7 exclude one another, each pair of them: at most one is set. Bits 4, 6
    // and 7 are set exactly when the class code and the ship type say so.
    const unsigned exclusive = flags & 0xD8u;
    require(v, (exclusive & (exclusive - 1)) == 0);
    require(v, (flags & 0xD0u) == ((classCode <= 7 ? 0x10u : 0u) | type.flagBits));
    require(v, (variant == 255) == (type.noVariant != 0));
    return v;
}

// Every rule but the zone instance's, which the callers test: a snapshot against its head.
inline FieldVerdict testShot(ShotBytes r) {
    FieldVerdict v;
    require(v, loadU32<0>(r) != 0);  // shot id
    require(v, loadU32<4>(r) != 0);  // owner id
    requireFloatsWithin(v, floatLanes<8>(r), kShotMotion);
    requireFloatsWithin(v, floatTwoLanes<24, 41>(r), kShotLifeAndScale);
    requireBytesAtMost(v, byteLanes<31>(r), kShotBytes);
    const uint8_t level = loadU8<33>(r), secondFlag = loadU8<34>(r), kind = loadU8<39>(r);
    require(v, kind == 0 || (level | secondFlag) == 0);
    require(v, isLayerCodeOrZero(loadU32<35>(r)));
    require(v, loadU16<45>(r) <= 9999);
    return v;
}

inline FieldVerdict testWreck(WreckBytes r) {
    FieldVerdict v;
    const WreckFlagRules& rules = kWreckFlagRules[loadU8<30>(r)];
    require(v, loadU32<0>(r) != 0);
    requireFloatsWithin(v, floatLanes<4>(r), kWreckPlace);
    requireFloatsWithin(v, floatLanes<12>(r), kWreckValues[rules.valuesRow]);
    require(v, loadU8<28>(r) <= 1);  // active flag
    require(v, loadU8<29>(r) < rules.countBelow);
    require(v, loadU32<31>(r) <= rules.amountLimit);
    return v;
}

// Every rule of a pickup but those of its item bytes (pickupItemPasses).
inline FieldVerdict testPickup(PickupBytes r) {
    FieldVerdict v;
    const PickupKindRules& rules = kPickupKindRules[loadU8<12>(r)];
    require(v, loadU32<0>(r) != 0);
    require(v, loadU32<28>(r) - 1u < rules.amountLimit);  // fails a byte that is no kind too
    requireFloatsWithin(v, floatPairLanes<4, 32>(r), kPickupFloats[rules.floatsRow]);
    require(v, loadU8<13>(r) <= 1);
    require(v, loadU8<40>(r) <= rules.flagLimit);  // kind-12 flag
    return v;
}

// The item rules of a pickup. Most pickups carry no item, and the lists test the items in a
// pass of their own: building the item record for each pickup cost more than all its other
// tests together, and the call in the main pass made the compiler keep its verdict in memory.
bool pickupItemPasses(PickupBytes r) {
    const uint8_t kind = loadU8<12>(r);
    if (!pickupCarriesItem(kind)) return true;
    ByteReader item(fieldBytes<14, kItemRecordSize - 1>(r));
    return isValidPickupItem(kind, readPresentItemBytes(item));
}

// Replaces `out` with the pickups of `list` when every one passes; on false `out` holds no usable
// content.
bool copyIfEveryPickupPasses(std::span<const uint8_t> list, std::vector<ZonePickup>& out) {
    unsigned carriesItems = 0;
    const bool passed = copyIfEveryRecordPassesAll(list, out, [&](PickupBytes r) {
        carriesItems |= kPickupKindRules[loadU8<12>(r)].carriesItem;
        return testPickup(r);
    });
    return passed &&
           (carriesItems == 0 || everyRecordPasses<kZonePickupSize>(list, pickupItemPasses));
}

// Every rule but the zone instance's, which the callers test: a snapshot against its head.
inline FieldVerdict testEffectField(EffectFieldBytes r) {
    FieldVerdict v;
    require(v, loadU32<0>(r) != 0);
    requireFloatsWithin(v, floatLanes<4>(r), kEffectFieldPlace);
    const uint8_t strength = loadU8<24>(r);
    require(v, strength >= 35 && strength <= 100);
    return v;
}

// A shot or an effect field of any zone instance but 0, as transfers and single messages carry
// them: the baseline belongs to the pending instance, not yet the current one.
inline FieldVerdict testShotOfSomeInstance(ShotBytes r) {
    FieldVerdict v = testShot(r);
    require(v, loadU32<kZoneShotInstanceOffset>(r) != 0);
    return v;
}
inline FieldVerdict testEffectFieldOfSomeInstance(EffectFieldBytes r) {
    FieldVerdict v = testEffectField(r);
    require(v, loadU32<kZoneEffectFieldInstanceOffset>(r) != 0);
    return v;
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
    return kPickupKindRules[kind].amountLimit != 0;
}

bool pickupCarriesItem(uint8_t pickupKind) {
    return kindCarriesItem(pickupKind);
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

// A record is valid when it has its record's length and passes as a list of one.
bool isValidZonePilot(std::span<const uint8_t> record) {
    return record.size() == kZonePilotSize && areValidZonePilots(record);
}
bool isValidReplicatedShip(std::span<const uint8_t> record) {
    return record.size() == kReplicatedShipSize && areValidReplicatedShips(record);
}
bool isValidZoneShot(std::span<const uint8_t> record) {
    return record.size() == kZoneShotSize && areValidZoneShots(record);
}
bool isValidZoneWreck(std::span<const uint8_t> record) {
    return record.size() == kZoneWreckSize && areValidZoneWrecks(record);
}
bool isValidZonePickup(std::span<const uint8_t> record) {
    return record.size() == kZonePickupSize && areValidZonePickups(record);
}
bool isValidZoneEffectField(std::span<const uint8_t> record) {
    return record.size() == kZoneEffectFieldSize && areValidZoneEffectFields(record);
}

bool areValidZonePilots(std::span<const uint8_t> list) {
    const HullLimitTable& limits = hullLimits();
    return everyRecordPassesAll<kZonePilotSize>(list,
                                                [&](PilotBytes r) { return testPilot(r, limits); });
}
bool areValidReplicatedShips(std::span<const uint8_t> list) {
    return everyRecordPassesAll<kReplicatedShipSize>(list, testShip);
}
bool areValidZoneShots(std::span<const uint8_t> list) {
    return everyRecordPassesAll<kZoneShotSize>(list, testShotOfSomeInstance);
}
bool areValidZoneWrecks(std::span<const uint8_t> list) {
    return everyRecordPassesAll<kZoneWreckSize>(list, testWreck);
}
bool areValidZonePickups(std::span<const uint8_t> list) {
    return everyRecordPassesAll<kZonePickupSize>(list, testPickup) &&
           everyRecordPasses<kZonePickupSize>(list, pickupItemPasses);
}
bool areValidZoneEffectFields(std::span<const uint8_t> list) {
    return everyRecordPassesAll<kZoneEffectFieldSize>(list, testEffectFieldOfSomeInstance);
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
    const HullLimitTable& limits = hullLimits();
    out.head = head;
    if (!copyIfEveryRecordPassesAll(pilots, out.pilots,
                                    [&](PilotBytes r) { return testPilot(r, limits); }) ||
        !copyIfEveryRecordPassesAll(ships, out.ships, testShip) ||
        !copyIfEveryRecordPassesAll(shots, out.shots, [&](ShotBytes r) {
            FieldVerdict v = testShot(r);
            require(v, loadU32<kZoneShotInstanceOffset>(r) == instance);
            return v;
        }))
        return false;
    if (!copyIfEveryRecordPassesAll(wrecks, out.wrecks, testWreck) ||
        !copyIfEveryPickupPasses(pickups, out.pickups))
        return false;
    return copyIfEveryRecordPassesAll(fields, out.effectFields, [&](EffectFieldBytes r) {
        FieldVerdict v = testEffectField(r);
        require(v, loadU32<kZoneEffectFieldInstanceOffset>(r) == instance);
        return v;
    });
}

}  // namespace halcyra
