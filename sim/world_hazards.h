#pragma once
// Frame timers, hazard areas and the training grounds: what the zone around the own ship does
// to it each frame.
#include "sim/zone_bounds.h"

namespace halcyra {

struct GameClient;
struct ShipPerformance;
struct ShipEnergy;

void updateTrainingGroundsTurrets(GameClient* client, float dt);
void updateSpectatorCamera(GameClient* client, float dt);
void syncPilotFlags(GameClient* client, float dt);
// Lowers the performance and drains the energy for the hazards at `position`.
void applyHazardFieldEffects(GameClient* client, ShipPerformance& performance, ShipEnergy& energy,
                             WorldPoint position, float dt);
bool isWithinNexusRange(const GameClient* client, WorldPoint position);
bool isDockedAtTrainingGrounds(const GameClient* client);
void resetWorldTuning(GameClient* client, bool clearLists);

}  // namespace halcyra
