#pragma once
// The zone transition screen: the carrier static, the closing and opening black bars, "SIGNAL
// LOST", "SEARCHING FOR CARRIER" and the "SIGNAL ACQUIRED" panel, drawn over the whole window
// from the transition stage each frame; and the same static over the last seconds of a route
// calibration.

namespace halcyra {

struct GameClient;

void drawZoneTransition(GameClient* client);
// The full-window static at strength `a` and density `b` (each clamped to 0..1).
void drawCarrierSignal(GameClient* client, float a, float b);

}  // namespace halcyra
