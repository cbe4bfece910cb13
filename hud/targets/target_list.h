#pragma once
// The nearby-target list in the HUD's right-hand column: ten rows of the contacts the sensors
// report, filtered by category, under a header that counts them and opens the filter menu; and
// the locked-target cards across the top. Drawing and the pointer handlers share the rectangles
// and the row lookup below.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "hud/targets/contact_list.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// Contact categories, the bits of `contactFilterMask`.
inline constexpr uint8_t kFilterPilots = 1;
inline constexpr uint8_t kFilterNpcShips = 2;
inline constexpr uint8_t kFilterStructures = 4;
inline constexpr uint8_t kFilterContainers = 8;
inline constexpr uint8_t kFilterAsteroids = 16;
inline constexpr uint8_t kFilterAllContacts = 31;

inline constexpr int32_t kTargetListRows = 10;
// Hit codes of `hitTestTargetFilter`: the header, then the menu's options 1-6.
inline constexpr int32_t kFilterHeaderHit = 0;
inline constexpr int32_t kFilterOptionCount = 6;

// The filter menu's options in order; option n (1-6) is entry n - 1.
struct TargetFilterOption {
    std::string_view label;
    uint8_t mask;
};
inline constexpr std::array<TargetFilterOption, kFilterOptionCount> kTargetFilterOptions{{
    {"All contacts", kFilterAllContacts},
    {"Pilots", kFilterPilots},
    {"NPC ships", kFilterNpcShips},
    {"Structures", kFilterStructures},
    {"Loot containers", kFilterContainers},
    {"Asteroids", kFilterAsteroids},
}};

// The category bit of a contact.
uint8_t contactCategory(const SensorContact& contact);
// How many contacts of the current list have their category in `mask` and are found by
// `findContact` (so rocks count only while a mining laser is fitted).
size_t countContactsInCategories(const GameClient* client, uint8_t mask);
// The contacts the list shows, in the current list's order (no sorting): those whose category
// is in `contactFilterMask` and that `findContact` finds. Copies of the ones from index `first`
// on fill `rows` as far as it reaches; the result is how many pass in all.
size_t listFilteredContacts(const GameClient* client, size_t first, std::span<SensorContact> rows);

// The rows on screen: the filtered contacts from `targetListScroll` on, at most ten.
struct VisibleTargetRows {
    std::array<SensorContact, kTargetListRows> contacts{};
    int32_t shown = 0;
    size_t total = 0;  // filtered contacts in all
};
VisibleTargetRows visibleTargetRows(const GameClient* client);
// The visible row under the point, and the lock card under it; -1 for none.
int32_t targetRowAt(const GameClient* client, const VisibleTargetRows& rows, float x, float y);
int32_t lockCardAt(const GameClient* client, float x, float y);
// Keeps the first row within 0..max(0, filtered - 10).
void clampTargetListScroll(GameClient* client);

// The list panel, its header, a row's lock strip (its left 12 %, where the glyph is), the
// filter menu left of the panel and option n (1-6) of that menu, and the scroll thumb (empty
// while ten or fewer contacts pass).
UiRect targetListPanelRect(const GameClient* client);
UiRect targetListHeaderRect(const GameClient* client);
UiRect targetRowLockStripRect(const UiRect& row);
UiRect targetFilterMenuRect(const GameClient* client);
UiRect targetFilterOptionRect(const GameClient* client, int32_t option);
UiRect targetListThumbRect(const GameClient* client, size_t total);

// 0 on the header, n on option n while the menu is open, -1 elsewhere; the header wins.
int32_t hitTestTargetFilter(const GameClient* client, float x, float y);
// "TARGETS · <count>", with the FILTERED marker while any category is hidden.
void targetHeaderLabel(const GameClient* client, std::string* label);

// Nothing while docked, spectating or without a live own ship.
void drawNearbyTargetList(GameClient* client);
void drawTargetHeader(GameClient* client);
// Drawn late in the frame so that it lies over the HUD; only while open and world input is
// allowed.
void drawTargetFilterMenu(GameClient* client);

}  // namespace halcyra
