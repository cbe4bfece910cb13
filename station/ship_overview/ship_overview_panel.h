#pragma once
// station/ship_overview/: the ship overview: its panel, stat list, rows, cards, category and
// details pages, the calculations popup and the ring gauge. May include: the lower libraries and
// the other game folders (not the shell's top).
//
// The ship overview panel's controls: the header, the page buttons, the row cards, the row
// actions and the eight category cards; when each may act, where it lies, what a click does and
// how one is drawn. Drawn and hit-tested every frame from the client state.
#include <cstdint>
#include <string_view>

#include "render/kit/ui_rect.h"
#include "station/ship_overview/ship_overview_rows.h"

namespace halcyra {

struct GameClient;

inline constexpr int32_t kOverviewHeader = 10;
inline constexpr int32_t kOverviewPreviousPage = 11;
inline constexpr int32_t kOverviewNextPage = 12;
inline constexpr int32_t kOverviewFirstRowCard = 20;
inline constexpr int32_t kOverviewLastRowCard = 27;
inline constexpr int32_t kOverviewSystemAction = 40;  // the system bay's service page
inline constexpr int32_t kOverviewUpgradeAction = 41;
inline constexpr int32_t kOverviewAction42 = 42;  // never enabled
inline constexpr int32_t kOverviewRecycleAction = 43;
inline constexpr int32_t kOverviewFirstCategoryCard = 100;
inline constexpr int32_t kOverviewCargoCard = 107;
// The small square button at the top right of the main panel.
inline constexpr int32_t kOverviewCornerButton = 103;

// The page the overview and its category pages fill: the panel layout's content area.
UiRect shipPageContentRect(const GameClient* client);
bool canOpenShipOverview(const GameClient* client);
bool isShipOverviewControlEnabled(const GameClient* client, int32_t id);
// An empty rectangle for an id that is no control of the panel.
UiRect shipOverviewTabRect(const GameClient* client, int32_t id);
// The first enabled control holding the point, in the panel's test order; -1 none.
int32_t hitTestShipOverview(const GameClient* client, float x, float y);
// Does nothing for a control that is not enabled.
void handleShipOverviewClick(GameClient* client, int32_t id);
int32_t hitTestShipOverviewButton(const GameClient* client, float x, float y);
// The index into the chosen category's rows that row card `id` (20-27) shows on the current
// page: on WEAPONS cards 20-24 are the hardpoints on every page (-1 past the hull's), 25-27 the
// supporting rows of the page; elsewhere eight rows a page. May lie past the last row.
int32_t shipOverviewRowCardIndex(const GameClient* client, int32_t id);
// How many pages of row cards the chosen category has (at least 1).
int32_t shipOverviewPageCount(const GameClient* client);
// The own name of the active ship when it has one, else its class name.
std::string_view activeShipDisplayName(const GameClient* client);
void drawShipOverviewTabs(GameClient* client, int32_t id, std::string_view label);

}  // namespace halcyra
