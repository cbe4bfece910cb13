#include "sim/world_hazards.h"

namespace halcyra {

// Hazards, the training grounds and the spectator view arrive with the server events and travel
// work; until then the zone does nothing to the ship and no one is protected by the Nexus.
void updateTrainingGroundsTurrets(GameClient*, float) {}
void updateSpectatorCamera(GameClient*, float) {}
void syncPilotFlags(GameClient*, float) {}
void applyHazardFieldEffects(GameClient*, ShipPerformance&, ShipEnergy&, WorldPoint, float) {}
bool isWithinNexusRange(const GameClient*, WorldPoint) {
    return false;
}
bool isDockedAtTrainingGrounds(const GameClient*) {
    return false;
}
void resetWorldTuning(GameClient*, bool) {}

}  // namespace halcyra
