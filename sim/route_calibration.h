#pragma once
// The route calibration that runs before a layer transfer.

namespace halcyra {

struct GameClient;

// One frame of a running route calibration.
void runRouteCalibration(GameClient* client, float dt);

}  // namespace halcyra
