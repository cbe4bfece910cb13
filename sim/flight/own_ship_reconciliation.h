#pragma once
// Keeps the shown own ship continuous when the server's pose corrects it (see
// sim/flight/pose_correction.h). `decayCorrectionOffset` is declared with the frame's steps in
// sim/simulation.h.

#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;

// Called right after the own ship was moved to the corrected pose, with the pose it had just
// before: moves the jump into the correction offset, or drops the offset when the jump is too
// large or the shown ship would sit in an obstacle.
void reconcileOwnShipPosition(GameClient* client, WorldPoint previousPosition,
                              WorldPoint previousVelocity, float previousAngle);

// Drops the whole offset.
void clearCorrectionOffset(GameClient* client);

}  // namespace halcyra
