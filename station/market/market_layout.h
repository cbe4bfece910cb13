#pragma once
// station/market/: the TRADING OUTPOST screen, its RESOURCES tab and the four component tabs of
// the player market. This file owns the screen's control codes and every rectangle of them, as
// fractions of the letterbox: the drawing, the press and the release all take their rectangles
// from here, so what is drawn is what is hit.
#include <cstdint>

#include "render/kit/ui_rect.h"
#include "render/ui/text_helpers.h"

namespace halcyra {

struct GameClient;

// Control codes of the screen; -1 nothing.
inline constexpr int32_t kMarketNothing = -1;
inline constexpr int32_t kMarketFirstTab = 0;  // 0-4 the tabs, in kMarketTab order
inline constexpr int32_t kMarketTabCount = 5;
inline constexpr int32_t kMarketFirstResource = 10;  // 10-13 the resource boxes (tab 0)
inline constexpr int32_t kMarketResourceCount = 4;
inline constexpr int32_t kMarketBuy = 20;
inline constexpr int32_t kMarketSell = 21;
inline constexpr int32_t kMarketFirstPreset = 22;  // 22 "100", 23 "1000", 24 MAX
inline constexpr int32_t kMarketPresetCount = 3;
inline constexpr int32_t kMarketMax = 24;
inline constexpr int32_t kMarketReviewOrder = 25;
inline constexpr int32_t kMarketFirstDropdownButton = 30;  // 30 type, 31 rarity, 32 sort
inline constexpr int32_t kMarketDropdownButtonCount = 3;
inline constexpr int32_t kMarketRefresh = 33;
inline constexpr int32_t kMarketPageBack = 34;
inline constexpr int32_t kMarketPageForward = 35;
inline constexpr int32_t kMarketAction = 36;
inline constexpr int32_t kMarketSellToShop = 38;
inline constexpr int32_t kMarketConfirm = 90;
inline constexpr int32_t kMarketCancel = 91;
inline constexpr int32_t kMarketFirstCard = 100;  // 100-111 the cards of the page
inline constexpr int32_t kMarketCardCount = 12;
inline constexpr int32_t kMarketOutsideDropdown = 199;
inline constexpr int32_t kMarketFirstOption = 200;  // 200 + n option n of the open list

// The tabs.
inline constexpr int32_t kMarketTabResources = 0;
inline constexpr int32_t kMarketTabPlayerMarket = 1;
inline constexpr int32_t kMarketTabMyListings = 2;
inline constexpr int32_t kMarketTabMyCargo = 3;
inline constexpr int32_t kMarketTabStationShop = 4;

// The open list: 0 none, 1 type filter, 2 rarity filter, 3 sort order.
inline constexpr int32_t kMarketDropdownNone = 0;
inline constexpr int32_t kMarketDropdownType = 1;
inline constexpr int32_t kMarketDropdownRarity = 2;
inline constexpr int32_t kMarketDropdownSort = 3;

// The rectangles the tables below do not give by code: the three text fields, the chart, the
// panels and the CONFIRM TRADE box.
inline constexpr RectFraction kMarketSearchField{0.025f, 0.255f, 0.275f, 0.055f};
inline constexpr RectFraction kMarketQuantityField{0.795f, 0.425f, 0.165f, 0.063f};
inline constexpr RectFraction kMarketPriceField{0.705f, 0.752f, 0.255f, 0.055f};
inline constexpr RectFraction kMarketDetailedChart{0.35f, 0.405f, 0.38f, 0.31f};
inline constexpr RectFraction kMarketChartPanel{0.315f, 0.23f, 0.445f, 0.62f};
inline constexpr RectFraction kMarketOrderPanel{0.78f, 0.23f, 0.195f, 0.62f};
inline constexpr RectFraction kMarketConfirmBox{0.24f, 0.29f, 0.52f, 0.39f};

// The number of options of a list (55 type, 12 rarity, 5 sort; 0 for none) and how many rows a
// column of it holds (19 for the type list, else 12).
int32_t marketDropdownOptionCount(int32_t dropdown);
int32_t marketDropdownRowsPerColumn(int32_t dropdown);
// Option n of a list, as fractions of the letterbox.
RectFraction tradeListRowRect(int32_t dropdown, int32_t n);
// The fraction rectangle of a control code (for 200 + n, of the open list `dropdown`); zero for
// a code without one (-1, 199).
RectFraction marketControlFraction(int32_t code, int32_t dropdown);
// A fraction rectangle in client pixels: x = left + width x fx, and so on.
UiRect marketFractionRect(const GameClient* client, const RectFraction& fraction);
UiRect marketControlRect(const GameClient* client, int32_t code);
// The control under the point, edges inside: with CONFIRM TRADE open only 90 and 91; with a list
// open its options, else 199; otherwise 38 (tab 3), the tabs, then 30-36 and the cards on tabs
// 1-4, or 10-13, 20, 21, 25 and 22-24 on tab 0.
int32_t marketPanelHitTest(const GameClient* client, float x, float y);

}  // namespace halcyra
