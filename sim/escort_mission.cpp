#include "sim/escort_mission.h"

namespace halcyra {

// Escort missions arrive with the server events and travel work; until then none ever ends and
// no route is known.
bool isEscortMissionOver(const GameClient*) {
    return false;
}
std::span<const WorldPoint> escortRoutePoints(const GameClient*) {
    return {};
}

}  // namespace halcyra
