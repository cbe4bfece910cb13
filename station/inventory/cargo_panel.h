#pragma once
// Whether the cargo panel and its item actions are available.

namespace halcyra {

struct GameClient;

// The cargo page of the ship information panel, or docked at a berth with station services (not
// the trading outpost, no dockable structure holding the ship) on the vault transfer page, or on
// the cargo page when there is a ship to carry cargo. Never out of the world.
bool isCargoPanelAvailable(const GameClient* client);

}  // namespace halcyra
