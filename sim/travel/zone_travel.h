#pragma once
// sim/travel/: travel: zone transfers and gates, the frequency layers, phase jumps, route
// calibration, docking and the dock buttons. May include: client/, the other game folders and the
// shell's services, the lower libraries.
//
// Travel between zones: transfer stages, gate transit, the unknown portal, undocking and
// waypoint arrival.

#include <array>

namespace halcyra {

struct GameClient;

// Seconds each transfer stage lasts, by stage 1-7; stage 1 is entered by the transit start. The
// stage timer counts down from it, and the transfer effects drawn read how far it has run.
inline constexpr std::array<float, 8> kTransferStageSeconds = {0.0f,  0.78f, 0.42f, 1.5f,
                                                               20.0f, 0.52f, 0.78f, 1.5f};

// True while a transfer stage runs; the frame then ends.
bool transferWaitStep(GameClient* client, float dt);
void transitStep(GameClient* client);
void enterUnknownPortal(GameClient* client);
void collapseUnknownPortal(GameClient* client);
void runUndockStep(GameClient* client);
void checkWaypointArrival(GameClient* client);
void releaseGateContacts(GameClient* client);

}  // namespace halcyra
