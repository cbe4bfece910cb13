#pragma once
// Travel between zones: transfer stages, gate transit, the unknown portal, undocking and
// waypoint arrival.

namespace halcyra {

struct GameClient;

// True while a transfer stage runs; the frame then ends.
bool transferWaitStep(GameClient* client, float dt);
void transitStep(GameClient* client);
void enterUnknownPortal(GameClient* client);
void collapseUnknownPortal(GameClient* client);
void runUndockStep(GameClient* client);
void checkWaypointArrival(GameClient* client);
void releaseGateContacts(GameClient* client);

}  // namespace halcyra
