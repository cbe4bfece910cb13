#include "sim/network_step.h"

namespace halcyra {

// The connection and zone entry arrive with the connection work; until then the client plays
// its local universe and nothing comes from a server.
void networkStep(GameClient*, float, FlightControlBits) {}

}  // namespace halcyra
