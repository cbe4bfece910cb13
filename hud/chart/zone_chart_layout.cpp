// The chart's geometry: every rectangle its drawing and its hit test share, and the projection.
#include <algorithm>
#include <cmath>
#include <vector>

#include "client/game_client.h"
#include "hud/chart/location_list.h"
#include "hud/chart/zone_chart.h"
#include "render/ui/ui_layout.h"
#include "sim/flight/navigation_commands.h"

namespace halcyra {
namespace {

// The overlay, as fractions of the letterbox (main display) or of the companion's own view.
constexpr UiRect kMainOverlay{0.012f, 0.012f, 0.976f, 0.976f};
constexpr UiRect kUplinkFailureOverlay{0.24f, 0.25f, 0.52f, 0.5f};
constexpr UiRect kCompanionMapOverlay{0.012f, 0.06f, 0.976f, 0.92f};
constexpr UiRect kCompanionCellOverlay{0.018f, 0.065f, 0.482f, 0.4575f};

// The box the map is fitted into, as fractions of the overlay.
constexpr UiRect kFullMapBox{0.055f, 0.205f, 0.64f, 0.61f};
constexpr UiRect kCellMapBox{0.045f, 0.19f, 0.91f, 0.64f};

// The list column of the full layout, fractions of the overlay; its rows and pager are
// fractions of the column.
constexpr UiRect kListColumn{0.735f, 0.205f, 0.225f, 0.68f};
constexpr float kFirstRowTop = 0.37f;
constexpr float kRowPitch = 0.069f;
constexpr float kRowHeight = 0.066f;
constexpr UiRect kListPager{0.52f, 0.302f, 0.48f, 0.052f};
constexpr UiRect kPagerEnd{0.91f, 0.302f, 0.09f, 0.052f};

// Full layout buttons. The close box is square, sized from g = 0.87 of the overlay height.
constexpr float kCloseBase = 0.87f;
constexpr float kCloseInset = 0.022f;  // of g, from the top and the right edge at 0.98
constexpr float kCloseRight = 0.98f;
constexpr float kCloseMinSide = 0.04f;  // of the letterbox height
constexpr float kCloseSide = 0.045f;    // of g
// The waypoint box under the map (0.84 of the overlay, 0.115 high) holds CLEAR and the
// bookmark buttons in its lower half.
constexpr float kWaypointBoxTop = 0.84f;
constexpr float kWaypointBoxHeight = 0.115f;
constexpr float kBoxButtonTop = 0.48f;     // of the box height
constexpr float kBoxButtonHeight = 0.46f;  // of the box height
constexpr float kClearLeft = 0.8f;         // of the map width
constexpr float kClearWidth = 0.18f;
constexpr float kBookmarkButtonLeft = 0.02f;
constexpr float kBookmarkButtonPitch = 0.19f;
constexpr float kBookmarkButtonWidth = 0.175f;
constexpr float kPagerArrowWidth = 0.16f;  // of the pager
constexpr UiRect kPhaseJumpButton{0.735f, 0.91f, 0.225f, 0.052f};
constexpr UiRect kFindUnchartedButton{0.735f, 0.795f, 0.225f, 0.047f};
// Companion cell: PHASE JUMP at the right, CLEAR at the left of the bottom strip.
constexpr UiRect kCellPhaseJumpButton{0.58f, 0.865f, 0.375f, 0.095f};
constexpr UiRect kCellOtherButton{0.045f, 0.865f, 0.2f, 0.095f};

// The heading popup, in letterbox heights.
constexpr float kPopupPadding = 0.011f;
constexpr float kPopupHeight = 0.036f;

// The bookmark dialog, fractions of the overlay; its buttons fractions of the dialog.
constexpr UiRect kBookmarkDialog{0.27f, 0.32f, 0.46f, 0.3f};
constexpr UiRect kDialogSaveButton{0.06f, 0.72f, 0.41f, 0.2f};
constexpr UiRect kDialogCancelButton{0.53f, 0.72f, 0.41f, 0.2f};

// The uplink failure screen's buttons, fractions of its overlay.
constexpr UiRect kUplinkPrimaryButton{0.055f, 0.74f, 0.53f, 0.17f};
constexpr UiRect kUplinkSecondaryButton{0.635f, 0.74f, 0.31f, 0.17f};

// A marker is picked within this share of the overlay height.
constexpr float kMarkerPickRadius = 0.017f;

UiRect viewRect(const GameClient* client) {
    return client->companionPass ? layoutInputs(client).companionViewRect : letterboxRect(client);
}

UiRect waypointBoxButtonRow(const UiRect& o, const ChartMapRect& m, float left, float width) {
    const float k = kWaypointBoxHeight * o.height;
    return {m.x + left * m.w, o.y + kWaypointBoxTop * o.height + kBoxButtonTop * k, width * m.w,
            kBoxButtonHeight * k};
}

UiRect closeButtonRect(const GameClient* client, const UiRect& o) {
    const float g = kCloseBase * o.height;
    const float a = std::max(kCloseMinSide * letterboxRect(client).height, kCloseSide * g);
    return {o.x + kCloseRight * o.width - kCloseInset * g - a, o.y + kCloseInset * g, a, a};
}

}  // namespace

bool isFullChartLayout(const GameClient* client) {
    return !client->companionPass || client->companion.chartOpen;
}

UiRect zoneChartOverlayRect(const GameClient* client) {
    if (!client->companionPass)
        return subRect(letterboxRect(client),
                       client->uplinkFailureScreen ? kUplinkFailureOverlay : kMainOverlay);
    return subRect(viewRect(client),
                   client->companion.chartOpen ? kCompanionMapOverlay : kCompanionCellOverlay);
}

ChartMapRect zoneChartMapRect(const GameClient* client) {
    const UiRect o = zoneChartOverlayRect(client);
    const UiRect box = subRect(o, isFullChartLayout(client) ? kFullMapBox : kCellMapBox);
    ChartMapRect m;
    if (const ZoneLayout* layout = client->network.zoneLayout()) {
        // A half extent that is not a number falls to 1 as well.
        m.hx = std::max(1.0f, layout->halfWidth);
        m.hy = std::max(1.0f, layout->halfHeight);
    }
    m.s = std::min(box.width / (2 * m.hx), box.height / (2 * m.hy));
    m.w = 2 * m.hx * m.s;
    m.h = 2 * m.hy * m.s;
    m.x = box.x + (box.width - m.w) / 2;
    m.y = box.y + (box.height - m.h) / 2;
    return m;
}

Vec2 chartWorldToScreen(const ChartMapRect& m, WorldPoint world) {
    return {m.x + (world.x + m.hx) * m.s, m.y + (world.y + m.hy) * m.s};
}

WorldPoint chartScreenToWorld(const ChartMapRect& m, float x, float y) {
    return {(x - m.x) / m.s - m.hx, (y - m.y) / m.s - m.hy};
}

bool chartMapContains(const ChartMapRect& m, float x, float y) {
    return rectContains(UiRect{m.x, m.y, m.w, m.h}, x, y);
}

bool zoneChartPointAt(const ChartMapRect& m, float x, float y, WorldPoint* point) {
    if (!chartMapContains(m, x, y) || !(m.s > 0)) return false;
    *point = chartScreenToWorld(m, x, y);
    return true;
}

UiRect zoneListColumnRect(const GameClient* client) {
    return subRect(zoneChartOverlayRect(client), kListColumn);
}

UiRect zoneListRowRect(const GameClient* client, int32_t row) {
    const UiRect c = zoneListColumnRect(client);
    return {c.x, c.y + c.height * (kFirstRowTop + kRowPitch * static_cast<float>(row)), c.width,
            kRowHeight * c.height};
}

UiRect zoneListPagerRect(const GameClient* client) {
    return subRect(zoneListColumnRect(client), kListPager);
}

UiRect zoneChartButtonRect(const GameClient* client, int32_t code) {
    const UiRect o = zoneChartOverlayRect(client);
    if (!isFullChartLayout(client))
        return subRect(o, code == kChartPhaseJump ? kCellPhaseJumpButton : kCellOtherButton);
    switch (code) {
        case kChartClose:
            return closeButtonRect(client, o);
        case kChartClearWaypoint:
            return waypointBoxButtonRow(o, zoneChartMapRect(client), kClearLeft, kClearWidth);
        case kChartPreviousPage:
        case kChartNextPage: {
            const UiRect p = zoneListPagerRect(client);
            const float left = code == kChartNextPage ? 1.0f - kPagerArrowWidth : 0.0f;
            return {p.x + left * p.width, p.y, kPagerArrowWidth * p.width, p.height};
        }
        case kChartSaveBookmark:
        case kChartDeleteBookmark:
        case kChartApproach:
        case kChartReloadBookmarks:
            return waypointBoxButtonRow(
                o, zoneChartMapRect(client),
                kBookmarkButtonLeft +
                    kBookmarkButtonPitch * static_cast<float>(code - kChartSaveBookmark),
                kBookmarkButtonWidth);
        case kChartPhaseJump:
            return subRect(o, kPhaseJumpButton);
        case kChartFindUncharted:
            return subRect(o, kFindUnchartedButton);
        default:
            return subRect(zoneListColumnRect(client), kPagerEnd);
    }
}

UiRect setHeadingButtonRect(const GameClient* client) {
    const ChartMapRect b = zoneChartMapRect(client);
    const float lh = letterboxRect(client).height;
    const float w = client->textOverlay.measureTextWidth(formatSetHeadingLabel(client),
                                                         TextStyle::Regular14, uiScale(client)) +
                    2 * kPopupPadding * lh;
    const float h = kPopupHeight * lh;
    const float ax = b.x + client->headingPopup.pickFx * b.w;
    const float ay = b.y + client->headingPopup.pickFy * b.h;
    const float x = ax > b.x + b.w - w ? b.x + b.w - w : std::max(ax, b.x);
    const float y = ay > b.y + b.h - h ? b.y + b.h - h : std::max(ay, b.y);
    return {x, y, w, h};
}

UiRect bookmarkDialogRect(const GameClient* client) {
    return subRect(zoneChartOverlayRect(client), kBookmarkDialog);
}

UiRect bookmarkDialogButtonRect(const GameClient* client, int32_t code) {
    return subRect(bookmarkDialogRect(client),
                   code == kChartDialogSave ? kDialogSaveButton : kDialogCancelButton);
}

UiRect uplinkFailureButtonRect(const GameClient* client, int32_t button) {
    return subRect(zoneChartOverlayRect(client),
                   button == 0 ? kUplinkPrimaryButton : kUplinkSecondaryButton);
}

int32_t nearestChartMarker(const GameClient* client, float x, float y) {
    return nearestChartMarker(client, buildLocationList(client), x, y);
}

int32_t nearestChartMarker(const GameClient* client, const std::vector<LocationEntry>& list,
                           float x, float y) {
    const float r = kMarkerPickRadius * zoneChartOverlayRect(client).height;
    const float threshold = r * r;
    const ChartMapRect m = zoneChartMapRect(client);
    int32_t best = -1;
    float bestDistance = threshold;
    for (size_t i = 0; i < list.size(); ++i) {
        const Vec2 p = chartWorldToScreen(m, list[i].position);
        const float d = (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y);
        if (d < bestDistance) {
            best = static_cast<int32_t>(i);
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace halcyra
