/*
 * Checks that an item record is consistent, reads derived values out of it and moves it to and
 * from its 15 bytes. isValid is the entry to the checks and picks the test by kind; system items
 * are checked hardest, by working out their stats again and comparing them with the stored fields.
 * Which parameter bytes of a system item count depends on kind, variant and flags, so
 * isParamActive serves both the range check and the average quality. Decoding copies bytes into
 * fields without checking them, so validity is a separate call.
 */
#include "rules/item_record.h"

#include <algorithm>

#include "rules/item_rolls.h"
#include "rules/item_stats.h"

namespace halcyra {

namespace {

bool paramsZeroFrom(const ItemRecord& item, int first) {
    for (int i = first; i < 8; ++i) {
        if (item.params[static_cast<size_t>(i)] != 0) return false;
    }
    return true;
}

bool paramsInRange(const ItemRecord& item, int count) {
    for (int i = 0; i < count; ++i) {
        const uint8_t p = item.params[static_cast<size_t>(i)];
        if (p < 1 || p > 100) return false;
    }
    return paramsZeroFrom(item, count);
}

// Three pairs of code and value with no code repeated: 3, 50, 5, 80, 1, 10, 0, 0 passes, and a
// second 3 in place of the 5 fails.
bool validUpgradePairs(const ItemRecord& item) {
    int codes[3];
    for (int pair = 0; pair < 3; ++pair) {
        const int code = item.params[static_cast<size_t>(pair * 2)];
        const int value = item.params[static_cast<size_t>(pair * 2 + 1)];
        if (code < 1 || code > 7 || value < 1 || value > 100) return false;
        codes[pair] = code;
    }
    if (codes[0] == codes[1] || codes[0] == codes[2] || codes[1] == codes[2]) return false;
    return item.params[6] == 0 && item.params[7] == 0;
}

bool validModule(const ItemRecord& item) {
    if (item.quality < 35 || item.quality > 100) return false;
    if (item.size < 1 || item.size > 3) return false;
    if (item.reactorLoad < 4 || item.reactorLoad > 160) return false;
    if (item.flags > 1) return false;
    if (item.flags == 1 && !takesHardpoint(item.kind)) return false;
    switch (item.kind) {
        case kind::TargetingOracle:
        case kind::MissileFabricator:
            return paramsZeroFrom(item, 0) || paramsInRange(item, 2);
        case kind::SlugReplicator:
        case kind::EmergencyOverdrive:
            return paramsInRange(item, 2);
        case kind::TargetingJammer:
            return paramsInRange(item, 3);
        case kind::SystemsUpgradeModule:
            return validUpgradePairs(item);
        default:
            if (isWeaponKind(item.kind)) return paramsInRange(item, 8);
            return paramsZeroFrom(item, 0);
    }
}

}  // namespace

bool ItemRecord::isValid(bool requirePresent) const {
    if (present > 1) return false;
    if (present == 0) return !requirePresent && kind == kind::Empty && quality == 0 && size == 0;
    // Codes 38 and 39 go along with the systems: 39 has its own branch there and 38 is turned
    // down.
    if (kind >= 32 && kind <= 39) return isConsistentSystem();
    if (kind == kind::DeadbandAccelerator) return isValidDeadbandAccelerator();
    if (isKnowledgeKind(kind)) return isValidKnowledgeItem();
    if (isAmmoKind(kind)) {
        // Bytes 0 and 1 are the round count, so zeros are required from byte 2 on; a stack of 0
        // rounds is valid.
        return size == 1 && quality == 35 && reactorLoad == 0 && flags == 0 &&
               ammoCount() <= ammoStackCapacity(kind) && paramsZeroFrom(*this, 2);
    }
    if (kind >= kItemKindCount) return false;
    return validModule(*this);
}

bool ItemRecord::isConsistentSystem() const {
    if (kind == kind::NaniteRepair) {
        if (flags != 0) return false;
        if (params[0] < 1 || params[0] > 21) return false;
        if (params[1] < 1 || params[1] > 3) return false;
        if (!paramsZeroFrom(*this, 2)) return false;
        // The two parameters settle the other fields, so the stored ones must match a freshly made
        // stock item.
        const ItemRecord stock = makeStockSystemItem(kind::NaniteRepair, params[0], params[1]);
        return quality == stock.quality && size == stock.size && reactorLoad == stock.reactorLoad;
    }
    if (!isShipSystemKind(kind)) return false;
    if ((flags & 0x80) == 0) return false;
    // The variant bits are split up in flags: 0xA2 has bit 1 worth 1 and bit 5 worth 2, giving
    // variant 3.
    const int v = variant();
    if (v >= systemVariantCount(kind)) return false;
    const bool ext = extendedBit();
    // Bits 0, 5 and 6 must be clear, which leaves bit 1 alone to tell the two plating variants
    // apart.
    if (kind == kind::HullPlating && (flags & 0x61) != 0) return false;
    if (kind == kind::PropulsionSystem && !ext && v > 1) return false;
    if (kind >= kind::Reactor && !ext) {
        if (v > 1) return false;
        if (kind == kind::SensorArray && tier() > 1) return false;
    }
    for (int i = 0; i < 8; ++i) {
        const uint8_t p = params[static_cast<size_t>(i)];
        if (isParamActive(i) ? (p < 1 || p > 100) : p != 0) return false;
    }
    const ItemStats stats = computeItemStats(*this, 0);
    // Written as a negated test so that NaN fails too, before the cast below. That cast drops the
    // fraction, so 12.9 units must be stored as 12.
    if (!(stats.capacityUnits <= 255.0f)) return false;
    if (size != static_cast<int>(stats.capacityUnits)) return false;
    if (reactorLoad != static_cast<int>(stats.reactorLoad)) return false;
    return quality == averageQuality();
}

bool ItemRecord::isValidKnowledgeItem() const {
    if (!isKnowledgeKind(kind)) return false;
    if (present != 1 || quality != 35 || size != 1 || reactorLoad != 0 || flags != 0) return false;
    if (params[0] < 1 || params[0] > 100) return false;
    if (params[5] != 0 || params[6] != 0 || params[7] != 0) return false;
    // The target fills parameter bytes 1 to 4, low byte first: 11840 is stored as 64, 46, 0, 0.
    const uint32_t target = knowledgeTarget();
    if (kind == kind::ShipBlueprint) return target <= 17;
    return target >= 10000 && target <= 99999;
}

bool ItemRecord::isValidDeadbandAccelerator() const {
    return kind == kind::DeadbandAccelerator && present != 0 && quality == 100 && size == 1 &&
           reactorLoad == 0 && flags == 0 && paramsZeroFrom(*this, 0);
}

bool ItemRecord::sameAs(const ItemRecord& o) const {
    return present == o.present && kind == o.kind && quality == o.quality && size == o.size &&
           reactorLoad == o.reactorLoad && flags == o.flags && params == o.params;
}

bool ItemRecord::isParamActive(int i) const {
    // The exceptions to the shared table hang on the extended bit: without it a SENSOR ARRAY loses
    // parameters 1 and 2, and a PROPULSION SYSTEM gains parameter 2.
    if (kind == kind::SensorArray && !extendedBit() && (i == 1 || i == 2)) return false;
    if (isSystemParamActive(kind, variant(), i)) return true;
    return kind == kind::PropulsionSystem && !extendedBit() && i == 2;
}

bool ItemRecord::usesExtendedStats() const {
    return kind >= kind::Reactor && kind <= kind::SensorArray && extendedBit();
}

uint16_t ItemRecord::ammoCount() const {
    return isAmmoKind(kind) ? paramU16(0) : 0;
}

bool ItemRecord::isEmptyAmmoStack() const {
    return present != 0 && isAmmoKind(kind) && ammoCount() == 0;
}

float ItemRecord::paramQuality(int i) const {
    if (i < 0 || i >= 8) return 0.0f;
    const uint8_t p = params[static_cast<size_t>(i)];
    // A byte of 0 means no roll, and the item's quality stands in. Both scales run from 0 to 1: a
    // roll of 1 or a quality of 35 gives 0, and 100 gives 1 on either. The clamp catches values
    // outside those ranges.
    const float v = p != 0 ? (static_cast<float>(p) - 1.0f) / 99.0f
                           : (static_cast<float>(quality) - 35.0f) / 65.0f;
    return std::clamp(v, 0.0f, 1.0f);
}

uint8_t ItemRecord::averageQuality() const {
    int sum = 0;
    int count = 0;
    for (int i = 0; i < 8; ++i) {
        if (isParamActive(i)) {
            sum += params[static_cast<size_t>(i)];
            ++count;
        }
    }
    // Integer division rounds down: rolls of 50, 61, 70, 80 and 91 sum to 352 and average 70.
    return count == 0 ? 0 : static_cast<uint8_t>(sum / count);
}

int ItemRecord::cargoUnits() const {
    if (kind == kind::PropulsionSystem) return 3;
    if (kind >= kind::Reactor && kind <= kind::ShieldGenerator) return 2;
    return 1;
}

float itemMass(const ItemRecord& item) {
    if (item.present == 0 || item.kind == kind::DeadbandAccelerator) return 0.0f;
    const int k = item.kind;
    if (isKnowledgeKind(k)) return static_cast<float>(item.params[0]) * 0.01f;
    if (k == kind::RailgunSlugs) return static_cast<float>(item.ammoCount()) * 0.001f;
    if (k == kind::BasicMissiles) return static_cast<float>(item.ammoCount()) * 0.05f;
    if (isPulseWeaponKind(k)) return 8.0f;
    if (isRailgunKind(k)) return 12.0f;
    if (k == kind::EmpI) return 3.0f;
    if (k == kind::MiningLasers) return 10.0f;
    if (k >= 32 && k <= 39) return computeItemStats(item, 0).mass;
    // Load 20 and size 2 weigh 7 + 10 = 17 tonnes. The floor of 3 has no effect on a module that
    // passes validModule, where the least is 1.4 + 5 = 6.4.
    return std::max(
        3.0f, static_cast<float>(item.reactorLoad) * 0.35f + static_cast<float>(item.size) * 5.0f);
}

// The order is the stored format: four single bytes, a 16-bit load, eight parameters and the flags
// make 15. readItemRecord must keep to the same order.
void writeItemRecord(ByteWriter& out, const ItemRecord& item) {
    out.u8(item.kind);
    out.u8(item.quality);
    out.u8(item.size);
    out.u8(item.present);
    out.u16(item.reactorLoad);
    out.bytes(item.params);
    out.u8(item.flags);
}

ItemRecord readItemRecord(ByteReader& in) {
    ItemRecord item;
    item.kind = in.u8();
    item.quality = in.u8();
    item.size = in.u8();
    item.present = in.u8();
    item.reactorLoad = in.u16();
    in.bytes(item.params);
    item.flags = in.u8();
    return item;
}

std::array<uint8_t, kItemRecordSize> encodeItemRecord(const ItemRecord& item) {
    std::array<uint8_t, kItemRecordSize> bytes{};
    ByteWriter out(bytes);
    writeItemRecord(out, item);
    return bytes;
}

ItemRecord decodeItemRecord(std::span<const uint8_t, kItemRecordSize> bytes) {
    ByteReader in(bytes);
    return readItemRecord(in);
}

}  // namespace halcyra
