#pragma once
// Docking and station services.

namespace halcyra {

struct GameClient;

// Docked within the faction forge's docking radius, with nothing blocking its services.
bool isDockedAtForge(const GameClient* client);

}  // namespace halcyra
