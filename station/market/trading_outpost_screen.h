#pragma once
// The TRADING OUTPOST screen drawn over the whole letterbox while docked at the outpost: its
// shell (title, market name, balance, cargo, tabs, status line), the RESOURCES tab with its price
// charts and order panel, the open filter list and the CONFIRM TRADE dialog. The component tabs'
// panel is player_market_screen.h's. Every rectangle comes from market_layout.h.
#include <cstdint>
#include <string_view>

#include "render/kit/ui_rect.h"
#include "render/ui/text_helpers.h"

namespace halcyra {

struct GameClient;

void drawTradingOutpost(GameClient* client);

// A `drawButton` at letterbox fractions for a control code: the selected look or the plain one,
// disabled when not enabled, pressed only while the pointer is over the pressed code, hover
// under the pointer.
void drawMarketButton(GameClient* client, int32_t code, const RectFraction& fraction,
                      std::string_view label, bool enabled, bool selected);
// A dark box at letterbox fractions with a line of `lineColour` along its top edge.
void drawMarketPanelBox(GameClient* client, const RectFraction& fraction, const Color& lineColour);

// The label of option n of a list (type, rarity or sort); empty past its options.
std::string_view marketDropdownOptionLabel(int32_t dropdown, int32_t n);
// The name of a sort order 0-4, the sort button's label; empty outside them.
std::string_view marketSortName(int32_t sort);

}  // namespace halcyra
