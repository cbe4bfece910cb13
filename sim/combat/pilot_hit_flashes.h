#pragma once
// Other pilots' shield hits as the zone snapshots reveal them: a pilot whose shields dropped
// flashes for a moment.

namespace halcyra {

struct GameClient;

// Every flash runs down; finished ones are forgotten.
void ageHitFlashes(GameClient* client, float dt);
// Compares each present pilot of the current zone with the shields last seen.
void watchPilotShields(GameClient* client);

}  // namespace halcyra
