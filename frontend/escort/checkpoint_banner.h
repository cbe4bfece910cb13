#pragma once
// The line at the foot of the window while docked at an escort mission's checkpoint.

namespace halcyra {

struct GameClient;

// Draws only while docked, in online play and in escort mode.
void drawCheckpointBanner(GameClient* client);

}  // namespace halcyra
