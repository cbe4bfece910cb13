#pragma once
// Where a docked ship is docked: the faction forge, the Nexus, or a berth with no ship to fly.

#include <cstdint>

namespace halcyra {

struct GameClient;

// Docked within the faction forge's docking radius, with nothing blocking its services.
bool isDockedAtForge(const GameClient* client);
// Docked within the Nexus docking radius, and not at a depot, training site or the trading
// outpost nor in an escort, the wreckage field or the training grounds.
bool isDockedAtNexus(const GameClient* client);
bool isDockedAtForgeOrNexus(const GameClient* client);
// The station screens' tabs: 0 ship details, 1 ship systems, 2 pilot vault, 3 vault transfer,
// 4 hangar, 5 shipyard, 6 forge shop, 7 pilot knowledge, 8 Astronav.
inline constexpr int32_t kStationTabCount = 9;
// The docked screens' tab under the client-pixel point, -1 none; only where the tab strip is up
// (not in an escort, at the trading outpost or at a depot or training site).
int32_t hitTestDockMenu(const GameClient* client, float x, float y);

// Docked at the pilot's own berth while the hangar holds no active ship.
bool isDockedWithoutShip(const GameClient* client);

}  // namespace halcyra
