/*
 * Answers the free cargo capacity by rebuilding the active ship's record on each call.
 */
#include "sim/station_steps/cargo_capacity.h"

#include "rules/ship_record.h"
#include "station/active_ship_record.h"

namespace halcyra {

int64_t freeCargoCapacityNow(const GameClient* client) {
    ShipRecord record;
    return buildActiveShipRecord(client, record).freeCargoCapacity();
}

}  // namespace halcyra
