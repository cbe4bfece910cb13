#pragma once
// The docked hangar screen and its HANGAR page: the bay grid, the bay unlock button, the pager and
// the rename squares. Drawing and the click handlers take every rectangle from here.
#include <array>
#include <cstdint>
#include <string_view>

#include "render/kit/ui_rect.h"
#include "rules/ship_record.h"

namespace halcyra {

struct GameClient;
struct PanelLayout;

inline constexpr int32_t kHangarStationPage = 4;
inline constexpr int32_t kHangarCardsPerPage = 8;
inline constexpr int32_t kMaxHangarBays = 16;
// The active ship's card and rename target.
inline constexpr int32_t kActiveShipEntry = -2;
// Rename buttons are armed as entry code + this.
inline constexpr int32_t kRenameControlBase = 10;

// The BURST price of the next bay, by the bays unlocked now.
inline constexpr std::array<uint32_t, kMaxHangarBays> kHangarBayPrices = {
    0, 100, 160, 240, 380, 590, 920, 1400, 2200, 3500, 5400, 8500, 13000, 21000, 32000, 50000};

// A zero-padded name field up to its first NUL.
std::string_view shipNameText(const std::array<char, kShipNameBytes>& name);
// The title of the ship pages: the active ship's name, else the own hull class name.
std::string_view shipPageTitle(const GameClient* client);
// The title row of the docked hub: the ship pages' title on pages 0-2 (and in the ship information
// overlay), else the station's name. The status chip starts after it, whichever it is.
std::string_view hangarTitleText(const GameClient* client);

int32_t hangarBayCount(const PilotStorage& storage);
int32_t hangarPageCount(const PilotStorage& storage);
int32_t clampedHangarPage(const GameClient* client);
// -2 the active ship, else the entry index on card n of the whole grid; -1 an empty bay.
int32_t hangarEntryForCard(const GameClient* client, int32_t card);

// The content rectangle of a station page, which every page lays itself out in.
UiRect stationPageRect(const PanelLayout& layout);
UiRect hangarGridCardRect(const PanelLayout& layout, int32_t position);
// The number on the whole grid of the bay card drawn under the point, -1 off the cards. Locked
// bays draw no card, and none is drawn before the pilot's storage has arrived.
int32_t hangarCardAt(const GameClient* client, const PanelLayout& layout, float x, float y);
UiRect hangarUnlockRect(const PanelLayout& layout);
UiRect hangarPagerRect(const GameClient* client, const PanelLayout& layout);
// The rename square of card position n >= 0, or for n < 0 the one after the page title.
UiRect hangarCardRect(const GameClient* client, int32_t n);
// The rename button under the point as entry code + kRenameControlBase, -1 none.
int32_t renameControlAt(const GameClient* client, float x, float y);
// Whether the pilot may unlock another bay now (fewer than 16, and the BURST covers it).
bool canUnlockHangarBay(const GameClient* client);
// The record a card shows; `scratch` holds it for the active ship and the empty bay.
const HangarEntry& hangarCardRecord(const GameClient* client, int32_t entry, HangarEntry* scratch);

}  // namespace halcyra
