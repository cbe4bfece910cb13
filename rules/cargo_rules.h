#pragma once
// How much a ship carries and how cargo is counted: capacity units shared by the system
// bays and the hold, resource hold limits, ammunition and knowledge stacks, vault growth.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "rules/item_record.h"
#include "rules/ship_record.h"

namespace halcyra {

inline constexpr std::array<uint32_t, 4> kVaultExpansionPrices = {1000, 5000, 10000, 20000};
inline constexpr int kKnowledgeStackCopies = 100;

// Resource amounts aboard and in the vault are counted in thousandths of a unit.
inline constexpr uint32_t kResourceThousandthsPerUnit = 1000;
// The four refined resources' names, by resource index 0-3; empty for any other index.
inline constexpr std::array<std::string_view, 4> kResourceNames = {"Alloy", "Iridium", "Plutonium",
                                                                   "Depleted Uranium"};
inline std::string_view resourceName(int32_t resource) {
    return resource >= 0 && resource < static_cast<int32_t>(kResourceNames.size())
               ? kResourceNames[static_cast<size_t>(resource)]
               : std::string_view{};
}

// ⌈amount / 1000⌉: each started thousand of a resource takes one capacity unit.
inline int64_t resourceUnits(uint32_t amount) {
    return (static_cast<int64_t>(amount) + 999) / 1000;
}
int64_t cargoUnitsWithResources(int64_t units, std::span<const uint32_t, 4> amounts);

// Amounts clamped to 0 below and the class's hold limit above.
std::array<uint32_t, 4> cappedResourceAmounts(std::span<const int32_t, 4> amounts, int hullClass);

// The live-cargo counts (a list of entries and four amounts, as the client holds them).
int64_t cargoItemUnitsUsed(std::span<const ItemRecord> liveCargo);
int64_t cargoUnitsUsed(std::span<const ItemRecord> liveCargo,
                       std::span<const uint32_t, 4> cappedAmounts);
// True when `freeCapacity` holds `units` plus the resources' units.
bool canCargoAccept(int64_t freeCapacity, std::span<const uint32_t, 4> amounts, int64_t units);
// Thousandths of resource `index` that still fit, given the item units used, the four held
// amounts, the hold limit and the free capacity units: the rest of the resource's last started
// unit plus the whole free units, never past the hold limit. 0 for an index outside 0-3.
uint32_t resourceRoomInCargo(int64_t itemUnits, std::span<const uint32_t, 4> amounts, int index,
                             uint32_t holdLimit, int64_t freeCapacity);

bool resourcesWithinHold(std::span<const uint32_t> amounts, int hullClass);
bool timersInRange(std::span<const float> timers);
int occupiedHangarCount(const PilotStorage& storage);
uint32_t vaultExpansionPrice(const PilotStorage& storage);
// The vault's stacks (at most the first 1000) by their cargo units, plus its resources' units.
int64_t vaultUnitsUsed(const PilotStorage& storage);

// The rounds of one ammunition kind in a ship's cargo: the counts of its present stacks.
int64_t cargoAmmoRounds(const ShipRecord& ship, uint8_t ammoKind);

// Rounds of ammunition kind 41 or 47 added to a ship's cargo; what did not fit is left to
// the caller.
uint32_t addAmmoToCargo(ShipRecord& ship, int ammoKind, uint32_t amount, int64_t unitLimit);
// Places all copies of a knowledge item, merging into stacks of the same target first.
// A 51st stack is refused.
bool addItemToCargoStacks(std::span<ItemRecord, kCargoStackLimit> stacks, uint8_t& count,
                          const ItemRecord& item);
// ammoType 0 missiles, 1 slugs. On false the record is unchanged.
bool setAmmoStockTarget(ShipRecord& ship, int ammoType, uint32_t target, int64_t unitLimit);

}  // namespace halcyra
