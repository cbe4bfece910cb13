#pragma once
// The ship status dial at the bottom centre of the flight HUD: the shield, hull and capacitor
// rings around the ship's speed.

namespace halcyra {

struct GameClient;

// How full a ring is: the value against its maximum, 0..1; empty without a maximum above 0.
float statusRingFraction(float value, float maximum);

void drawSpeedReadout(GameClient* client);

}  // namespace halcyra
