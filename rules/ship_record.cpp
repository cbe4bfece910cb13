/*
 * Resets a ship to its class defaults, decides whether ship and pilot storage records are
 * acceptable, converts them to and from fixed-size bytes, and fingerprints cargo and sale
 * candidates. The readers copy fields without judging them, so a caller has to ask `isValid`
 * before relying on what was read. Checking a pilot storage descends into each occupied hangar
 * bay's ship, and checking a ship descends into its systems, fitted slots and cargo. Writers and
 * readers visit the fields in the same order; a layout change has to touch both sides, the size
 * assertions and the size constants together.
 */
#include "rules/ship_record.h"

#include <algorithm>
#include <cmath>

#include "rules/cargo_rules.h"
#include "rules/fitting_rules.h"
#include "rules/item_rolls.h"
#include "rules/item_stats.h"
#include "rules/ship_classes.h"
#include "rules/ship_performance.h"

namespace halcyra {

// Sums the encoded fields in the order `writeShipRecord` emits them, so a size constant that no
// longer matches stops the build. The fields outside the item arrays take 193 bytes, which leaves
// 1185 for the 79 item records (22 fitted, 50 cargo, 7 systems), or 15 bytes each.
static_assert(2 + 4 + 4 + 1 + 3 * 4 + 1 + 4 + 4 + 16 + 10 + 2 + 5 * 4 +
                  kFittedSlotCount * kItemRecordSize + 1 + kCargoStackLimit * kItemRecordSize +
                  kFittedSlotCount * 4 + 4 + 4 + kSystemBayCount * kItemRecordSize + 3 + 4 + 4 + 2 +
                  2 + 1 ==
              kShipRecordSize);
// Id, name, ship, then the occupied and flag bytes: 4 + 24 + 1378 + 1 + 1 = 1408.
static_assert(4 + kShipNameBytes + kShipRecordSize + 1 + 1 == kHangarEntrySize);
static_assert(2 + 4 + 4 + kShipNameBytes + 1 + 1 + 2 + 16 + 2 + kVaultStackLimit * kItemRecordSize +
                  6 + 4 + kHangarEntryCount * kHangarEntrySize ==
              kPilotStorageSize);

// Class 1 matches the default of `hullClass`. The maxima are still zero here, below the 10 that
// `isValid` demands, so a freshly built record does not pass yet.
ShipRecord::ShipRecord() : shipSystems(makeStockShipSystems(1)) {}

namespace {

// Class 19's special bay, which only a DEADBAND ACCELERATOR fills.
constexpr int kBattleshipClass = 19;
// Index into `fittedSlots`, not into `shipSystems`.
constexpr size_t kAcceleratorBay = 16;
constexpr uint8_t kLevelPowerPriority = 50;
constexpr float kLevelPowerSplit = 0.5f;

}  // namespace

// `hullClass` must be set before the call, since both the special bay and the stock systems are
// chosen from it. Other fitted items, cargo and resources are left alone.
void ShipRecord::applyClassDefaults(bool keepValues) {
    ItemRecord& bay = fittedSlots[kAcceleratorBay];
    if (hullClass == kBattleshipClass && bay.present == 0) {
        // Starts from a blank item so that stale bytes in an empty slot do not survive into the
        // new one.
        bay = ItemRecord{};
        bay.kind = kind::DeadbandAccelerator;
        bay.quality = 100;
        bay.size = 1;
        bay.present = 1;
    }
    shipSystems = makeStockShipSystems(hullClass);
    speedFactor = 1.0f;
    reserved.fill(0);
    shieldPriority = kLevelPowerPriority;
    capacitorPriority = kLevelPowerPriority;
    shieldSplit = kLevelPowerSplit;
    capacitorSplit = kLevelPowerSplit;
    powerMode = 0;
    // Runs with a zero time step once the systems, priorities and splits are in place, and before
    // the maxima are copied below; moving it later would fill the ship to the old maxima.
    advancePowerPriority(*this, 0.0f);
    if (!keepValues) return;
    shields = maxShields;
    hull = maxHull;
    capacitor = maxCapacitor;
}

// Counts system bays and fitted slots but not cargo. The `present` test matters because an empty
// slot may still carry a load value.
uint32_t ShipRecord::totalReactorLoad() const {
    uint32_t total = 0;
    for (const ItemRecord& item : shipSystems)
        if (item.present != 0) total += item.reactorLoad;
    for (const ItemRecord& item : fittedSlots)
        if (item.present != 0) total += item.reactorLoad;
    return total;
}

int ShipRecord::countWeaponItems() const {
    int count = 0;
    for (const ItemRecord& item : fittedSlots)
        if (item.present != 0 && takesHardpoint(item.kind)) ++count;
    return count;
}

// Closes the gap by moving later stacks down one place, which keeps the used stacks a contiguous
// run from 0. With three stacks, removing index 0 moves 1 and 2 to 0 and 1, sets the count to 2
// and blanks stack 2. An index outside the used range changes nothing.
void ShipRecord::removeCargoStack(int index) {
    // A count from outside may exceed the array; never shift past it.
    const int used = std::min<int>(cargoCount, kCargoStackLimit);
    if (index < 0 || index >= used) return;
    for (int i = index; i + 1 < used; ++i)
        cargo[static_cast<size_t>(i)] = cargo[static_cast<size_t>(i + 1)];
    cargoCount = static_cast<uint8_t>(used - 1);
    // The vacated last stack must be blanked, because `isValid` rejects a present stack at or
    // beyond `cargoCount`.
    cargo[static_cast<size_t>(used - 1)] = ItemRecord{};
}

bool ShipRecord::isFitValid() const {
    const int32_t capacity = hullCapacity(hullClass);
    int32_t used = 0;
    for (int i = 0; i < 6; ++i) {
        const ItemRecord& bay = shipSystems[static_cast<size_t>(i)];
        // Each bay accepts one kind only, 32 plus its index: bay 0 takes kind 32, bay 2 takes 34,
        // bay 5 takes 37. An empty bay among these six fails the fit.
        if (bay.present == 0 || bay.kind != 32 + i || !bay.isConsistentSystem()) return false;
        const int32_t units = static_cast<int32_t>(computeItemStats(bay, hullClass).capacityUnits);
        // Testing each system alone before adding keeps the running sum to at most six times the
        // hull capacity.
        if (units > capacity) return false;
        used += units;
    }
    if (shipSystems[6].present != 0) return false;
    if (used > capacity) return false;
    // Bay 2 supplies the reactor output; the loop above has already proved it present and of the
    // right kind. Both sides are widened to 64 bits, so the unsigned load and signed output
    // compare correctly. A load equal to the output is accepted.
    const int64_t output = static_cast<int64_t>(computeItemStats(shipSystems[2], 0).main);
    return static_cast<int64_t>(totalReactorLoad()) <= output;
}

namespace {

// Both ends are inclusive. A NaN fails both comparisons, so it counts as outside.
bool within(float v, float lo, float hi) {
    return v >= lo && v <= hi;
}

// The two power splits are not in this list, because `isValid` tests them separately.
bool floatsFinite(const ShipRecord& s) {
    const float values[] = {s.shields,    s.hull,           s.capacitor,     s.weaponModeTime,
                            s.maxShields, s.maxCapacitor,   s.maxHull,       s.speedFactor,
                            s.speedBonus, s.overchargeTime, s.phaseCloakTime};
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

// Goes from cheap scalar checks to the item arrays, and the order carries weight: the hull class
// is confirmed before it selects a class row, and the maxima are bounded before the current values
// are compared with them.
bool ShipRecord::isValid() const {
    if (ammoProduction > 3 || missileStockTarget > 5000 || slugStockTarget > 50000) return false;
    if (formatVersion != kShipRecordFormatVersion || locationIndex > 9999) return false;
    // Digits of 0 to 2 keep `designIndex()` within 0 to 80, since 27*2 + 9*2 + 3*2 + 2 = 80.
    for (uint8_t d : designDigits)
        if (d > 2) return false;
    if (!isRealHullClass(hullClass) || weaponMode > 2 || kills < 0) return false;
    if (cargoCount > kCargoStackLimit || seekerShotCount > 1000) return false;
    if (shieldPriority > 100 || capacitorPriority > 100 || powerMode > 2) return false;

    if (!std::isfinite(shieldSplit) || !within(shieldSplit, 0, 1)) return false;
    if (!std::isfinite(capacitorSplit) || !within(capacitorSplit, 0, 1)) return false;
    if (!floatsFinite(*this)) return false;

    if (!within(maxShields, 10, 10000000) || !within(maxCapacitor, 10, 10000000) ||
        !within(maxHull, 10, 10000000))
        return false;
    if (!within(shields, 0, maxShields) || !within(capacitor, 0, maxCapacitor)) return false;
    // Unlike shields and capacitor, hull may not be zero.
    if (!(hull > 0 && hull <= maxHull)) return false;
    if (!within(weaponModeTime, 0, 60)) return false;
    if (!(speedFactor > 0 && speedFactor <= 1)) return false;
    if (!within(speedBonus, 0, 10000) || !within(overchargeTime, 0, 120) ||
        !within(phaseCloakTime, 0, 120))
        return false;

    for (uint8_t b : reserved)
        if (b != 0) return false;

    const ShipClass& row = shipClass(hullClass);
    for (int n = 0; n < kFittedSlotCount; ++n) {
        const ItemRecord& slot = fittedSlots[static_cast<size_t>(n)];
        if (!slot.isValid(false)) return false;
        // An occupied slot must exist on this hull class and accept the item's kind. The index
        // test comes first, so the kind rule is only asked about slots the class has.
        if (slot.present != 0 &&
            (n >= row.slotCount || !slotAcceptsItemKind(hullClass, n, slot.kind)))
            return false;
    }
    if (!isFitValid()) return false;
    if (countWeaponItems() > row.hardpointCount) return false;

    int units = 0;
    for (int i = 0; i < kCargoStackLimit; ++i) {
        const ItemRecord& stack = cargo[static_cast<size_t>(i)];
        const bool used = i < cargoCount;
        if (!stack.isValid(used)) return false;
        // Presence has to agree with the count: with `cargoCount` 2, stacks 0 and 1 must be
        // present and 2 to 49 absent. Gaps are therefore refused.
        if ((stack.present != 0) != used) return false;
        if (used) units += stack.cargoUnits();
    }
    // Stack units and the resources share the same free capacity, so they are judged together,
    // after the fit has been accepted.
    if (cargoUnitsWithResources(units, resources) > freeCargoCapacity()) return false;
    if (!resourcesWithinHold(resources, hullClass)) return false;
    return timersInRange(slotCooldowns);
}

bool isValidShipName(const std::array<char, kShipNameBytes>& name) {
    int length = 0;
    while (length < kShipNameBytes && name[static_cast<size_t>(length)] != '\0') {
        // Going through `unsigned char` makes bytes of 128 and up compare as large values even
        // where `char` is signed, so they are refused.
        const unsigned char c = static_cast<unsigned char>(name[static_cast<size_t>(length)]);
        if (c < 32 || c > 126) return false;
        ++length;
    }
    // A field with no terminator runs to length 24 and fails here. Bytes after the first NUL are
    // not examined.
    return length >= 1 && length <= kShipNameBytes - 1;
}

bool PilotStorage::isValid() const {
    if (formatVersion != kPilotStorageFormatVersion) return false;
    // Leaves exactly 200, 400, 600, 800 and 1000.
    if (vaultCapacity < 200 || vaultCapacity > 1000 || vaultCapacity % 200 != 0) return false;
    if (nextShipId == 0 || activeShipFlag > 1) return false;
    if (hangarBays < 1 || hangarBays > kHangarEntryCount) return false;
    if (vaultCount > kVaultStackLimit) return false;
    for (uint32_t r : vaultResources)
        if (r > 100000000u) return false;
    for (uint16_t w : starterBlueprints)
        if (w > 1000) return false;
    for (uint16_t w : classUnlocks)
        if (w > 1000) return false;
    // Id 0 means there is no active ship, and then the name must be empty; otherwise the name must
    // be a proper one.
    if (activeShipId == 0 ? activeShipName[0] != '\0' : !isValidShipName(activeShipName))
        return false;

    for (int i = 0; i < kVaultStackLimit; ++i) {
        const ItemRecord& stack = vault[static_cast<size_t>(i)];
        const bool used = i < vaultCount;
        // Applies to the vault only: a present ammunition stack holding zero rounds is refused
        // here, before the general item check.
        if (stack.present != 0 && isAmmoKind(stack.kind) && stack.ammoCount() == 0) return false;
        if (!stack.isValid(used)) return false;
        if ((stack.present != 0) != used) return false;
    }

    int occupiedBays = 0;
    uint32_t largestId = activeShipId;
    for (int i = 0; i < kHangarEntryCount; ++i) {
        const HangarEntry& bay = hangar[static_cast<size_t>(i)];
        if (bay.occupied > 1 || bay.shipFlag > 1) return false;
        if (bay.occupied == 0) {
            // An empty bay must have neither an id nor a name; the ship record inside it is not
            // looked at.
            if (bay.shipId != 0 || bay.name[0] != '\0') return false;
            continue;
        }
        if (bay.shipId == 0 || !isValidShipName(bay.name) || !bay.ship.isValid()) return false;
        if (bay.shipId == activeShipId) return false;
        // Comparing with earlier bays is enough, since each pair is met once, when the later bay
        // is reached.
        for (int j = 0; j < i; ++j) {
            const HangarEntry& other = hangar[static_cast<size_t>(j)];
            if (other.occupied != 0 && other.shipId == bay.shipId) return false;
        }
        ++occupiedBays;
        if (bay.shipId > largestId) largestId = bay.shipId;
    }
    // The active ship takes up a bay too: with `hangarBays` at 3, an active ship leaves room for
    // two stored ones.
    if (occupiedBays + (activeShipId != 0 ? 1 : 0) > hangarBays) return false;
    // The next id must lie above those in use, so that handing it out cannot repeat one. Ships 4
    // and 7 need a next id of at least 8.
    return largestId < nextShipId;
}

// Writes every cargo stack whatever `cargoCount` says, so the encoded size does not depend on the
// contents.
void writeShipRecord(ByteWriter& out, const ShipRecord& s) {
    out.u16(s.formatVersion);
    out.u32(s.locationIndex);
    out.bytes(s.designDigits);
    out.u8(s.hullClass);
    out.f32(s.shields);
    out.f32(s.hull);
    out.f32(s.capacitor);
    out.u8(s.weaponMode);
    out.f32(s.weaponModeTime);
    out.i32(s.kills);
    for (uint32_t r : s.resources)
        out.u32(r);
    out.bytes(s.reserved);
    out.u16(s.seekerShotCount);
    out.f32(s.maxShields);
    out.f32(s.maxCapacitor);
    out.f32(s.maxHull);
    out.f32(s.speedFactor);
    out.f32(s.speedBonus);
    for (const ItemRecord& item : s.fittedSlots)
        writeItemRecord(out, item);
    out.u8(s.cargoCount);
    for (const ItemRecord& item : s.cargo)
        writeItemRecord(out, item);
    for (float t : s.slotCooldowns)
        out.f32(t);
    out.f32(s.overchargeTime);
    out.f32(s.phaseCloakTime);
    for (const ItemRecord& item : s.shipSystems)
        writeItemRecord(out, item);
    out.u8(s.shieldPriority);
    out.u8(s.capacitorPriority);
    out.u8(s.powerMode);
    out.f32(s.shieldSplit);
    out.f32(s.capacitorSplit);
    out.u16(s.missileStockTarget);
    out.u16(s.slugStockTarget);
    out.u8(s.ammoProduction);
}

// Must mirror `writeShipRecord` field for field. Running out of bytes is not reported here; the
// caller has to ask the reader's `ok()`, as `decodeShipRecord` does.
ShipRecord readShipRecord(ByteReader& in) {
    ShipRecord s;
    s.formatVersion = in.u16();
    s.locationIndex = in.u32();
    in.bytes(s.designDigits);
    s.hullClass = in.u8();
    s.shields = in.f32();
    s.hull = in.f32();
    s.capacitor = in.f32();
    s.weaponMode = in.u8();
    s.weaponModeTime = in.f32();
    s.kills = in.i32();
    for (uint32_t& r : s.resources)
        r = in.u32();
    in.bytes(s.reserved);
    s.seekerShotCount = in.u16();
    s.maxShields = in.f32();
    s.maxCapacitor = in.f32();
    s.maxHull = in.f32();
    s.speedFactor = in.f32();
    s.speedBonus = in.f32();
    for (ItemRecord& item : s.fittedSlots)
        item = readItemRecord(in);
    s.cargoCount = in.u8();
    for (ItemRecord& item : s.cargo)
        item = readItemRecord(in);
    for (float& t : s.slotCooldowns)
        t = in.f32();
    s.overchargeTime = in.f32();
    s.phaseCloakTime = in.f32();
    for (ItemRecord& item : s.shipSystems)
        item = readItemRecord(in);
    s.shieldPriority = in.u8();
    s.capacitorPriority = in.u8();
    s.powerMode = in.u8();
    s.shieldSplit = in.f32();
    s.capacitorSplit = in.f32();
    s.missileStockTarget = in.u16();
    s.slugStockTarget = in.u16();
    s.ammoProduction = in.u8();
    return s;
}

namespace {
// A view of the name's own storage, not a copy, so it must not outlive the array. The full 24
// bytes are covered, including those after the terminator.
std::span<const uint8_t> nameBytes(const std::array<char, kShipNameBytes>& name) {
    return {reinterpret_cast<const uint8_t*>(name.data()), name.size()};
}
std::span<uint8_t> nameBytes(std::array<char, kShipNameBytes>& name) {
    return {reinterpret_cast<uint8_t*>(name.data()), name.size()};
}
}  // namespace

void writeHangarEntry(ByteWriter& out, const HangarEntry& e) {
    out.u32(e.shipId);
    out.bytes(nameBytes(e.name));
    writeShipRecord(out, e.ship);
    out.u8(e.occupied);
    out.u8(e.shipFlag);
}

HangarEntry readHangarEntry(ByteReader& in) {
    HangarEntry e;
    e.shipId = in.u32();
    in.bytes(nameBytes(e.name));
    e.ship = readShipRecord(in);
    e.occupied = in.u8();
    e.shipFlag = in.u8();
    return e;
}

void writePilotStorage(ByteWriter& out, const PilotStorage& p) {
    out.u16(p.formatVersion);
    out.u32(p.nextShipId);
    out.u32(p.activeShipId);
    out.bytes(nameBytes(p.activeShipName));
    out.u8(p.activeShipFlag);
    out.u8(p.hangarBays);
    out.u16(p.vaultCapacity);
    for (uint32_t r : p.vaultResources)
        out.u32(r);
    out.u16(p.vaultCount);
    for (const ItemRecord& item : p.vault)
        writeItemRecord(out, item);
    for (uint16_t w : p.starterBlueprints)
        out.u16(w);
    for (uint16_t w : p.classUnlocks)
        out.u16(w);
    for (const HangarEntry& e : p.hangar)
        writeHangarEntry(out, e);
}

// Fills `p` directly and checks only at the end, so after a false result its contents may be
// partly overwritten and should be discarded.
bool readPilotStorage(ByteReader& in, PilotStorage& p) {
    p.formatVersion = in.u16();
    p.nextShipId = in.u32();
    p.activeShipId = in.u32();
    in.bytes(nameBytes(p.activeShipName));
    p.activeShipFlag = in.u8();
    p.hangarBays = in.u8();
    p.vaultCapacity = in.u16();
    for (uint32_t& r : p.vaultResources)
        r = in.u32();
    p.vaultCount = in.u16();
    for (ItemRecord& item : p.vault)
        item = readItemRecord(in);
    for (uint16_t& w : p.starterBlueprints)
        w = in.u16();
    for (uint16_t& w : p.classUnlocks)
        w = in.u16();
    for (HangarEntry& e : p.hangar)
        e = readHangarEntry(in);
    return in.ok();
}

std::array<uint8_t, kShipRecordSize> encodeShipRecord(const ShipRecord& ship) {
    std::array<uint8_t, kShipRecordSize> bytes{};
    ByteWriter out(bytes);
    writeShipRecord(out, ship);
    return bytes;
}

bool decodeShipRecord(std::span<const uint8_t> bytes, ShipRecord& out) {
    if (bytes.size() < kShipRecordSize) return false;
    // Bytes beyond the record size are ignored. Decoding into a local first keeps `out` untouched
    // on failure; success means enough bytes, not a valid ship.
    ByteReader in(bytes.first(kShipRecordSize));
    ShipRecord ship = readShipRecord(in);
    if (!in.ok()) return false;
    out = ship;
    return true;
}

// The index and the first vault resource enter both forms of the hash, so a change in either
// alters the input. With an item, the active ship's id and the item's bytes follow, and `index` is
// mixed in without a range check.
uint64_t saleCandidateHash(const PilotStorage& storage, int32_t index, const ItemRecord* item) {
    uint64_t h = kFnvOffsetBasis;
    h = fnv1aAppendU32(h, static_cast<uint32_t>(index));
    h = fnv1aAppendU32(h, storage.vaultResources[0]);
    if (item != nullptr) {
        h = fnv1aAppendU32(h, storage.activeShipId);
        h = fnv1aAppend(h, encodeItemRecord(*item));
    } else {
        if (index < 0 || index >= kHangarEntryCount) return 0;
        const HangarEntry& bay = storage.hangar[static_cast<size_t>(index)];
        if (bay.occupied == 0) return 0;
        // The whole encoded bay is hashed, so the name, flags and every field of the stored ship
        // count.
        std::array<uint8_t, kHangarEntrySize> bytes{};
        ByteWriter out(bytes);
        writeHangarEntry(out, bay);
        h = fnv1aAppend(h, bytes);
    }
    // Zero is reserved for "no such bay", so a real hash that comes out as 0 becomes 1.
    return h == 0 ? 1 : h;
}

// Starts from a different basis than `saleCandidateHash`; the basis and the order of the parts
// both shape the value, so neither can change on one side alone.
uint64_t ShipRecord::cargoHash() const {
    uint64_t h = kProgramFnvOffsetBasis;
    const uint8_t count = cargoCount;
    h = fnv1aAppend(h, std::span<const uint8_t>(&count, 1));
    // The raw count byte is hashed as it stands, but at most 50 stacks are read, which keeps an
    // oversized count from running past the array.
    const int used = count < kCargoStackLimit ? count : kCargoStackLimit;
    for (int i = 0; i < used; ++i)
        h = fnv1aAppend(h, encodeItemRecord(cargo[static_cast<size_t>(i)]));
    for (uint32_t r : resources)
        h = fnv1aAppendU32(h, r);
    return h == 0 ? 1 : h;
}

}  // namespace halcyra
