#pragma once
// station/forge_shop/: the FORGE SHOP page (station page 6) of a faction forge. It owns the
// stock slots a forge shows under the chosen category, the rectangles of the page's cells, tabs,
// panels and purchase button (the drawing and the click handler take every rectangle from here),
// the purchase with its refusals and its one request in flight (forge_purchase.h) and the
// drawing (forge_shop_screen.h).
#include <array>
#include <cstdint>
#include <span>

#include "render/kit/ui_rect.h"
#include "rules/fitting_rules.h"

namespace halcyra {

struct GameClient;
struct PanelLayout;

inline constexpr int32_t kForgeShopStationPage = 6;
// Control codes: grid cells 0-19 (cell k shows the k-th visible slot), the category tabs 30-32
// (category = code - 30) and the purchase button; -1 nothing.
inline constexpr int32_t kForgeShopCellCount = 20;
inline constexpr int32_t kForgeShopFirstTab = 30;
inline constexpr int32_t kForgeShopTabCount = 3;
inline constexpr int32_t kForgeShopPurchaseButton = 40;
inline constexpr int32_t kForgeShopNothing = -1;

// Stock categories.
inline constexpr int32_t kForgeCategoryAll = 0;
inline constexpr int32_t kForgeCategoryAmmunition = 1;
inline constexpr int32_t kForgeCategoryPlating = 2;

// The visible stock slots in display order; a forge shows at most every slot once.
struct ForgeShopSlots {
    std::array<int32_t, kForgeStockSlots> slots{};
    int32_t count = 0;
    std::span<const int32_t> shown() const { return {slots.data(), static_cast<size_t>(count)}; }
};

// Docked at a faction forge on station page 6 with nothing over the page: the ship information
// overlay and the squad dialog closed, not in an escort instance, not at the trading outpost and
// no dockable structure holding the ship. Clicks are forge shop input only then.
bool isForgeShopPageActive(const GameClient* client);
// The slots the current forge shows under the current category. A zone past the forges shows
// what the forges without their own plating line show.
ForgeShopSlots listForgeShopSlots(const GameClient* client);
// The rectangle of a control code in client pixels; a zero rectangle for other codes.
UiRect forgeShopRect(const GameClient* client, int32_t code);
// The control under the point, edges included: a cell below the visible count, else a tab or the
// purchase button, else -1.
int32_t forgeShopGridHitTest(const GameClient* client, float x, float y);

// The panels the page draws in: the stock grid on the left, the selected offer's card and the
// offer box (price, what it does, refusal, purchase button) on the right.
UiRect forgeShopGridPanelRect(const PanelLayout& layout);
UiRect forgeShopDetailRect(const PanelLayout& layout);
UiRect forgeShopOfferBoxRect(const PanelLayout& layout);

}  // namespace halcyra
