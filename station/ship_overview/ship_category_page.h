#pragma once
// The full view of one ship overview category, in place of the overview: the category's system
// totals and note on the left, its rows as cards (on WEAPONS the hardpoints, which take a dragged
// weapon), and the details of the selected row with the actions that apply to it. Drawn every
// frame from the client state; the page keeps nothing but text buffers of its own.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "render/kit/ui_rect.h"
#include "rules/item_record.h"
#include "rules/item_texts.h"
#include "rules/ship_record.h"
#include "station/ship_overview/ship_stat_list.h"

namespace halcyra {

struct GameClient;

// Draws the chosen category's page into the ship page rectangle, with the upper-case flag the
// details page set. Pulls the selected row and page back into range first.
void drawShipCategoryPage(GameClient* client);

// Where the WEAPONS drag hint's text goes: the part of its box below the row of action buttons.
UiRect shipCategoryDragHintRect(const GameClient* client);

// The selected row to 0 … rows − 1 (0 with no rows) and the page to 0 … pages − 1 of the chosen
// category: an item removed since the last frame leaves no selection past the list.
void clampShipCategorySelection(GameClient* client);

// The parameter rolls the details of a ship-system item list, in parameter order.
struct ShownRolls {
    std::array<int8_t, 6> params{};
    int32_t count = 0;
};
// None for an item that is no ship system.
ShownRolls shipSystemRollsShown(const ItemRecord& item);

// The most detail rows one item shows (a SENSOR ARRAY's).
inline constexpr int32_t kMaxCategoryDetailRows = 12;

// The (label, value) rows of the selected item's details; kept by the caller so that a warm
// rebuild reuses the value texts' capacity.
struct CategoryDetailRows {
    std::array<ShipStatRow, kMaxCategoryDetailRows> rows;
    int32_t count = 0;
    std::string scratch;

    std::span<const ShipStatRow> shown() const { return {rows.data(), static_cast<size_t>(count)}; }
};

// A weapon's figures on `ship`.
void buildWeaponDetailRows(const ShipRecord& ship, const ItemRecord& item, CategoryDetailRows& out);
// The fixed figures of MINING LASERS and their yield at the item's quality.
void buildMiningLaserDetailRows(const ItemRecord& item, CategoryDetailRows& out);
// A ship-system item: its stat lines (which `out` points into: keep them while it is drawn), the
// fitted size and mass, then its shown rolls out of 100.
void buildShipSystemDetailRows(const ItemRecord& item, std::span<const StatLine> statLines,
                               CategoryDetailRows& out);

}  // namespace halcyra
