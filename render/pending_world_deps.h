#pragma once
// World drawing the frame composer and its markers call that is drawn elsewhere: the world pass,
// the world scene primitives, the zone structures and the ships. Until those land these draw
// nothing.
#include <cstdint>

#include "render/kit/triangle_batch.h"
#include "sim/zone_bounds.h"

namespace halcyra {

struct CollisionShape;
struct GameClient;
struct ZoneEntity;

// World scene primitives.
void drawOverlayEllipse(GameClient* client, Vec2 centre, float radius, float verticalScale,
                        float rotation, float strokeWidth, const Color& colour);
void drawScopeGateIcon(GameClient* client, Vec2 point, uint8_t flags);
void drawScopeMarker(GameClient* client, Vec2 point);

// The world pass: each list in its place of the frame, with the scenery margins hx and hy.
void drawZoneScenery(GameClient* client, float hx, float hy);
void drawLandmarkImages(GameClient* client);
void drawTradingOutpostImage(GameClient* client);
void drawCasinoStation(GameClient* client);
void drawBackgroundStars(GameClient* client);
void drawNexusRing(GameClient* client);
void drawPortal(GameClient* client);
void drawZonePickupGlows(GameClient* client);
void drawBeams(GameClient* client);
void drawObjectUpdateTrails(GameClient* client);
void drawShots(GameClient* client);
void drawStillZoneObjects(GameClient* client);
void drawSparks(GameClient* client);
void drawFlickerSparks(GameClient* client);
void drawBlastRingEffects(GameClient* client);
void drawWorldObjectSprites(GameClient* client);
void drawOtherPilotShips(GameClient* client);
void drawFieldZones(GameClient* client);
void drawShieldFlashes(GameClient* client);
void drawExplosionFlashes(GameClient* client);
void drawDebris(GameClient* client);
void drawEntityCaptions(GameClient* client);

// Zone structures and training grounds.
void drawMiningDepots(GameClient* client);
void drawTrainingGrounds(GameClient* client);
void drawGraveyardSites(GameClient* client);
void drawCasinoSite(GameClient* client);
void drawRingOutStrikes(GameClient* client);

// Ships.
void drawOwnShip(GameClient* client);
void drawOwnShipTransition(GameClient* client);
void drawEntityShip(GameClient* client, const ZoneEntity& entity);
void drawEntityThrust(GameClient* client, const ZoneEntity& entity);
void drawEntityReverseThrust(GameClient* client, const ZoneEntity& entity);
void drawEngineFlames(GameClient* client, WorldPoint position, float angle, int32_t hullClass,
                      float size, bool thrust, bool reverse, bool boost, bool machineShip,
                      float phase, const CollisionShape* hull);

}  // namespace halcyra
