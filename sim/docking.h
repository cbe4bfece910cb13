#pragma once
// Where a docked ship is docked: the faction forge, the Nexus, or a berth with no ship to fly.

namespace halcyra {

struct GameClient;

// Docked within the faction forge's docking radius, with nothing blocking its services.
bool isDockedAtForge(const GameClient* client);
bool isDockedAtForgeOrNexus(const GameClient* client);
// Docked at the pilot's own berth while the hangar holds no active ship.
bool isDockedWithoutShip(const GameClient* client);

}  // namespace halcyra
