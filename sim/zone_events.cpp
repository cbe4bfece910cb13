#include "sim/zone_events.h"

namespace halcyra {

// Filled in later with the server-event applier.
void applyZoneEvents(GameClient*) {}

}  // namespace halcyra
