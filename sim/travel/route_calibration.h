#pragma once
// The route calibration that runs before a layer transfer: online the server runs it and reports
// it in the own-ship state, offline the client counts it down itself.

namespace halcyra {

struct GameClient;

// One frame of a running route calibration.
void runRouteCalibration(GameClient* client, float dt);
// Ends a running calibration (telling the server when online); says so when `notify` is set.
void cancelRouteCalibration(GameClient* client, bool notify);
// The calibration has run down: the layer transfer begins.
void finishRouteCalibration(GameClient* client);

}  // namespace halcyra
