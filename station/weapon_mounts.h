#pragma once
// The own ship's fitted weapons fired in the client's own simulation: offline, and in the
// wreckage field where the server does not fly the fight. One muzzle per fitted weapon sits
// across the bow; each weapon keeps its own cooldown, and a frame longer than a weapon's
// interval fires it more than once.

namespace halcyra {

struct GameClient;
struct ZoneEntity;

// False when no present slot below the class's slot count holds a weapon (the basic gun then
// fires instead); true otherwise, whether or not anything left the muzzles.
bool fireFittedWeaponsLocally(GameClient* client, ZoneEntity* own);

}  // namespace halcyra
