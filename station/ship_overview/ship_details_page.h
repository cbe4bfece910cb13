#pragma once
// The ship details page: the active ship's hull portrait in a dial, the eight category cards
// around it joined to the hull by callout lines, six headline figures along the bottom and, in
// the hangar, the TRANSFER TO HANGAR button. A selected category hands the page to the category
// page; a hovered card adds its calculations panel. Drawn every frame from the client state.
#include <array>
#include <cstdint>

#include "render/kit/triangle_batch.h"
#include "render/ui/button_widget.h"
#include "rules/item_stats.h"
#include "station/ship_overview/ship_stat_list.h"

namespace halcyra {

struct GameClient;
struct ShipRecord;
struct ShipStatSheet;

inline constexpr int32_t kShipDetailsStripCells = 6;

// The bottom strip's cells; their values keep their capacity between frames.
struct ShipDetailsStrip {
    std::array<ShipStatRow, kShipDetailsStripCells> cells;
};
void buildShipDetailsStrip(const ShipRecord& ship, const ShipStatSheet& sheet,
                           ShipDetailsStrip& out);
// The column of the strip's cell `cell` (0-5) that its label and figure share. In hangar mode the
// cells share the width left of the TRANSFER TO HANGAR button.
UiRect shipDetailsStripCellRect(const GameClient* client, bool hangarMode, int32_t cell);

// The capacity units the ship's present system bay items take, each cut to whole units before
// they are added. `stats` is the item rule (a test passes its own).
using ItemStatsRule = ItemStats (*)(const ItemRecord& item, int hullClass);
int64_t systemAllocationUnits(const ShipRecord& ship, ItemStatsRule stats = computeItemStats);

// A callout line of a category card: from the card's edge, over an elbow, to a point on the hull.
struct ShipCallout {
    Vec2 start;
    Vec2 elbow;
    Vec2 anchor;
};
ShipCallout shipDetailsCallout(const GameClient* client, const ShipRecord& ship, int32_t category);

// Whether the TRANSFER TO HANGAR button may be pressed and may act; the input routing and the
// drawing share it.
bool isTransferToHangarEnabled(const GameClient* client);
ButtonState transferToHangarButtonState(const GameClient* client);

// Hangar mode: drawn by the hangar (the SHIP REQUIRED check and the button); off in the ship
// information overlay.
void drawShipDetailsPage(GameClient* client, bool hangarMode);

}  // namespace halcyra
