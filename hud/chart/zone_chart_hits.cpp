// What a point on the chart means, which buttons are live, and the right-button heading pick.
#include <cmath>
#include <vector>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "hud/chart/chart_survey.h"
#include "hud/chart/location_list.h"
#include "hud/chart/zone_chart.h"
#include "render/ui/panel_pointer.h"
#include "render/ui/ui_layout.h"
#include "sim/flight/navigation_commands.h"
#include "sim/travel/phase_jump.h"

namespace halcyra {
namespace {

// The sender refuses a bookmark of a zone index outside 0-5, so those zones save none.
constexpr int32_t kBookmarkZoneLimit = 6;

// A requestId of 0 means no bookmark request is in flight. Save, delete and approach all wait for
// that, so a second request cannot start over the first.
bool bookmarkRequestPending(const GameClient* client) {
    return client->bookmarkSaveStatus.requestId != 0;
}

// zoneChartButtonRect gives every cell code except PHASE JUMP the same bottom-left rectangle, so
// admitting a third code here would put it on top of CLEAR.
bool isCellButton(int32_t code) {
    return code == kChartClearWaypoint || code == kChartPhaseJump;
}

bool isOpenAnywhere(int32_t code) {
    return code == kChartClose || code == kChartPreviousPage || code == kChartNextPage;
}

// Full layout only. isChartButtonEnabled first drops the codes that are dead outside a surface
// system, so this function does not test for one. Unlisted codes stay disabled.
bool surfaceButtonEnabled(const GameClient* client, int32_t code) {
    const bool waypoint = client->waypointSet != 0;
    const bool pending = bookmarkRequestPending(client);
    switch (code) {
        case kChartClose:
        case kChartReloadBookmarks:
            return true;
        case kChartClearWaypoint:
            return waypoint;
        case kChartPreviousPage:
        case kChartNextPage:
            return zoneListPageCount(client) > 1;
        case kChartSaveBookmark:
            return waypoint && !pending && client->currentZoneKind >= 0 &&
                   client->currentZoneKind < kBookmarkZoneLimit;
        case kChartDeleteBookmark:
            // Slot 0 is a valid selection; a negative slot means none.
            return client->selectedBookmarkSlot >= 0 && !pending;
        case kChartApproach:
            return waypoint && !pending && !isPilotShipLaunched(client);
        case kChartPhaseJump:
            return canStartPhaseJump(client);
        case kChartFindUncharted: {
            const ZoneChartMask& mask = client->network.zoneChartMask();
            // The total is taken from the mask because masks come in two grid sizes. The button
            // goes dead once every cell is charted.
            return isSurveyableZone(client) && mask.chartedCount < chartMaskCellTotal(mask);
        }
        default:
            return false;
    }
}

// A map point: the marker under it, else the point itself.
int32_t mapCode(const GameClient* client, const std::vector<LocationEntry>& list, float x,
                float y) {
    // Tested before the markers, so a marker near the border cannot be picked from outside the map
    // although its pick radius reaches there.
    if (!chartMapContains(zoneChartMapRect(client), x, y)) return kChartNothing;
    const int32_t marker = nearestChartMarker(client, list, x, y);
    return marker < 0 ? kChartMapPoint : kChartLocationBase + marker;
}

int32_t listRowCode(const GameClient* client, const std::vector<LocationEntry>& list, float x,
                    float y) {
    const auto entries = static_cast<int64_t>(list.size());
    // Widened to 64 bits before the multiplication. If a page held 8 rows, row 2 of page 1 would
    // be entry 1 * 8 + 2 = 10.
    const int64_t first =
        static_cast<int64_t>(zoneListCurrentPage(client, list.size())) * kLocationRowsPerPage;
    // The second condition ends a partly filled last page, so the blank rows below it hit nothing.
    for (int32_t row = 0; row < kLocationRowsPerPage && first + row < entries; ++row)
        if (rectContains(zoneListRowRect(client, row), x, y))
            return kChartLocationBase + static_cast<int32_t>(first + row);
    return kChartNothing;
}

}  // namespace

// Rejects codes outside the button range, then applies the layout: the companion cell has two
// buttons and needs a surface system, the full layout keeps close and paging everywhere.
bool isChartButtonShown(const GameClient* client, int32_t code) {
    if (code < 0 || code >= kChartButtonCount) return false;
    if (!isFullChartLayout(client)) return isInSurfaceSystem(client) && isCellButton(code);
    return isOpenAnywhere(code) || isInSurfaceSystem(client);
}

bool isChartButtonEnabled(const GameClient* client, int32_t code) {
    if (!isFullChartLayout(client)) {
        if (!isInSurfaceSystem(client)) return false;
        if (code == kChartClearWaypoint) return client->waypointSet != 0;
        return code == kChartPhaseJump && canStartPhaseJump(client);
    }
    if (isInSurfaceSystem(client)) return surfaceButtonEnabled(client, code);
    return isOpenAnywhere(code) && surfaceButtonEnabled(client, code);
}

// Tests from the topmost layer down: heading popup, bookmark dialog, buttons, list rows, map. The
// first layer hit decides, so a new element has to be placed here in the order it covers the
// others.
int32_t hitTestZoneChartPanel(const GameClient* client, float x, float y) {
    // A popup that cannot be used still swallows the point, so a click on it does not reach the
    // map underneath.
    if (headingPopupLive(client) && rectContains(setHeadingButtonRect(client), x, y))
        return canUseNavigation(client, false) ? kChartSetHeading : kChartNothing;
    // The open dialog is modal: a point beside its two buttons means nothing, even over a live
    // chart button.
    if (client->bookmarkDialogOpen) {
        for (const int32_t code : {kChartDialogSave, kChartDialogCancel})
            if (rectContains(bookmarkDialogButtonRect(client, code), x, y)) return code;
        return kChartNothing;
    }
    for (int32_t code = 0; code < kChartButtonCount; ++code) {
        if (!isChartButtonShown(client, code) ||
            !rectContains(zoneChartButtonRect(client, code), x, y))
            continue;
        // A disabled button also ends the search instead of letting the point through to the map
        // or list.
        return isChartButtonEnabled(client, code) ? code : kChartNothing;
    }
    if (!isInSurfaceSystem(client)) return kChartNothing;
    // Built once for rows and markers, so both return indices into the same order.
    const std::vector<LocationEntry> list = buildLocationList(client);
    if (isFullChartLayout(client)) {
        const int32_t row = listRowCode(client, list, x, y);
        if (row != kChartNothing) return row;
    }
    return mapCode(client, list, x, y);
}

// While the failure screen is up, the result is its button number 0 or 1, not a chart code. Both
// ranges start at 0, so a caller must check uplinkFailureScreen to tell them apart.
int32_t hitTestZoneChartOverlay(const GameClient* client, float x, float y) {
    if (!client->uplinkFailureScreen)
        return client->zoneChartOpen ? hitTestZoneChartPanel(client, x, y) : kChartNothing;
    for (const int32_t button : {0, 1}) {
        if (button == 0 && client->uplinkReconnecting) continue;
        if (rectContains(uplinkFailureButtonRect(client, button), x, y)) return button;
    }
    return kChartNothing;
}

void pickHeadingOnChart(GameClient* client, float x, float y) {
    HeadingPopup& popup = client->headingPopup;
    // Cleared before any early return, so a failed pick also hides the previous popup.
    popup.shown = 0;
    popup.pressed = 0;
    if (!isSurveyableZone(client) || client->bookmarkDialogOpen) return;
    const ChartMapRect m = zoneChartMapRect(client);
    WorldPoint w{};
    if (!zoneChartPointAt(m, x, y, &w)) return;
    const float dx = w.x - client->entities[0].x;
    const float dy = w.y - client->entities[0].y;
    // Within one world unit of the ship there is no useful direction: an offset of (0.6, 0.6)
    // gives 0.72 and is refused. The negated form refuses NaN as well.
    if (!(dx * dx + dy * dy >= 1.0f)) return;
    popup.headingDegrees = headingDegrees(std::atan2(dy, dx));
    popup.zoneInstance = client->zoneInstanceId;
    popup.pickTime = client->clientClock;
    // Kept as fractions of the map, so setHeadingButtonRect finds the same spot after a resize:
    // 0.25 on a map 800 wide is 200 from its left edge.
    popup.pickFx = (x - m.x) / m.w;
    popup.pickFy = (y - m.y) / m.h;
    popup.shown = 1;
    client->pressedChartButton = kChartNothing;
}

bool onZoneMapWheel(GameClient* client, float, float, int32_t) {
    return client->zoneChartOpen || client->uplinkFailureScreen;
}

}  // namespace halcyra
