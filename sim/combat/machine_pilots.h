#pragma once
// Machine pilots: the raiders of a locally simulated zone in slots 1-18.

namespace halcyra {

struct GameClient;

// One frame of every machine pilot: pursuit, roaming, evasion, steering and fire.
void stepMachinePilots(GameClient* client, float dt);

}  // namespace halcyra
