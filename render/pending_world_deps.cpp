/*
 * Gives the composer's world drawing calls empty bodies, so a call adds no vertices, changes no
 * blend mode and leaves the client as it was. No argument is read, so the calls here have no order
 * among themselves and need no set-up. The header forward-declares GameClient, ZoneEntity and
 * CollisionShape, which is enough while no body looks inside them.
 */
#include "render/pending_world_deps.h"

namespace halcyra {

void drawOverlayEllipse(GameClient*, Vec2, float, float, float, float, const Color&) {}
void drawScopeGateIcon(GameClient*, Vec2, uint8_t) {}
void drawScopeMarker(GameClient*, Vec2) {}
void drawZoneScenery(GameClient*, float, float) {}
void drawLandmarkImages(GameClient*) {}
void drawTradingOutpostImage(GameClient*) {}
void drawCasinoStation(GameClient*) {}
void drawBackgroundStars(GameClient*) {}
void drawNexusRing(GameClient*) {}
void drawPortal(GameClient*) {}
void drawZonePickupGlows(GameClient*) {}
void drawBeams(GameClient*) {}
void drawObjectUpdateTrails(GameClient*) {}
void drawShots(GameClient*) {}
void drawStillZoneObjects(GameClient*) {}
void drawSparks(GameClient*) {}
void drawFlickerSparks(GameClient*) {}
void drawBlastRingEffects(GameClient*) {}
void drawWorldObjectSprites(GameClient*) {}
void drawOtherPilotShips(GameClient*) {}
void drawFieldZones(GameClient*) {}
void drawShieldFlashes(GameClient*) {}
void drawExplosionFlashes(GameClient*) {}
void drawDebris(GameClient*) {}
void drawEntityCaptions(GameClient*) {}
void drawMiningDepots(GameClient*) {}
void drawTrainingGrounds(GameClient*) {}
void drawGraveyardSites(GameClient*) {}
void drawCasinoSite(GameClient*) {}
void drawRingOutStrikes(GameClient*) {}
void drawOwnShip(GameClient*) {}
void drawOwnShipTransition(GameClient*) {}
void drawEntityShip(GameClient*, const ZoneEntity&) {}
void drawEntityThrust(GameClient*, const ZoneEntity&) {}
void drawEntityReverseThrust(GameClient*, const ZoneEntity&) {}
// A body that reads the entity, the hull or the client needs the full type included above, and the
// hull pointer is the one argument here that can be null.
void drawEngineFlames(GameClient*, WorldPoint, float, int32_t, float, bool, bool, bool, bool, float,
                      const CollisionShape*) {}

}  // namespace halcyra
