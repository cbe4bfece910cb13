#pragma once
// Stand-ins for functions of other capabilities that the zone-event, docking and escort commands
// call by their final names; each gives a neutral result (or the plain formula) until the real
// one is built.

#include <cstdint>
#include <optional>

#include "render/kit/ui_rect.h"
#include "sim/zone_bounds.h"

namespace halcyra {

struct GameClient;
struct PanelLayout;

// The station tab's cell in the docked screens' tab strip; empty when the tab is not offered.
UiRect availableStationTabs(const GameClient* client, int32_t tab, const PanelLayout& layout);

}  // namespace halcyra
