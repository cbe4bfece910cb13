#pragma once
// The AMMUNITION WORKSHOP panel of a fitted SLUG REPLICATOR or MISSILE FABRICATOR: its control
// rectangles (drawing and hit test share them), the stock-target order it sends, and the release
// of an empty reservation stack that frees the cargo space it holds for rounds to come.

#include <cstdint>

#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;

// Controls: 0 close, 1 minus one step, 2 plus one step, 3-5 the presets, 6 send the order.
inline constexpr int32_t kAmmoWorkshopControlCount = 7;

// The control's rectangle in client pixels; a zero rectangle for other codes.
UiRect ammoWorkshopRect(const GameClient* client, int32_t control);
// The first control whose rectangle holds the point, edges included; -1 for none.
int32_t ammoWorkshopHitTest(const GameClient* client, float x, float y);
// Carries out a released control: closes the panel, edits the stock target, or sends it.
void orderAmmunitionStock(GameClient* client, int32_t control);
// Releases the empty ammunition stack at `cargoIndex`; any other stack is left alone.
void releaseAmmoReservation(GameClient* client, int32_t cargoIndex);

}  // namespace halcyra
