#pragma once
// render/world/: the world passes: scenery, structures, markers, rings, dust, ships and shape
// pictures. May include: client/, the other game folders and the shell's services, the lower
// libraries.
//
// The world objects the frame composer draws itself, one function per group, each called at its
// place in the composer's world pass: scenery and landmarks, the trading outpost and the casino
// station, background stars, the Nexus ring, the portal, pickups, the effect lists, shots,
// projectiles and mines, the zone's ships and other pilots, field zones, shield flashes and the
// captions over entities. Everything is recomputed from the client state each frame.
#include <vector>

#include "net/messages/zone_objects.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

// Half the view in units plus the composer's margin: objects farther from the view centre than
// this (plus their own drawn extent) cannot reach the screen.
WorldPoint worldCullHalfExtents(const GameClient* client);
// Whether something whose picture reaches `extent` units from `position` can show on screen.
bool worldObjectVisible(const GameClient* client, WorldPoint position, float extent);

void drawZoneScenery(GameClient* client);
void drawLandmarkImages(GameClient* client);
void drawTradingOutpostImage(GameClient* client);
void drawCasinoStation(GameClient* client);
void drawBackgroundStars(GameClient* client);
void drawNexusRing(GameClient* client);
void drawPortal(GameClient* client);
void drawZonePickupGlows(GameClient* client);
void drawBeamEffects(GameClient* client);
void drawObjectUpdateTrails(GameClient* client);
void drawWorldShots(GameClient* client);
void drawSparkEffects(GameClient* client);
void drawFlickerSparkEffects(GameClient* client);
void drawBlastRingEffects(GameClient* client);
// Salvage containers, upgrades, item pickups, own projectiles and mines, with alpha blending.
void drawWorldObjectSprites(GameClient* client);
// The server's zone objects are rebuilt from the shot list each time the network client is
// asked, so a frame asks once and hands the list to each of the passes below.
// Online, the server's mines, then its launched projectiles, of the current instance as sprites.
void drawOnlineZoneObjectSprites(GameClient* client, const std::vector<ZoneObject>& objects);
// The pictures of every zone entity other than the own ship that is alive and in range.
void drawEntityShips(GameClient* client);
// The server's zone objects of the current instance drawn as markers: its shots and missiles,
// but neither its mines nor its launched projectiles (which are sprites).
void drawStillZoneObjects(GameClient* client, const std::vector<ZoneObject>& objects);
// The exhausts behind the server's launched projectiles of the current instance.
void drawMovingZoneObjectExhausts(GameClient* client, const std::vector<ZoneObject>& objects);
void drawOtherPilotShips(GameClient* client);
void drawFieldZoneCrescents(GameClient* client);
void drawWorldShieldFlashes(GameClient* client);
void drawExplosionFlashes(GameClient* client);
void drawDebrisEffects(GameClient* client);
void drawEntityCaptions(GameClient* client);

}  // namespace halcyra
