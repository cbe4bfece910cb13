#pragma once
// sim/events/: what the game server reports, applied to the world each frame: zone events, the
// network step, the own ship and pilot restated, and the server's results and answers. May include:
// client/, the other game folders and the shell's services, the lower libraries.
//
// The per-frame application of what the game server tells the client about the current zone.

#include <cstdint>

#include "net/network_client.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

// How long a shield hit shows on a ship.
inline constexpr float kShieldFlashSeconds = 0.42f;
struct ZoneLayout;

// Applies the server's zone state to the world; called once per frame while online in the
// world. Adopts a new or revised zone layout and asks for the layout acknowledgement on every
// frame until the zone is active; then the portal, own-ship relocations, the replicated ships,
// the snapshot's objects, the pickup warning, mining lasers, entity events, BURST awards, chat
// lines, resource pickups, module events and the hit sum, each queue taken whole.
void applyZoneEvents(GameClient* client);

// Rebuilds the world's copies of the layout's raster layers and sites.
void applyZoneLayoutSites(GameClient* client, const ZoneLayout& layout);

// One module event of any pilot; an event that fails a field test or names another zone is
// ignored.
void applyModuleEvent(GameClient* client, const ZoneEventMessage& event);

// The zone id the server's zone records must name: the live zone's, 5000 in the wreckage field.
uint32_t currentZoneIdForEvents(const GameClient* client);

// The pilot moves between zones while a transfer is in its first two phases.
bool isMovingBetweenZones(const GameClient* client);

// The replicated ship with `id`, null when the server lists none.
const ReplicatedShip* findReplicatedShip(const GameClient* client, uint32_t id);

// Mirrors the server's replicated ships into entity slots 1..177; slots left unfilled are
// emptied, all of them in the wreckage field.
void mirrorReplicatedShips(GameClient* client);

// The zone's portal, the own-ship relocations, the entity events, the BURST awards, the resource
// pickups and the hit sum of this frame.
void applyZonePortal(GameClient* client);
void applyOwnShipRelocations(GameClient* client);
void applyEntityEvents(GameClient* client);
void applyBurstAwards(GameClient* client);
void applyResourcePickups(GameClient* client);
// The resource (0 ALLOY, 1 IRIDIUM, 2 PLUTONIUM, 3 DEPLETED URANIUM) a pickup kind fills; -1 for
// a kind that fills none.
int resourceOfPickupKind(int32_t kind);
// The server's mining-laser records of the zone, each with its notice.
void applyMiningLaserStates(GameClient* client);
void applyHitSum(GameClient* client);

// Another ship's mining beam to `point`, kept as one beam per ship.
void showShipMiningBeam(GameClient* client, uint32_t shipId, WorldPoint point);

// Transfer phase 5 for 0.52 s with the black-hole static sound.
void startBlackHolePull(GameClient* client);

// Another pilot's black hole has pulled the own ship in and its banner still shows; the pilot
// cannot steer or navigate until it has run out.
bool isBlackHolePullRunning(const GameClient* client);

}  // namespace halcyra
