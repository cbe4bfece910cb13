#pragma once
// station/ship_systems/: what the SHIP SYSTEMS page's drawing, press and release share besides
// the rectangles: when the page is live, which control answers a point, which controls are live,
// the replacement previewed and why it cannot be fabricated, and the power-priority drag.
#include <cstdint>
#include <string_view>

#include "rules/item_record.h"

namespace halcyra {

struct GameClient;

inline constexpr int32_t kShipSystemBayCount = 6;

// The in-flight ship overview is on its SHIP SYSTEMS tab, or the docked hangar shows the page.
bool isShipSystemsPageActive(const GameClient* client);
// With no system selected the bay tile under the point; otherwise the first live control of
// 10-34 under it; -1 when none.
int32_t shipSystemsSlotAt(const GameClient* client, float x, float y);
bool isShipSystemsControlEnabled(const GameClient* client, int32_t control);

// The replacement previewed for the selected system (the drive offer for PROPULSION).
ItemRecord refitPreviewItem(const GameClient* client);
// Empty when the previewed refit can be fabricated, else why not.
std::string_view refitRefusal(const GameClient* client);
// A copy of ship-system item 0-5 of the live state; an empty record (kind 255) for another index.
ItemRecord installedSystemItem(const GameClient* client, int32_t bay);

// "PROPULSION", "HULL", ... for bays 0-6; empty for another index.
std::string_view shipSystemName(int32_t bay);
// The size name of tier `tier` for bay `bay`: `kSystemSizeNames` for PROPULSION and HULL,
// `systemTierName` for the others. Variant names are rules/item_kinds.h `shipSystemVariantName`.
std::string_view shipSystemSizeName(int32_t bay, int32_t tier);
// The selection's position in the detail view's paging order; 6 when nothing is selected.
int32_t shipSystemPageIndex(const GameClient* client);

// Sets the slider's target from the pointer (0-100, halves away from zero) and, with `send` and
// online, tells the server.
void setPowerPriorityFromDrag(GameClient* client, int32_t slider, float x, bool send);

}  // namespace halcyra
