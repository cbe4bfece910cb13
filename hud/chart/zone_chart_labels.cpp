/*
 * Captions the chart's markers without letting the names pile up. placeAndDrawChartLabels projects
 * every entry first, then walks the list twice, focused entries before the rest, so the important
 * names get the best places. drawLabel measures a name, asks placeChartLabel for a spot and
 * records the result, which later captions then avoid. The outcome therefore depends on the
 * drawing order, and the scratch lists must be emptied at the start of each call.
 */
#include "hud/chart/zone_chart_labels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/game_client.h"
#include "hud/chart/location_list.h"
#include "hud/chart/zone_chart.h"
#include "hud/chart/zone_chart_style.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"

namespace halcyra {

namespace {

using namespace chart_style;

// Strict overlap: rectangles that only touch do not count.
bool overlaps(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

UiRect squareAround(Vec2 c, float side) {
    return {c.x - 0.5f * side, c.y - 0.5f * side, side, side};
}

// Moves a span of the given size back inside lo to lo + extent. With lo 0, extent 100 and size 30,
// a start of 90 becomes 70 and one of -5 becomes 0.
float pushedInto(float v, float size, float lo, float extent) {
    if (v > lo + extent - size) return lo + extent - size;
    return std::max(v, lo);
}

// Kinds that are captioned without being focused; the others show their name only under the mouse
// or as the waypoint. Kind 2 joins them when riftDepth is not 0.
bool isLabelledKind(const GameClient* client, uint8_t kind) {
    switch (kind) {
        case 1:
        case 12:
        case 13:
        case 14:
        case 15:
        case 18:
        case 19:
            return true;
        case 2:
            return client->riftDepth != 0;
        default:
            return false;
    }
}

// A waypointId of 0 matches no entry here, so such a waypoint leaves every caption in the ordinary
// text colour.
bool isWaypointEntry(const GameClient* client, const LocationEntry& e) {
    return client->waypointSet && client->waypointId != 0 && client->waypointId == e.id;
}

bool isFocused(const GameClient* client, const LocationEntry& e, size_t index, int32_t hovered) {
    return static_cast<int32_t>(index) == hovered ||
           (client->waypointSet && client->waypointId == e.id);
}

// Scratch space for one call. markers runs parallel to the entry list, placed grows with each
// caption, and upper owns the text that drawLabel's name may view.
struct KeptLabels {
    std::vector<UiRect> placed;
    std::vector<Vec2> markers;
    std::string upper;
};

void drawLabel(GameClient* client, const UiRect& o, const ChartMapRect& m, const LocationEntry& e,
               Vec2 p, float k, Vec2 shipPoint, KeptLabels& kept) {
    TextOverlay& overlay = client->textOverlay;
    std::string_view name = e.name;
    if (overlay.uppercaseLabels) {
        uppercaseKeepingUnits(e.name, &kept.upper);
        name = kept.upper;
    }
    // The width is capped to a share of the map, so a long name wraps; the height below must be
    // measured with this capped width.
    const float w =
        std::min(overlay.measureTextWidth(name, TextStyle::Regular12, k) + kLabelPad * o.height,
                 kLabelMaxWidth * m.w);
    const float h = std::max(overlay.measureWrappedHeight(name, w, TextStyle::Regular12, k),
                             kLabelMinHeight * o.height);
    const float g = kLabelGap * o.height;
    const UiRect ship = squareAround(shipPoint, kLabelShipSquare * h);
    const UiRect r = placeChartLabel(m, p, w, h, g, kept.placed, kept.markers, ship);
    kept.placed.push_back(r);
    // The two nearest places lie at most g + h from the marker, so only captions farther off get a
    // leader line.
    if (std::fabs(r.y - p.y) > g + h) {
        const Vec2 edge{std::clamp(p.x, r.x, r.x + r.width), r.y > p.y ? r.y : r.y + r.height};
        const float dx = edge.x - p.x, dy = edge.y - p.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The leader starts g away from the marker, so a closer edge leaves nothing to draw. The
        // test also keeps d from being zero in the divisions.
        if (d > g) {
            drawLine2D(client, {p.x + dx * g / d, p.y + dy * g / d}, edge,
                       kLeaderWidth * uiScale(client), kTerrain);
        }
    }
    drawRectOutline2D(client, r, kCellPanel, 0.0f);
    overlay.addText(name, r, TextStyle::Regular12, TextAlign::Centre,
                    isWaypointEntry(client, e) ? kWaypoint : kText, k, true);
}

}  // namespace

UiRect placeChartLabel(const ChartMapRect& m, Vec2 p, float w, float h, float g,
                       std::span<const UiRect> placed, std::span<const Vec2> markers,
                       const UiRect& ship) {
    UiRect best{};
    int bestScore = -1;
    for (int j = 0; j < kLabelCandidates; ++j) {
        const int step = j / 2;
        // Even j goes below, odd j above, each step one caption and gap farther. With g 4 and h 12
        // the tops lie at +4, -16, +20, -32, +36 and -48 from the marker.
        const float y = (j % 2 == 0) ? p.y + g + step * (g + h) : p.y - g - h - step * (g + h);
        const UiRect r{pushedInto(p.x - 0.5f * w, w, m.x, m.w), pushedInto(y, h, m.y, m.h), w, h};
        int score = 0;
        for (const UiRect& other : placed)
            score += overlaps(r, other) ? 100 : 0;
        for (const Vec2& marker : markers)
            score += overlaps(r, squareAround(marker, kLabelMarkerSquare * g)) ? 1 : 0;
        score += overlaps(r, ship) ? 1 : 0;
        // The first candidate is always taken, so a crowded map still yields a place. Strict
        // comparison keeps the nearer one on a tie.
        if (bestScore < 0 || score < bestScore) {
            best = r;
            bestScore = score;
        }
        if (score == 0) break;
    }
    return best;
}

void placeAndDrawChartLabels(GameClient* client, const UiRect& o, const ChartMapRect& m, bool full,
                             const std::vector<LocationEntry>& list, int32_t hovered) {
    thread_local KeptLabels kept;
    kept.placed.clear();
    kept.markers.clear();
    // All markers, captioned or not, must be known before the first placement, since captions
    // avoid them all.
    for (const LocationEntry& e : list)
        kept.markers.push_back(chartWorldToScreen(m, e.position));
    const float k = uiScale(client) * (full ? 1.0f : kLabelCellScale);
    const Vec2 ship = chartWorldToScreen(m, {client->entities[0].x, client->entities[0].y});
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < list.size(); ++i) {
            const LocationEntry& e = list[i];
            const bool focused = isFocused(client, e, i, hovered);
            // Pass 0 takes the focused entries and pass 1 the labelled remainder, so no entry is
            // captioned twice.
            if (pass == 0 ? !focused : (focused || !isLabelledKind(client, e.kind))) continue;
            drawLabel(client, o, m, e, kept.markers[i], k, ship, kept);
        }
    }
}

}  // namespace halcyra
