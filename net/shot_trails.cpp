#include "net/shot_trails.h"

namespace halcyra {

// Filled in later with the zone transfers.
void recordShotTrail(ObjectUpdates&, const ZoneShot&, uint32_t) {}

}  // namespace halcyra
