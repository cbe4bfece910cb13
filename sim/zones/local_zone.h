#pragma once
// The local universe: the stored zone records, moving between a record and the live zone, and
// the entry through a gate, which generates the far zone the first time it is used.

#include <cstdint>

#include "sim/zones/zone_record.h"

namespace halcyra {

struct GameClient;

// The live zone captured as a record (ship slots 1-177 copied whole).
ZoneRecord& resetZoneRecord(const GameClient* client, ZoneRecord& record);

// Writes the live zone back into its record; nothing in the wreckage field or for a current
// index outside the list.
void storeCurrentZone(GameClient* client);

// Every field of `record` replaced by the source's; the lists are moved, not copied.
void moveAssignZoneRecord(ZoneRecord& record, ZoneRecord&& source);

// Makes record `index` the live zone; false (and nothing changed) for an index outside the list.
bool activateLocalZone(GameClient* client, int64_t index);

// The gate transfer through the selected gate. False when nothing happened: a gate index out of
// range, or a far zone that could not be generated (then the zone left is live again, as left).
bool enterSelectedGate(GameClient* client);

}  // namespace halcyra
