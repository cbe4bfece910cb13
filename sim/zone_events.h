#pragma once
// The per-frame application of what the game server tells the client about the current zone.

namespace halcyra {

struct GameClient;
struct ZoneLayout;

// Applies the server's zone state to the world; called once per frame while online in the
// world. Adopts a new or revised zone layout and asks for the layout acknowledgement on every
// frame until the zone is active.
void applyZoneEvents(GameClient* client);

// Rebuilds the world's copies of the layout's raster layers and sites.
void applyZoneLayoutSites(GameClient* client, const ZoneLayout& layout);

}  // namespace halcyra
