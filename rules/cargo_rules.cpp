/*
 * Counts what a ship's hold and the pilot's vault carry in capacity units, and changes cargo
 * within those counts. Stack units come from the item records, and cargoUnitsWithResources adds
 * the four resources on top, so every total rounds resources alike. System bays draw on the same
 * hull capacity, so freeCargoCapacity takes them off first. Ammunition and knowledge items fill
 * stacks already aboard before opening new ones. A stored stack count is capped at the stack limit
 * before it is used to walk the array.
 */
#include "rules/cargo_rules.h"

#include <algorithm>
#include <cmath>

#include "rules/item_stats.h"
#include "rules/ship_classes.h"

namespace halcyra {

// Each resource is rounded up on its own before summing, so 1 thousandth of each of two resources
// takes 2 units, not 1.
int64_t cargoUnitsWithResources(int64_t units, std::span<const uint32_t, 4> amounts) {
    for (uint32_t a : amounts)
        units += resourceUnits(a);
    return units;
}

// Clamping runs in 64 bits so that a negative amount is still negative when compared: -5 becomes
// 0, not a huge unsigned count.
std::array<uint32_t, 4> cappedResourceAmounts(std::span<const int32_t, 4> amounts, int hullClass) {
    const int64_t limit = resourceHoldLimit(hullClass);
    std::array<uint32_t, 4> out{};
    for (size_t i = 0; i < 4; ++i)
        out[i] = static_cast<uint32_t>(std::clamp<int64_t>(amounts[i], 0, limit));
    return out;
}

int64_t cargoItemUnitsUsed(std::span<const ItemRecord> liveCargo) {
    int64_t units = 0;
    for (const ItemRecord& item : liveCargo)
        if (item.present != 0) units += item.cargoUnits();
    return units;
}

int64_t cargoUnitsUsed(std::span<const ItemRecord> liveCargo,
                       std::span<const uint32_t, 4> cappedAmounts) {
    return cargoUnitsWithResources(cargoItemUnitsUsed(liveCargo), cappedAmounts);
}

bool canCargoAccept(int64_t freeCapacity, std::span<const uint32_t, 4> amounts, int64_t units) {
    return freeCapacity >= cargoUnitsWithResources(units, amounts);
}

uint32_t resourceRoomInCargo(int64_t itemUnits, std::span<const uint32_t, 4> amounts, int index,
                             uint32_t holdLimit, int64_t freeCapacity) {
    if (index < 0 || index >= 4) return 0;
    const int64_t resourceUnitsUsed = cargoUnitsWithResources(0, amounts);
    // An overfull hold has no room, even in a started unit. An exactly full one goes on, because
    // the started unit can still be topped up.
    if (freeCapacity < itemUnits + resourceUnitsUsed) return 0;
    const uint32_t amount = amounts[static_cast<size_t>(index)];
    // With 10 free units, 4 units of items and only 1500 of this resource held, the started unit
    // has 500 left and 10 - 2 - 4 leaves 4 whole units, so room is 4500. A hold limit of 5000 then
    // cuts the answer to 3500.
    const int64_t part = amount % 1000 != 0 ? 1000 - amount % 1000 : 0;
    const int64_t room = part + (freeCapacity - resourceUnitsUsed - itemUnits) * 1000;
    const int64_t limitRoom = amount < holdLimit ? int64_t{holdLimit} - amount : 0;
    return static_cast<uint32_t>(std::clamp<int64_t>(std::min(room, limitRoom), 0, UINT32_MAX));
}

int ShipRecord::systemBaysCapacityUse() const {
    int total = 0;
    for (const ItemRecord& bay : shipSystems)
        if (bay.present != 0)
            total += static_cast<int>(computeItemStats(bay, hullClass).capacityUnits);
    return total;
}

// What the system bays leave of the hull's capacity, before any cargo is counted; compare it with
// the cargo units. Bays that outgrow the hull give 0.
int ShipRecord::freeCargoCapacity() const {
    return std::max(0, hullCapacity(hullClass) - systemBaysCapacityUse());
}

int ShipRecord::cargoUnitsUsed() const {
    int64_t units = 0;
    const int used = std::min<int>(cargoCount, kCargoStackLimit);
    for (int i = 0; i < used; ++i)
        units += cargo[static_cast<size_t>(i)].cargoUnits();
    return static_cast<int>(cargoUnitsWithResources(units, resources));
}

// Resources weigh 0.005 per thousandth, so 1000 of one adds 5. The floor of 1 keeps an empty or
// weightless ship from giving 0.
float ShipRecord::totalMass() const {
    float mass = shipClassFrameMass(hullClass);
    for (const ItemRecord& item : shipSystems)
        mass += itemMass(item);
    for (const ItemRecord& item : fittedSlots)
        mass += itemMass(item);
    const int used = std::min<int>(cargoCount, kCargoStackLimit);
    for (int i = 0; i < used; ++i)
        mass += itemMass(cargo[static_cast<size_t>(i)]);
    for (uint32_t r : resources)
        mass += static_cast<float>(r) * 0.005f;
    return std::max(mass, 1.0f);
}

bool resourcesWithinHold(std::span<const uint32_t> amounts, int hullClass) {
    const uint32_t limit = resourceHoldLimit(hullClass);
    return std::all_of(amounts.begin(), amounts.end(), [&](uint32_t a) { return a <= limit; });
}

bool timersInRange(std::span<const float> timers) {
    return std::all_of(timers.begin(), timers.end(),
                       [](float t) { return std::isfinite(t) && t >= 0 && t <= 120; });
}

int occupiedHangarCount(const PilotStorage& storage) {
    int n = 0;
    for (const HangarEntry& e : storage.hangar)
        if (e.occupied != 0) ++n;
    return n;
}

// Maps capacities 200, 400, 600 and 800 to price indices 0 to 3. Any other value, 1000 included,
// gives 0.
uint32_t vaultExpansionPrice(const PilotStorage& storage) {
    const uint16_t c = storage.vaultCapacity;
    if (c < 200 || c > 999 || c % 200 != 0) return 0;
    return kVaultExpansionPrices[static_cast<size_t>(c / 200 - 1)];
}

int64_t vaultUnitsUsed(const PilotStorage& storage) {
    int64_t units = 0;
    const int used = std::min<int>(storage.vaultCount, kVaultStackLimit);
    for (int i = 0; i < used; ++i)
        units += storage.vault[static_cast<size_t>(i)].cargoUnits();
    return cargoUnitsWithResources(units, storage.vaultResources);
}

namespace {

int64_t usedUnits(const ShipRecord& ship) {
    int64_t units = 0;
    const int used = std::min<int>(ship.cargoCount, kCargoStackLimit);
    for (int i = 0; i < used; ++i)
        units += ship.cargo[static_cast<size_t>(i)].cargoUnits();
    return cargoUnitsWithResources(units, ship.resources);
}

ItemRecord emptyAmmoStack(int ammoKind) {
    ItemRecord stack;
    stack.kind = static_cast<uint8_t>(ammoKind);
    stack.quality = 35;
    stack.size = 1;
    stack.present = 1;
    return stack;
}

// The count is stored low byte first in 16 bits, so 1000 becomes 232 and 3. The remaining
// parameters are cleared.
void setRounds(ItemRecord& stack, uint32_t rounds) {
    stack.params = {};
    stack.params[0] = static_cast<uint8_t>(rounds);
    stack.params[1] = static_cast<uint8_t>(rounds >> 8);
}

}  // namespace

// Tops up stacks already aboard, then opens new ones, and returns the rounds stored. If a stack
// held 500, adding 400 rounds to one with 300 would put 200 there and 200 in a new stack.
uint32_t addAmmoToCargo(ShipRecord& ship, int ammoKind, uint32_t amount, int64_t unitLimit) {
    if (!isAmmoKind(ammoKind)) return 0;
    const uint32_t capacity = static_cast<uint32_t>(ammoStackCapacity(ammoKind));
    uint32_t stored = 0;
    const int used = std::min<int>(ship.cargoCount, kCargoStackLimit);
    for (int i = 0; i < used && amount > 0; ++i) {
        ItemRecord& stack = ship.cargo[static_cast<size_t>(i)];
        if (stack.kind != ammoKind) continue;
        const uint32_t c = stack.ammoCount();
        const uint32_t add = c >= capacity ? 0 : std::min(capacity - c, amount);
        setRounds(stack, c + add);
        amount -= add;
        stored += add;
    }
    // Topping up takes no new unit, so unitLimit matters only from here on. Each new stack is
    // counted as one unit.
    int64_t units = usedUnits(ship);
    while (amount > 0) {
        if (ship.cargoCount >= kCargoStackLimit || units >= unitLimit) break;
        ItemRecord stack = emptyAmmoStack(ammoKind);
        const uint32_t add = std::min(capacity, amount);
        setRounds(stack, add);
        ship.cargo[ship.cargoCount] = stack;
        ++ship.cargoCount;
        ++units;
        amount -= add;
        stored += add;
    }
    return stored;
}

// A false return can come after some copies were merged, so pass a copy of the cargo when a
// refusal must change nothing, as forgeOfferRefusal does. With a stack of 70 and 50 new copies, 30
// merge and 20 open a new stack.
bool addItemToCargoStacks(std::span<ItemRecord, kCargoStackLimit> stacks, uint8_t& count,
                          const ItemRecord& item) {
    if (!item.isValidKnowledgeItem()) return false;
    int copies = item.params[0];
    const int used = std::min<int>(count, kCargoStackLimit);
    for (int i = 0; i < used && copies > 0; ++i) {
        ItemRecord& stack = stacks[static_cast<size_t>(i)];
        if (stack.present == 0 || stack.kind != item.kind ||
            stack.knowledgeTarget() != item.knowledgeTarget())
            continue;
        const int room = std::max(0, kKnowledgeStackCopies - stack.params[0]);
        const int add = std::min(room, copies);
        stack.params[0] = static_cast<uint8_t>(stack.params[0] + add);
        copies -= add;
    }
    if (copies == 0) return true;
    if (count >= kCargoStackLimit) return false;
    ItemRecord stack = item;
    stack.params[0] = static_cast<uint8_t>(copies);
    stacks[count] = stack;
    ++count;
    return true;
}

// All edits are made on a copy that replaces the ship only at the end. The limits of 5000 and
// 50000 keep the target within the 16-bit fields that store it.
bool setAmmoStockTarget(ShipRecord& ship, int ammoType, uint32_t target, int64_t unitLimit) {
    if (ammoType < 0 || ammoType > 1) return false;
    if (target > (ammoType == 0 ? 5000u : 50000u)) return false;
    ShipRecord copy = ship;
    const int ammoKind = ammoType == 0 ? kind::BasicMissiles : kind::RailgunSlugs;
    const uint32_t perStack = static_cast<uint32_t>(ammoStackCapacity(ammoKind));
    // Rounds up: at 500 rounds per stack, a target of 501 would need 2 stacks, and a target of 0
    // needs none.
    const int needed = static_cast<int>((target + perStack - 1) / perStack);
    int have = 0;
    for (int i = 0; i < std::min<int>(copy.cargoCount, kCargoStackLimit); ++i)
        if (copy.cargo[static_cast<size_t>(i)].kind == ammoKind) ++have;

    const uint16_t current = ammoType == 0 ? copy.missileStockTarget : copy.slugStockTarget;
    if (target < current) {
        // Only empty stacks are given up, so lowering the target discards no rounds. Going from
        // the last stack down keeps the indices still to visit below the one removed.
        for (int i = std::min<int>(copy.cargoCount, kCargoStackLimit) - 1; i >= 0 && have > needed;
             --i) {
            const ItemRecord& stack = copy.cargo[static_cast<size_t>(i)];
            if (stack.present != 0 && stack.kind == ammoKind && stack.ammoCount() == 0) {
                copy.removeCargoStack(i);
                --have;
            }
        }
    }
    int64_t units = usedUnits(copy);
    // Missing stacks are added empty, holding space that addAmmoToCargo can fill. Running out of
    // space returns before the copy is written back.
    while (have < needed) {
        if (copy.cargoCount >= kCargoStackLimit || units >= unitLimit) return false;
        copy.cargo[copy.cargoCount] = emptyAmmoStack(ammoKind);
        ++copy.cargoCount;
        ++have;
        ++units;
    }
    if (ammoType == 0) {
        copy.missileStockTarget = static_cast<uint16_t>(target);
    } else {
        copy.slugStockTarget = static_cast<uint16_t>(target);
    }
    ship = copy;
    return true;
}

int64_t cargoAmmoRounds(const ShipRecord& ship, uint8_t ammoKind) {
    int64_t rounds = 0;
    for (int i = 0; i < std::min<int>(ship.cargoCount, kCargoStackLimit); ++i) {
        const ItemRecord& stack = ship.cargo[static_cast<size_t>(i)];
        if (stack.present != 0 && stack.kind == ammoKind) rounds += stack.ammoCount();
    }
    return rounds;
}

}  // namespace halcyra
