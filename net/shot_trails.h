#pragma once
// The drawn trails of shots in flight, kept behind NetworkClient::objectUpdates.

#include <cstdint>

#include "net/replicated_records.h"
#include "net/zone_snapshot.h"

namespace halcyra {

// Updates the trail of `shot` as of server tick `tick`.
void recordShotTrail(ObjectUpdates& trails, const ZoneShot& shot, uint32_t tick);

}  // namespace halcyra
