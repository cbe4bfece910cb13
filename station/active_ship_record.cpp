#include "station/active_ship_record.h"

#include "client/game_client.h"
#include "rules/ship_classes.h"

namespace halcyra {

void buildActiveShipRecord(const GameClient* client, ShipRecord& out) {
    out = ShipRecord{};
    if (client->activeShipClass >= 1 && client->activeShipClass <= kHullClassCount)
        out.hullClass = client->activeShipClass;
}

}  // namespace halcyra
