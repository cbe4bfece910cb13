#pragma once
// The fitted modules' clocks each frame: cooldowns and their overshoot, the guns-firing latch,
// the overcharge and screen timers, and the phase cloak's capacitor drain.

namespace halcyra {

struct GameClient;

void stepModuleTimers(GameClient* client, float dt);
void drainPhaseCloak(GameClient* client, float dt);

}  // namespace halcyra
