#pragma once
// Ships on screen: pictures turned to their heading, the interference of a charging layer
// transfer or phase jump and the (de)materialising of a zone transfer on the own ship, and the
// engine flames, coloured triangles behind the hull (before it when reversing).
#include <cstdint>

#include "render/kit/triangle_batch.h"
#include "rules/hull_shapes.h"
#include "sim/zones/zone_bounds.h"
#include "sim/zones/zone_entity.h"

namespace halcyra {

struct GameClient;

// 0 without a pending layer transfer or with more than five seconds of its countdown left; then
// rising smoothly to 1 as the countdown ends.
float transferChargeLevel(const GameClient* client);
// How far a zone transfer's picture has come: state 1 falls from 1 to 0, state 6 rises from 0 to
// 1 over 0.78 s, states 2 and 5 are 1, every other state 0.
float easeTransition(int32_t state, float elapsedSeconds);
// Seconds since the current zone transfer stage began (its timer counts down from the stage's
// length).
float zoneTransferElapsed(const GameClient* client);

void drawOwnShip(GameClient* client);
void drawOwnShipTransition(GameClient* client);
void drawEntityShip(GameClient* client, const ZoneEntity& entity);
void drawEntityThrust(GameClient* client, const ZoneEntity& entity);
void drawEntityReverseThrust(GameClient* client, const ZoneEntity& entity);

// The two flames of a ship, in local coordinates (x forward) before they are placed: four
// triangles, outer then inner for the flame at -0.2 height and then the one at +0.2 height.
struct EngineFlameShape {
    Vec2 points[12];
    int triangles = 0;  // 0 when nothing is drawn
};
EngineFlameShape engineFlameShape(float clock, int hullClass, float size, bool thrust, bool reverse,
                                  bool boost, float phase, const CollisionShape* hullPolygon);
void drawEngineFlames(GameClient* client, WorldPoint position, float angle, int hullClass,
                      float size, bool thrust, bool reverse, bool boost, bool machineShip,
                      float phase, const CollisionShape* hullPolygon);

}  // namespace halcyra
