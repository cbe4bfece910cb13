#pragma once
// The hold of the ship the pilot flies, as the live client state has it: what its capacity
// units leave free for cargo once the system bays have taken theirs.

#include <cstdint>

namespace halcyra {

struct GameClient;

// The active ship's free capacity units, from the record built from the live state.
int64_t freeCargoCapacityNow(const GameClient* client);

}  // namespace halcyra
