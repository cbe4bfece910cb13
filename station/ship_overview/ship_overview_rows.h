#pragma once
// The rows of the ship overview's categories: which ship systems and fitted modules each of the
// eight category cards lists, and which of them the pilot has selected. Rebuilt from the live
// ship on every call; nothing here allocates.

#include <array>
#include <cstdint>
#include <string_view>

#include "rules/ship_record.h"

namespace halcyra {

struct GameClient;

// The overview's categories, in card order.
enum ShipOverviewCategory : int32_t {
    kOverviewHull = 0,
    kOverviewEnergy = 1,
    kOverviewPropulsion = 2,
    kOverviewSystemModules = 3,
    kOverviewSensors = 4,
    kOverviewWeapons = 5,
    kOverviewShields = 6,
    kOverviewCargo = 7,
};
inline constexpr int32_t kOverviewCategoryCount = 8;
// The categories' names as their cards and panels title them.
inline constexpr std::array<std::string_view, kOverviewCategoryCount> kOverviewCategoryNames = {
    "HULL", "ENERGY", "PROPULSION", "SYSTEM MODULES", "SENSORS", "WEAPONS", "SHIELDS", "CARGO"};

// A row naming a ship system is this base plus its system bay; a module row is its fitted slot.
inline constexpr int32_t kOverviewSystemRowBase = 1000;

// The rows of one category: at most two leading system rows (or one per hardpoint, at most five)
// and one per fitted slot.
struct ShipOverviewRows {
    std::array<int32_t, kFittedSlotCount + 8> ids{};
    int32_t count = 0;
};

// The rows of `category` for the active ship; none for a category outside 0-7.
ShipOverviewRows shipOverviewRowIds(const GameClient* client, int32_t category);
// The same for a ship record already built.
ShipOverviewRows shipOverviewRowIds(const ShipRecord& ship, int32_t category);

// The selected row of the chosen category, the selection clamped to the last row; -1 when the
// category has no rows (or none is chosen).
int32_t selectedOverviewRowId(const GameClient* client);

// Present items in the active ship's optional bays (the fitted slots past its hardpoints).
int32_t occupiedSystemBays(const GameClient* client);
int32_t occupiedSystemBays(const ShipRecord& ship);

}  // namespace halcyra
