#pragma once
// The box the zone chart shows while the mouse rests on PHASE JUMP: why a jump cannot start now,
// or what one costs.
#include <array>
#include <string_view>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// The box's place for the overlay O and the button B: right-aligned with the button and above
// it, kept inside the overlay. `fullLayout` false is the companion window's chart cell.
UiRect placePhaseJumpTooltip(const UiRect& overlay, const UiRect& button, bool fullLayout);

// In a surface system with the mouse on PHASE JUMP (edges included), and neither the bookmark
// dialog nor the heading popup showing; `box` then holds where the tooltip goes.
bool phaseJumpTooltipBox(const GameClient* client, UiRect* box);

// The cost line for a ship of this maximum capacitor (MJ), into `buffer`.
using PhaseJumpCostBuffer = std::array<char, 192>;
std::string_view phaseJumpCostText(float maxCapacitor, PhaseJumpCostBuffer& buffer);

// The chart's last layer: the tooltip above everything drawn before it, when `phaseJumpTooltipBox`
// says it shows.
void drawPhaseJumpTooltip(GameClient* client);

}  // namespace halcyra
