#pragma once
// Functions the world and ship drawing call whose owners are built elsewhere; each does nothing
// or answers its neutral value here until its own code arrives.
#include <cstdint>

#include "render/kit/triangle_batch.h"
#include "sim/zone_bounds.h"

namespace halcyra {

struct GameClient;

void drawShotMarker(GameClient* client, Vec2 point, Vec2 direction, bool hostile, float phase);
void drawShieldFlash(GameClient* client, WorldPoint position, float radius, float timer);
void drawPickupGlow(GameClient* client, Vec2 point, float size, const Color& colour, bool bright);
float threeSecondFadeLevel(float t);
float atlasCellLeft(int cell, float inset);
float atlasCellRight(int cell, float inset);
float atlasCellTop(int cell, float inset);
float atlasCellBottom(int cell, float inset);
int32_t currentZoneId(const GameClient* client);
float jumpTransitionFade(const GameClient* client);
void drawCasinoEntranceSign(GameClient* client, WorldPoint site);
int pickupResourceIndex(int pickupKind);

}  // namespace halcyra
