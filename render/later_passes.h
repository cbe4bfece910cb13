#pragma once
// Passes of the frame that belong to the flight HUD, the docked screens, the front end and the
// casino, called by the composer in their fixed places. Until each screen lands it draws nothing
// here and its tests answer with the neutral value.
#include <cstdint>
#include <string>
#include <string_view>

#include "net/zone_snapshot.h"
#include "render/kit/triangle_batch.h"
#include "sim/zone_bounds.h"

namespace halcyra {

struct GameClient;
struct PanelLayout;

void drawCasinoScreen(GameClient* client, bool present, bool companion);
void drawCasinoEntranceSign(GameClient* client, WorldPoint site);

}  // namespace halcyra
