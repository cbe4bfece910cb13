#include "sim/zone_travel.h"

namespace halcyra {

// Travel arrives with the server events and travel work; until then no transfer, transit,
// portal or undock ever runs.
bool transferWaitStep(GameClient*, float) {
    return false;
}
void transitStep(GameClient*) {}
void enterUnknownPortal(GameClient*) {}
void collapseUnknownPortal(GameClient*) {}
void runUndockStep(GameClient*) {}
void checkWaypointArrival(GameClient*) {}
void releaseGateContacts(GameClient*) {}

}  // namespace halcyra
