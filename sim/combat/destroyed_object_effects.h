#pragma once
// The blasts of objects the zone state transfer reports destroyed.

namespace halcyra {

struct GameClient;

// Takes the destroyed-object events; each shows its blast unless networking is off or the ship
// is in the alien wreckage field (the events are taken either way).
void spawnDestroyedObjectEffects(GameClient* client);

}  // namespace halcyra
