#pragma once
// The route calibration that runs before a layer transfer.

namespace halcyra {

struct GameClient;

// One frame of a running route calibration.
void runRouteCalibration(GameClient* client, float dt);
// Ends a running calibration (telling the server when online); says so when `notify` is set.
void cancelRouteCalibration(GameClient* client, bool notify);

}  // namespace halcyra
