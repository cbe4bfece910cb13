/*
 * Turns a drag between two overview rows into a server request to exchange two hardpoints. The
 * client checks the page, the rows and the slot types itself, then sends the request with the hash
 * stored at the press, and leaves its own slots untouched.
 */
#include "station/transactions/hardpoint_swap.h"

#include "client/game_client.h"
#include "sim/notices.h"
#include "station/active_ship_record.h"
#include "station/ship_overview/ship_overview_panel.h"

namespace halcyra {

namespace {

bool isHardpointRow(int32_t row) {
    return row >= kFirstHardpointRow && row <= kLastHardpointRow;
}

}  // namespace

uint64_t loadoutFingerprint(const GameClient* client) {
    ShipRecord record;
    buildActiveShipRecord(client, record);
    return record.hardpointHash();
}

void swapHardpoints(GameClient* client, int32_t from, int32_t to) {
    // A release on the control it was pressed on is a click of that control.
    if (from == to) {
        handleShipOverviewClick(client, from);
        return;
    }
    if (client->shipOverviewTab != kWeaponsOverviewTab || !isHardpointRow(from) ||
        !isHardpointRow(to))
        return;
    ShipRecord record;
    // The type check reads the ship as it is now, while the request carries the hash from the
    // press.
    buildActiveShipRecord(client, record);
    const int a = from - kFirstHardpointRow;
    const int b = to - kFirstHardpointRow;
    if (!record.canSwapSlots(a, b)) {
        postNotice(client, "HARDPOINT TYPES DO NOT ACCEPT THIS SWAP", 2.0f);
        return;
    }
    if (!client->networkStarted) return;
    // The first slot sits in the low byte and the second in the next: slots 1 and 3 give 1 | (3 <<
    // 8) = 769.
    const auto value = static_cast<uint32_t>(a | (b << 8));
    if (client->network.sendZoneAction(kZoneActionSwapHardpoints, value, 0,
                                       client->shipOverviewPressHash))
        postNotice(client, "REARRANGING HARDPOINTS", 2.0f);
}

}  // namespace halcyra
