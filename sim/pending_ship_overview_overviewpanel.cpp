/*
 * Maps an overview category to row identifiers and picks the selected one from the tab and row
 * held in the client. The selection rebuilds the list on each call, so it follows a change of tab
 * or ship class.
 */
#include "sim/pending_ship_overview_overviewpanel.h"

#include <algorithm>

#include "client/game_client.h"
#include "rules/ship_classes.h"

namespace halcyra {

void shipOverviewRowIds(const GameClient* client, int32_t category, std::vector<int32_t>& rows) {
    rows.clear();
    switch (category) {
        case 0:
            rows.push_back(1001);
            break;
        case 1:
            rows.insert(rows.end(), {1002, 1003});
            break;
        case 2:
            rows.push_back(1000);
            break;
        case 4:
            rows.push_back(1005);
            break;
        case 5:
            // Hardpoint rows use their index as identifier: a class with 3 gives 0, 1, 2, apart
            // from the fixed rows at 1000 and above.
            for (int n = 0; n < shipClass(client->activeShipClass).hardpointCount; ++n)
                rows.push_back(n);
            break;
        case 6:
            rows.push_back(1004);
            break;
        default:
            break;
    }
}

int32_t selectedOverviewRowId(const GameClient* client) {
    thread_local std::vector<int32_t> rows;
    shipOverviewRowIds(client, client->shipOverviewTab, rows);
    // Must precede the clamp: without rows the upper bound would be -1, below the lower bound 0,
    // which std::clamp does not allow.
    if (rows.empty()) return -1;
    const auto last = static_cast<int32_t>(rows.size()) - 1;
    return rows[static_cast<size_t>(std::clamp(client->shipOverviewRow, 0, last))];
}

}  // namespace halcyra
