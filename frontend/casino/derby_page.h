#pragma once
// SIERRA DERBY: eight frigates race three laps; the betting board while bets are open or closed,
// the animated race with its live order, and the pilot's ticket.

#include <array>
#include <cstdint>

#include "frontend/casino/casino_ui_state.h"
#include "render/kit/triangle_batch.h"
#include "render/kit/ui_rect.h"

namespace halcyra {

struct GameClient;
struct DerbyBlock;

// Draws the derby page with the derby block, R being the letterbox rectangle.
void drawDerby(GameClient* client, const DerbyBlock& derby, const UiRect& R);
// (cos angle, sin angle).
Vec2 unitVector(float angle);
// Moves the shown progress toward the block's for the animation clock `clock` (seconds), or
// restarts it from the block's when the race number or phase changed.
void smoothDerbyProgress(DerbyShownProgress& shown, const DerbyBlock& derby, double clock);
// The runners in live order: finished by place, the others by the server's progress, ties in
// index order.
std::array<uint8_t, 8> derbyLiveOrder(const DerbyBlock& derby);

}  // namespace halcyra
