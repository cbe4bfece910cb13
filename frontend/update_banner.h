#pragma once
// The game side of the update check: the check the server's version refusal or the uplink
// screen starts, its outcome on the uplink screen, and that screen's two buttons.
#include <cstdint>

#include "shell/updating/manifest_check.h"

namespace halcyra {

struct GameClient;

// Drops the connection, shows the uplink screen with "CHECKING FOR UPDATES..." and fetches the
// release manifest in the background; `relogin` logs in again after a check that finds nothing
// new. A check already running only takes the new `relogin`. A null fetch asks the built-in
// manifest address.
void startUpdateCheck(GameClient* client, bool relogin, ManifestFetch fetch = nullptr);
// Once per frame, also out of the world: starts the one check a server demand calls for, and
// takes a finished check's outcome onto the uplink screen.
void pollUpdateCheck(GameClient* client);
// A completed click of the uplink screen's button 0 or 1; while that screen is not shown the
// command belongs to the zone map, at the pointer.
void updateBannerClick(GameClient* client, int32_t button);

}  // namespace halcyra
