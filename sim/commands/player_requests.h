#pragma once
// sim/commands/: the pilot's commands: requests checked and sent, station and lobby commands, the
// logout, the small panel operations, and the front end's login steps. May include: client/, the
// other game folders and the shell's services, the lower libraries.
//
// The pilot's commands that reach the server: each checks the client state, calls one sender of
// the network client (or, playing without the server, carries the command out at once), keeps
// the id of an awaited answer and tells the pilot what happened.
// The logout and the Escape key are in sim/commands/logout_requests.h, salvage containers in
// sim/zones/container_requests.h.

#include <array>
#include <cstdint>

#include "net/requests/station_requests.h"

namespace halcyra {

struct GameClient;

// Docks at the site in range (the casino opens its screen instead); at most once per 0.5 s.
void requestDock(GameClient* client);
// Queues the undock unless a store, a depot answer or a trade still holds the ship.
void requestUndock(GameClient* client);

// Cancels a server-side navigation this client started or the server reports as pending, and
// forgets that one was started.
void cancelPendingNavigation(GameClient* client);

// Sends the active ship to the hangar; silent stores post nothing, and the flags say what
// follows a confirmed store.
void storeShipInHangar(GameClient* client, bool exitAfter, bool silent, bool signOutAfter);

// Sends a prepared bookmark request and waits up to 8 s for the restated bookmarks.
void syncBookmarks(GameClient* client, const BookmarkRequestImage& request);

// Mode 0 refreshes the depot in range; 1 claims listed request `index` (0-2); 2 delivers the
// cargo and 3 abandons the active claim (index negative).
void requestDepotTransfer(GameClient* client, uint8_t mode, int32_t index);

// The squad dialog's confirm: four digits, 0000 leaves the squad.
void requestSquadChange(GameClient* client);

// Assigns one idle laser (or, with `allLasers`, every fitted laser) to an asteroid, or releases
// the lasers on it when `assign` is clear.
void assignMiningLasers(GameClient* client, uint32_t asteroidId, bool assign, bool allLasers);

}  // namespace halcyra
