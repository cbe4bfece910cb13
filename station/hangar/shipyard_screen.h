#pragma once
// The SHIPYARD page (station page 5) as drawn: the LOCAL STARTER UPLINK at the Nexus and the
// DESIGN LIBRARY at a faction forge, and the rules its buttons and card lines read. Clicks are
// hangar_actions.cpp's, over the rectangles of shipyard_layout.h.
#include <cstdint>
#include <string_view>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;
struct PanelLayout;

// The forge row the page reads: the current zone when it is a forge zone 0-5, else row 0.
int32_t shipyardForgeRow(const GameClient* client);
// The card's availability line for a hull class in the current zone.
std::string_view shipyardAvailabilityText(const GameClient* client, int32_t hullClass);
// The build button is live: docked at a forge, the selected class 1-21, a free bay, the class
// buildable here and the balance at least its price.
bool isShipyardBuildEnabled(const GameClient* client);

void drawShipyardScreen(GameClient* client, const PanelLayout& layout);
// The picture of a starter class 1-3 in the design grid: a drafting grid under the class's ship,
// bright when its starter design is learned.
void drawStarterClassCard(GameClient* client, const UiRect& card, int32_t hullClass);

}  // namespace halcyra
