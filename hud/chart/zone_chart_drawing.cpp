/*
 * Draws one frame of the navigation chart, back to front, from the client state. drawZoneNavChart
 * is the entry: it leaves when there is no zone layout, works out the overlay and map rectangles
 * once and hands them to the helpers, which place their parts as fractions of those rectangles.
 * The full layout and the reduced companion cell share this path, with `full` switching the
 * legend, list, status line and dialog on. The location list is filled once a frame and then
 * serves the hover test, the markers, the rows and the labels, so an index means the same entry in
 * each of them. Marker shape and colour are chosen separately from the entry's kind and flags, and
 * drawZoneChartShapes turns the shape code into lines and circles.
 */
#include "hud/chart/zone_chart_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "hud/chart/bookmark_dialog.h"
#include "hud/chart/chart_survey.h"
#include "hud/chart/location_list.h"
#include "hud/chart/phase_jump_tooltip.h"
#include "hud/chart/zone_chart.h"
#include "hud/chart/zone_chart_labels.h"
#include "hud/chart/zone_chart_map_layer.h"
#include "hud/chart/zone_chart_style.h"
#include "hud/chart/zone_region_cache.h"
#include "render/ui/button_widget.h"
#include "render/ui/panel_pointer.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "render/world/world_markers.h"
#include "rules/frequency_layers.h"
#include "rules/number_format.h"
#include "sim/events/bookmark_save_status.h"
#include "sim/travel/layer_travel.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

using namespace chart_style;

// What the frame keeps from one chart to the next, so an unchanged chart allocates nothing.
struct KeptChartTexts {
    // Filled by drawZoneNavChart before drawListAndMarkers reads it through kept(); called earlier
    // in the frame, that function would show the previous frame's entries.
    std::vector<LocationEntry> list;
    // Scratch strings with several users: `distance` serves the list rows and the waypoint,
    // `subtitle` the cell's second line and the right header. Each user writes its string just
    // before drawing it, so no text may be expected to last past the next helper call.
    std::string title, subtitle, size, survey, number, distance;
    // Outline points of one nexus ellipse at a time; the vector keeps its capacity between
    // ellipses and frames.
    std::vector<Vec2> points;
};

// The record is thread_local, so each thread that draws has its own and no lock is needed. The
// reference stays valid for the life of the thread, but its contents change with every helper that
// writes to it.
KeptChartTexts& kept() {
    thread_local KeptChartTexts texts;
    return texts;
}

// Maps fractions of a rectangle to a point: with x 100, width 200 and fx 0.5 the result's x is
// 200. Fractions outside 0 to 1 give points outside the rectangle.
Vec2 at(const UiRect& r, float fx, float fy) {
    return {r.x + fx * r.width, r.y + fy * r.height};
}

// Gives an index that is fit for frequencyLayerTable: a zone kind that is not a frequency layer
// falls back to entry 0 instead of indexing the table with a foreign value.
uint8_t layerShown(const GameClient* client) {
    return isFrequencyLayer(client->currentZoneKind) ? static_cast<uint8_t>(client->currentZoneKind)
                                                     : 0;
}

// The layer's carrier frequency and its security label, as the right header and the companion
// subtitle show them.
void layerSecurityText(const GameClient* client, std::string& out) {
    const uint8_t layer = layerShown(client);
    // The frequency does not use the fallback index: outside the frequency layers it is formatted
    // from 0, while the label still comes from table entry 0.
    const uint32_t code =
        isFrequencyLayer(client->currentZoneKind) ? layerTableValue(client->currentZoneKind) : 0;
    out = formatTerahertz(code);
    out += " \xC2\xB7 ";
    out += frequencyLayerTable[layer].securityLabel;
}

void titleText(const GameClient* client, std::string& out) {
    out.clear();
    // The rift test comes first and returns, so inside a rift the depth replaces the zone name and
    // the ESCORT or PILOT CHART suffix is not added.
    if (client->riftDepth != 0) {
        out = "FREQUENCY RIFT \xC2\xB7 DEPTH ";
        out += std::to_string(client->riftDepth);
        return;
    }
    out = isFrequencyLayer(client->currentZoneKind)
              ? frequencyLayerTable[client->currentZoneKind].name
              : std::string_view("CURRENT ZONE");
    out += client->escortInstance ? " \xC2\xB7 ESCORT" : " \xC2\xB7 PILOT CHART";
}

// Uses the same precedence as the title: rift, then escort instance, then the layer's frequency
// and security label.
void rightHeaderText(const GameClient* client, std::string& out) {
    if (client->riftDepth != 0) {
        out = "HOSTILE \xC2\xB7 DEPTH ";
        out += std::to_string(client->riftDepth);
    } else if (client->escortInstance) {
        out = "ESCORT INSTANCE";
    } else {
        layerSecurityText(client, out);
    }
}

void surveyText(const ZoneLayout& layout, const ZoneChartMask& mask, std::string& out) {
    out.clear();
    // An uncharted layout leaves the text empty. The separator is part of this text, so the size
    // line ends cleanly after its unit when nothing follows.
    if (!(layout.flags & kLayoutCharted)) return;
    const uint32_t total = chartMaskCellTotal(mask);
    // Capped at the total, so the share stays at or below 100 and the unsigned subtraction for the
    // cells left cannot wrap.
    const uint32_t charted = std::min(mask.chartedCount, total);
    out = " \xC2\xB7 ";
    // The 100.0 makes the product a double, so large counts do not overflow 32 bits. Four decimals
    // are kept until the last cell is charted: 199999 of 200000 gives 99.9995 with 1 cell left,
    // and only a complete survey is shown without decimals.
    out += formatFixed(static_cast<float>(charted * 100.0 / total), charted == total ? 0 : 4);
    out += "% \xC2\xB7 ";
    out += formatSignedThousands(static_cast<int32_t>(total - charted));
    out += " CELLS LEFT";
}

// Rounds to the nearest whole unit, halves away from zero: 1499.5 becomes 1500.
void distanceText(float length, std::string& out) {
    out = formatSignedThousands(static_cast<int32_t>(std::lround(length)));
    out += " Rz";
}

void fillRect(GameClient* client, const UiRect& r, const Color& colour) {
    drawFilledRect(client, {r.x, r.y}, r.width, r.height, colour);
}

void drawHeader(GameClient* client, const UiRect& o, bool full, const ZoneLayout& layout) {
    KeptChartTexts& t = kept();
    titleText(client, t.title);
    drawTextInRect(client, t.title, o, full ? kTitleFull : kTitleCell,
                   full ? TextStyle::Bold26 : TextStyle::Semibold14, kText, TextAlign::Leading,
                   false);
    // The reduced cell has room for the title and one subtitle, so it returns here; the size line,
    // survey share and separator belong to the full layout.
    if (!full) {
        if (client->riftDepth != 0)
            t.subtitle = "HOSTILE";
        else if (client->escortInstance)
            t.subtitle = "ESCORT INSTANCE";
        else
            layerSecurityText(client, t.subtitle);
        drawTextInRect(client, t.subtitle, o, kSubtitleCell, TextStyle::Regular12, kAccent,
                       TextAlign::Leading, false);
        return;
    }
    surveyText(layout, client->network.zoneChartMask(), t.survey);
    t.size = "NAVIGATION ARRAY  \xC2\xB7  ";
    // The layout holds half extents, so they are doubled for display: a half width of 4000 is
    // written as 8000.
    t.size += formatSignedThousands(static_cast<int32_t>(std::lround(2.0f * layout.halfWidth)));
    t.size += " x ";
    t.size += formatSignedThousands(static_cast<int32_t>(std::lround(2.0f * layout.halfHeight)));
    t.size += " Rz";
    t.size += t.survey;
    drawTextInRect(client, t.size, o, kSizeLine, TextStyle::Regular14, kText, TextAlign::Leading,
                   false);
    rightHeaderText(client, t.subtitle);
    drawTextInRect(client, t.subtitle, o, kRightHeader, TextStyle::Regular14, kAccent,
                   TextAlign::Trailing, false);
    drawLine2D(client, at(o, kSeparatorLeft, kSeparatorY), at(o, kSeparatorRight, kSeparatorY),
               1.0f, kGrid);
}

void drawGrid(GameClient* client, const UiRect& o, const ChartMapRect& m) {
    drawRectOutline2D(client, UiRect{m.x, m.y, m.w, m.h}, kText, 1.0f);
    // Each label is a single character followed by a terminating zero. The numbers start at '1',
    // so this scheme reaches '9' and kGridDivisions must not go above nine.
    char letter[2] = {'A', 0};
    char number[2] = {'1', 0};
    for (int l = 0; l < kGridDivisions; ++l) {
        // Labels sit in the middle of their column or row, hence the half step: with 8 divisions
        // the first is at 0.5 / 8 = 0.0625 of the map's side.
        const float f = (l + 0.5f) / kGridDivisions;
        letter[0] = static_cast<char>('A' + l);
        number[0] = static_cast<char>('1' + l);
        drawTextInRect(
            client, letter,
            UiRect{m.x + m.w * f - kGridLetterHalfWidth * m.w, m.y - kGridLetterRise * o.height,
                   kGridLetterWidth * m.w, kGridLabelHeight * o.height},
            {0, 0, 1, 1}, TextStyle::Regular12, kText, TextAlign::Centre, false);
        drawTextInRect(client, number,
                       UiRect{m.x - kGridNumberOffset * o.width,
                              m.y + m.h * f - 0.5f * kGridLabelHeight * o.height,
                              kGridNumberWidth * o.width, kGridLabelHeight * o.height},
                       {0, 0, 1, 1}, TextStyle::Regular12, kText, TextAlign::Centre, false);
        // The line at division 0 would fall on the map's outline, which is already drawn. The far
        // edge needs no line either, as the loop ends one short of it.
        if (l == 0) continue;
        const float g = static_cast<float>(l) / kGridDivisions;
        drawLine2D(client, {m.x + m.w * g, m.y}, {m.x + m.w * g, m.y + m.h}, 1.0f, kGrid);
        drawLine2D(client, {m.x, m.y + m.h * g}, {m.x + m.w, m.y + m.h * g}, 1.0f, kGrid);
    }
}

// Any one of these four states turns off both the sensor ring and the containers, because
// drawZoneNavChart takes the detection range as 0 when this is false.
bool sensorShown(const GameClient* client) {
    return !client->spectatorView && !client->unknownPortalFlag && !client->escortInstance &&
           !isPilotShipLaunched(client);
}

WorldPoint ownShipPoint(const GameClient* client) {
    return {client->entities[0].x, client->entities[0].y};
}

// Draws the detection circle as short chords, each clipped to the map. The map itself does not
// wrap, so on every wrapping axis the circle is repeated one zone extent to either side: one
// circle without wrapping, three with one wrapping axis, nine with two.
void drawSensorRing(GameClient* client, const ChartMapRect& m, const ZoneLayout& layout,
                    float range) {
    const WorldPoint ship = ownShipPoint(client);
    const int kxMax = (layout.flags & kLayoutWrapX) ? 1 : 0;
    const int kyMax = (layout.flags & kLayoutWrapY) ? 1 : 0;
    for (int kx = -kxMax; kx <= kxMax; ++kx) {
        for (int ky = -kyMax; ky <= kyMax; ++ky) {
            // With a half width of 1000, the ship at x 900 and a range of 300, the circle runs
            // past the edge at 1000. The copy centred at 900 - 2000 = -1100 reaches to -800 and so
            // shows the remaining part at the left edge.
            const WorldPoint c{ship.x + 2.0f * kx * layout.halfWidth,
                               ship.y + 2.0f * ky * layout.halfHeight};
            Vec2 previous = chartWorldToScreen(m, {c.x + range, c.y});
            for (int k = 1; k <= kSensorChords; ++k) {
                // Half the chords span pi, so with an even kSensorChords the last angle is 2 pi
                // and the ring closes on its first point.
                const float a = k * kPi / (kSensorChords / 2);
                const Vec2 next =
                    chartWorldToScreen(m, {c.x + range * std::cos(a), c.y + range * std::sin(a)});
                drawClippedChartLine(client, m, previous, next);
                previous = next;
            }
        }
    }
}

void drawLegend(GameClient* client, const UiRect& o, const UiRect& col, const ZoneLayout& layout) {
    drawTextInRect(client, "CHART LEGEND", col, kLegendTitle, TextStyle::Semibold14, kText,
                   TextAlign::Leading, false);
    const bool rift = client->riftDepth != 0;
    const std::span<const LegendRow> rows =
        rift ? std::span<const LegendRow>(kRiftLegend) : std::span<const LegendRow>(kZoneLegend);
    const float r = kLegendSymbol * o.height;
    for (size_t k = 0; k < rows.size(); ++k) {
        const LegendRow& row = rows[k];
        const Vec2 p{col.x + kLegendSymbolX * col.width,
                     col.y + col.height * (kLegendFirstY + kLegendStep * k)};
        drawZoneChartShapes(client, p, r, row.shape, row.colour);
        // The third row of the zone legend gets an extra accent ring. The test depends on the
        // row's position, so reordering kZoneLegend means changing this index and the one for the
        // graveyard label below.
        if (row.shape == 2 && !rift && k == 2)
            drawCircle2D(client, p, kLegendRiftRing * o.height, kAccent, 1.0f);
        std::string_view label = row.label;
        if (!rift && k == 3 && client->currentZoneKind == kGraveyardLayer)
            label = "MACHINE GRAVEYARD";
        drawTextInRect(client, label, col,
                       {kLegendLabelX, kLegendLabelFirstY + kLegendStep * k, kLegendLabelWidth,
                        kLegendLabelHeight},
                       TextStyle::Regular12, kText, TextAlign::Leading, false);
    }
    // The nexus row is not in the legend tables; it is added for surface zones outside a rift, the
    // zone class in which isZoneCentreMarker can succeed.
    if (!rift && layout.zoneClass == kSurfaceZoneClass) {
        drawZoneChartShapes(client,
                            {col.x + kLegendSymbolX * col.width, col.y + kNexusRowY * col.height},
                            r, 5, kNexus);
        drawTextInRect(client, "NEXUS", col,
                       {kLegendLabelX, kNexusLabelY, kLegendLabelWidth, kLegendLabelHeight},
                       TextStyle::Regular12, kText, TextAlign::Leading, false);
    }
}

// Id 0 counts as no entry, so a waypoint without an id highlights no row, even if some entry also
// has id 0.
bool isWaypointEntry(const GameClient* client, const LocationEntry& e) {
    return client->waypointSet && client->waypointId != 0 && client->waypointId == e.id;
}

void drawListRow(GameClient* client, const UiRect& o, const UiRect& row, const LocationEntry& e) {
    KeptChartTexts& t = kept();
    const bool waypoint = isWaypointEntry(client, e);
    if (waypoint || pointerIn(client, row)) fillRect(client, row, kRowHover);
    drawZoneChartShapes(client, at(row, kRowSymbolX, 0.5f), kRowSymbol * o.height,
                        chartMarkerShape(client, e),
                        waypoint ? kWaypoint : chartMarkerColour(client, e));
    drawTextShrunkToFit(client, e.name, row, kRowName, TextStyle::Regular12,
                        waypoint ? kWaypoint : kText, TextAlign::Leading);
    // The distance goes through wrappedDelta, as the container and waypoint distances do, so the
    // figures agree with one another. A plain subtraction of positions would not follow the zone's
    // wrapping rule.
    const WorldPoint d = wrappedDelta(ownShipPoint(client), e.position);
    formatThousands(static_cast<uint64_t>(std::llround(std::hypot(d.x, d.y))), &t.distance);
    t.distance += " Rz";
    drawTextInRect(client, t.distance, row, kRowDistance, TextStyle::Regular12, kText,
                   TextAlign::Trailing, false);
    drawLine2D(client, {row.x, row.y + row.height}, {row.x + row.width, row.y + row.height},
               kRowLineWidth, kGrid);
}

void drawListAndMarkers(GameClient* client, const UiRect& o, const ChartMapRect& m, bool full) {
    const std::vector<LocationEntry>& list = kept().list;
    // The page is worked out from the current list size on every frame, so it follows the list as
    // entries come and go.
    const int32_t page = zoneListCurrentPage(client, list.size());
    if (full) {
        const UiRect col = zoneListColumnRect(client);
        drawTextInRect(client, client->riftDepth != 0 ? "PORTALS" : "BOOKMARKS \xC2\xB7 SITES", col,
                       kListHeader, TextStyle::Semibold14, kText, TextAlign::Leading, false);
        drawPager(client, zoneListPagerRect(client), page, zoneListPageCount(list.size()), true,
                  false);
    }
    // Every entry gets its map marker, whatever the page; only those of the current page also get
    // a row.
    for (size_t i = 0; i < list.size(); ++i) {
        const LocationEntry& e = list[i];
        drawZoneChartShapes(client, chartWorldToScreen(m, e.position), kMapSymbol * o.height,
                            chartMarkerShape(client, e), chartMarkerColour(client, e));
        // The subtraction is signed, so entries of earlier pages give negative rows and are
        // skipped. With six rows to a page and page 2, entry 13 falls on row 1 and entry 11 on row
        // -1.
        const int32_t row = static_cast<int32_t>(i) - kLocationRowsPerPage * page;
        if (full && row >= 0 && row < kLocationRowsPerPage)
            drawListRow(client, o, zoneListRowRect(client, row), e);
    }
}

void drawContainers(GameClient* client, const UiRect& o, const ChartMapRect& m, float range) {
    const WorldPoint ship = ownShipPoint(client);
    for (const LocalPickup& p : client->localPickups) {
        if (!p.active || p.kind != kContainerPickup) continue;
        const WorldPoint d = wrappedDelta(ship, {p.x, p.y});
        // Compares squares to avoid a root. This works only for a range that is not negative; the
        // caller passes ranges above 0.
        if (d.x * d.x + d.y * d.y > range * range) continue;
        const Vec2 s = chartWorldToScreen(m, {p.x, p.y});
        // A container can be within range and still project outside the map rectangle, where its
        // disc would cover the frame or the list.
        if (!chartMapContains(m, s.x, s.y)) continue;
        drawFilledDisc(client, s, kContainerRadius * o.height, kContainer, 10);
    }
}

void drawOwnShip(GameClient* client, const UiRect& o, const ChartMapRect& m) {
    const Vec2 p = chartWorldToScreen(m, ownShipPoint(client));
    const float a = client->entities[0].angle;
    const float u = kShipArrow * o.height;
    // The projection does not flip y, so the world angle can be used on the screen as it is. At
    // angle 0 the nose points right: f is (1, 0), and n, a quarter turn from it, is (0, 1) and
    // spreads the two tail corners.
    const Vec2 f{std::cos(a), std::sin(a)};
    const Vec2 n{-f.y, f.x};
    drawTriangle(client, {p.x + u * f.x, p.y + u * f.y},
                 {p.x - kShipTail * u * f.x + kShipHalfWidth * u * n.x,
                  p.y - kShipTail * u * f.y + kShipHalfWidth * u * n.y},
                 {p.x - kShipTail * u * f.x - kShipHalfWidth * u * n.x,
                  p.y - kShipTail * u * f.y - kShipHalfWidth * u * n.y},
                 kOwnShip);
}

// Takes its left edge and width from the map but its height and vertical place from the overlay,
// so it stays aligned with the map's sides. Only the full layout uses it; the reduced cell has
// kWaypointBoxCell.
UiRect waypointBox(const UiRect& o, const ChartMapRect& m) {
    return {m.x, o.y + kWaypointBoxY * o.height, m.w, kWaypointBoxHeight * o.height};
}

void drawWaypoint(GameClient* client, const UiRect& o, const ChartMapRect& m, bool full) {
    const float uS = uiScale(client);
    if (full) {
        const UiRect b = waypointBox(o, m);
        fillRect(client, b, kCellPanel);
        drawRectOutline2D(client, b, kGrid, 1.0f);
        if (!client->waypointSet)
            drawTextInRect(client, "NO WAYPOINT SELECTED", b, kNoWaypointText, TextStyle::Regular14,
                           kText, TextAlign::Leading, false);
    }
    // Past this point the waypoint lies in the current zone instance. One set in another instance
    // has coordinates that mean nothing on this map, so it gets neither ring, name nor distance.
    if (!client->waypointSet || client->waypointZoneInstance != client->zoneInstanceId) return;
    const Vec2 p = chartWorldToScreen(m, client->waypointPosition);
    const float r = kWaypointRing * o.height;
    drawCircle2D(client, p, r, kWaypoint, kWaypointRingWidth * uS);
    // One end of each stroke is fixed and the other moves with the timer. At 0 the factor is 1 and
    // the cross is symmetric; as the timer nears kWaypointOpenSeconds the moving end draws in
    // towards the centre, but no closer than kWaypointCrossMin allows.
    const float q =
        kWaypointCross * std::clamp(1.0f - client->waypointFlashTimer / kWaypointOpenSeconds,
                                    kWaypointCrossMin, 1.0f);
    const float c = kWaypointCross * r;
    drawLine2D(client, {p.x - c, p.y - c}, {p.x + q * r, p.y + q * r}, kWaypointCrossWidth * uS,
               kWaypoint);
    drawLine2D(client, {p.x - c, p.y + c}, {p.x + q * r, p.y - q * r}, kWaypointCrossWidth * uS,
               kWaypoint);
    const WorldPoint d = wrappedDelta(ownShipPoint(client), client->waypointPosition);
    KeptChartTexts& t = kept();
    distanceText(std::hypot(d.x, d.y), t.distance);
    if (full) {
        const UiRect b = waypointBox(o, m);
        drawTextShrunkToFit(client, client->waypointName, b, kWaypointNameFull,
                            TextStyle::Semibold14, kWaypoint, TextAlign::Leading);
        drawTextInRect(client, t.distance, b, kWaypointDistanceFull, TextStyle::Regular14, kText,
                       TextAlign::Trailing, false);
    } else {
        const UiRect b = subRect(o, kWaypointBoxCell);
        drawTextShrunkToFit(client, client->waypointName, b, kWaypointNameCell,
                            TextStyle::Regular12, kWaypoint, TextAlign::Leading);
        drawTextInRect(client, t.distance, b, kWaypointDistanceCell, TextStyle::Regular14, kText,
                       TextAlign::Trailing, false);
    }
}

// Disabled wins over everything. A button that holds the press shows Pressed only while the
// pointer is on it and goes back to Normal when the pointer is dragged off, not to Hover.
ButtonState chartButtonState(const GameClient* client, int32_t code, const UiRect& r) {
    if (!isChartButtonEnabled(client, code)) return ButtonState::Disabled;
    const bool hover = rectContains(r, client->mouseX, client->mouseY);
    if (code == client->pressedChartButton)
        return hover ? ButtonState::Pressed : ButtonState::Normal;
    return hover ? ButtonState::Hover : ButtonState::Normal;
}

void drawButtons(GameClient* client, const UiRect& o) {
    for (const ChartButtonLook& look : kChartButtons) {
        if (!isChartButtonShown(client, look.code)) continue;
        // The clear button may count as shown in this layout, yet it is left out while there is no
        // waypoint to clear.
        if (look.code == kChartClearWaypoint && !client->waypointSet) continue;
        const UiRect r = zoneChartButtonRect(client, look.code);
        if (look.code == kChartClose) {
            drawCloseButton(client, r, client->pressedChartButton == kChartClose);
            continue;
        }
        std::string_view label = look.label;
        // Slot 0 is a valid selection and a negative number means none, hence the comparison with
        // >= 0.
        if (look.code == kChartSaveBookmark && client->selectedBookmarkSlot >= 0) label = "RENAME";
        // The waypoint box's buttons are too narrow for the reference-height label.
        const float textScale = look.inWaypointBox ? kBoxButtonTextScale * uiScale(client) : 0.0f;
        drawButton(client, r, label, look.style, chartButtonState(client, look.code, r), o.height,
                   textScale, false, 1.0f, ButtonColour{});
    }
}

void drawStatus(GameClient* client, const UiRect& o) {
    // The view may point into the client's own status string; it is used only within this call, so
    // nothing is copied. A rift's message outranks the save status, which outranks the default
    // line.
    std::string_view text = kDefaultStatus;
    if (client->riftDepth != 0)
        text = "SURVEY RETAINED FOR THIS RIFT INSTANCE";
    else if (!client->bookmarkSaveStatus.text.empty())
        text = client->bookmarkSaveStatus.text;
    drawTextInRect(client, text, o, kStatusText, TextStyle::Regular12, kText, TextAlign::Leading,
                   true);
}

// The popup counts as showing only in the zone instance where the heading was picked and until
// kHeadingPopupSeconds have passed on the client clock. drawZoneNavChart uses this to hold back
// the phase jump tooltip.
bool headingPopupShowing(const GameClient* client) {
    const HeadingPopup& popup = client->headingPopup;
    return popup.shown && client->clientClock - popup.pickTime < kHeadingPopupSeconds &&
           popup.zoneInstance == client->zoneInstanceId;
}

}  // namespace

// Recognises the nexus by its properties: kind 1, exactly at the origin of a surface zone, with an
// id below the bookmark range. The id is compared as unsigned, so a negative one such as -1
// becomes 4294967295 and fails. Without a layout the answer is false.
bool isZoneCentreMarker(const GameClient* client, const LocationEntry& entry) {
    const ZoneLayout* layout = client->network.zoneLayout();
    return layout != nullptr && layout->zoneClass == kSurfaceZoneClass && entry.kind == 1 &&
           static_cast<uint32_t>(entry.id) < kBookmarkIdFloor && entry.position.x == 0.0f &&
           entry.position.y == 0.0f;
}

// Returns a shape code for drawZoneChartShapes. The centre test must come first, since the nexus
// has kind 1 and would otherwise be drawn as an ordinary diamond.
int32_t chartMarkerShape(const GameClient* client, const LocationEntry& e) {
    if (isZoneCentreMarker(client, e)) return 5;
    if (e.kind == 12) return 3;
    if (e.kind == 2) return 2;
    if (e.kind == 1 || e.kind == 8 || e.kind == 13 || e.kind == 14 || e.kind == 19) return 0;
    return 1;
}

Color chartMarkerColour(const GameClient* client, const LocationEntry& e) {
    if (isZoneCentreMarker(client, e)) return kNexus;
    // Flag 8 gives gold whatever the kind, so it must be tested before kinds 2 and 12: a kind 2
    // entry with flags 9 is gold, with flags 1 or 4 accent, and with flags 2 rift red.
    if (e.kind == 1 || e.kind == 8 || e.kind == 13 || e.kind == 14 || e.kind == 15 ||
        e.kind == 19 || (e.flags & 8))
        return kGold;
    if (e.kind == 2) return (e.flags & 5) ? kAccent : kRiftRed;
    if (e.kind == 12) return kTerrain;
    return kAccent;
}

// Draws the symbol for a shape code around c, with r as its reach, so legend, rows and map markers
// look alike at different sizes. Most strokes grow with the interface scale. Any code without a
// case of its own, such as 5, gives the nexus.
void drawZoneChartShapes(GameClient* client, Vec2 c, float r, int32_t shape, const Color& colour) {
    const float u = uiScale(client);
    KeptChartTexts& t = kept();
    switch (shape) {
        case 0: {
            const std::array<Vec2, 4> d{
                {{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}}};
            drawPolygon2D(client, d, colour, 1.5f * u);
            drawCircle2D(client, c, 0.22f * r, colour, 0.0f);
            break;
        }
        case 1:
            drawRectOutline2D(client, UiRect{c.x - 0.75f * r, c.y - 0.75f * r, 1.5f * r, 1.5f * r},
                              colour, 1.4f * u);
            drawLine2D(client, {c.x - r, c.y}, {c.x + r, c.y}, 1.0f, colour);
            break;
        case 2:
            drawCircle2D(client, c, r, colour, 1.4f * u);
            drawCircle2D(client, c, 0.5f * r, colour, 1.0f);
            break;
        case 3:
            drawCircle2D(client, {c.x - 0.5f * r, c.y - 0.1f * r}, 0.25f * r, colour, 0.0f);
            drawCircle2D(client, {c.x + 0.35f * r, c.y + 0.35f * r}, 0.3f * r, colour, 0.0f);
            drawCircle2D(client, {c.x + 0.35f * r, c.y - 0.45f * r}, 0.2f * r, colour, 0.0f);
            break;
        case 4: {
            const std::array<Vec2, 4> a{{{c.x, c.y - r},
                                         {c.x + 0.65f * r, c.y + 0.7f * r},
                                         {c.x, c.y + 0.3f * r},
                                         {c.x - 0.65f * r, c.y + 0.7f * r}}};
            drawPolygon2D(client, a, colour, 0.0f);
            break;
        }
        default: {
            // Three ellipses with half axes r and 0.4 r, turned by 0, 60 and 120 degrees; a
            // further turn to 180 would repeat the first. Each point is computed upright and then
            // rotated: in the second ellipse the point at a = 0 lands at about (0.5 r, 0.87 r)
            // from the centre.
            for (int e = 0; e < 3; ++e) {
                const float rot = e * kPi / 3.0f;
                const float cr = std::cos(rot), sr = std::sin(rot);
                t.points.resize(kNexusEllipsePoints);
                for (int k = 0; k < kNexusEllipsePoints; ++k) {
                    const float a = 2.0f * kPi * k / kNexusEllipsePoints;
                    const float ex = r * std::cos(a), ey = 0.4f * r * std::sin(a);
                    t.points[k] = {c.x + ex * cr - ey * sr, c.y + ex * sr + ey * cr};
                }
                drawPolygon2D(client, t.points, colour, u);
            }
            const std::array<Vec2, 8> star{{{c.x, c.y - 0.72f * r},
                                            {c.x + 0.2f * r, c.y - 0.2f * r},
                                            {c.x + 0.72f * r, c.y},
                                            {c.x + 0.2f * r, c.y + 0.2f * r},
                                            {c.x, c.y + 0.72f * r},
                                            {c.x - 0.2f * r, c.y + 0.2f * r},
                                            {c.x - 0.72f * r, c.y},
                                            {c.x - 0.2f * r, c.y - 0.2f * r}}};
            drawPolygon2D(client, star, colour, 0.0f);
            break;
        }
    }
}

// Cuts the segment to the map rectangle by narrowing the range t0 to t1 of the part that lies
// inside on both axes. Returns false when nothing is left, with a and b unchanged; points on the
// edge count as inside. For a map from x 100 to 300 and a level segment from x 50 to 250, t0
// becomes 50 / 200 = 0.25 and t1 stays 1, which gives 100 to 250.
bool clipChartSegment(const ChartMapRect& m, Vec2& a, Vec2& b) {
    float t0 = 0.0f, t1 = 1.0f;
    const float d[2] = {b.x - a.x, b.y - a.y};
    const float p0[2] = {a.x, a.y};
    const float lo[2] = {m.x, m.y};
    const float hi[2] = {m.x + m.w, m.y + m.h};
    for (int axis = 0; axis < 2; ++axis) {
        // A segment almost parallel to this axis's edges would divide by nearly zero. It is either
        // outside for its whole length or not limited by this axis at all.
        if (std::fabs(d[axis]) < kClipEpsilon) {
            if (p0[axis] < lo[axis] || p0[axis] > hi[axis]) return false;
            continue;
        }
        float ta = (lo[axis] - p0[axis]) / d[axis];
        float tb = (hi[axis] - p0[axis]) / d[axis];
        // A segment running towards smaller coordinates meets the high edge first, so the two
        // values are put in order before they narrow the range.
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    // The new start is held back until b is written, because b is also computed from the old a.
    const Vec2 start{a.x + t0 * d[0], a.y + t0 * d[1]};
    b = {a.x + t1 * d[0], a.y + t1 * d[1]};
    a = start;
    return true;
}

void drawClippedChartLine(GameClient* client, const ChartMapRect& map, Vec2 a, Vec2 b) {
    if (!clipChartSegment(map, a, b)) return;
    drawLine2D(client, a, b, kSensorWidth * uiScale(client), kSensor);
}

void drawZoneNavChart(GameClient* client) {
    const ZoneLayout* layout = client->network.zoneLayout();
    if (layout == nullptr) {
        // Without a layout there is no geometry to draw, so the chart is closed rather than left
        // open and empty.
        client->zoneChartOpen = 0;
        return;
    }
    refreshZoneLayoutCache(client);
    if (isInSurfaceSystem(client)) bookmarkSaveStatusText(client);
    flushAllLayers(client);
    const bool full = isFullChartLayout(client);
    const UiRect o = zoneChartOverlayRect(client);
    const ChartMapRect m = zoneChartMapRect(client);
    fillRect(client, o, kChartBackground);
    if (full)
        drawScreenFrame(client, o);
    else
        fillRect(client, o, kCellPanel);
    drawHeader(client, o, full, *layout);
    drawGrid(client, o, m);
    drawChartMapLayer(client, m, *layout, (layout->flags & kLayoutCharted) != 0);
    const bool sensor = sensorShown(client);
    // A range of 0 stands for no sensor, and the ring and the containers are both skipped for it.
    // The ship's range is asked for only when the sensor may be shown.
    const float range = sensor ? activeShipDetectionRange(client) : 0.0f;
    if (sensor && range > 0.0f) drawSensorRing(client, m, *layout, range);
    if (full) drawLegend(client, o, zoneListColumnRect(client), *layout);
    KeptChartTexts& t = kept();
    // Must come before the hover test, the markers and the labels, which all work on this list;
    // `hovered` is an index into it and holds only until the next fill.
    fillLocationList(client, t.list);
    const int32_t hovered = isSurveyableZone(client)
                                ? nearestChartMarker(client, t.list, client->mouseX, client->mouseY)
                                : -1;
    drawListAndMarkers(client, o, m, full);
    if (isInSurfaceSystem(client)) drawWaypoint(client, o, m, full);
    if (sensor && range > 0.0f) drawContainers(client, o, m, range);
    drawOwnShip(client, o, m);
    placeAndDrawChartLabels(client, o, m, full, t.list, hovered);
    // Flushes the map, markers and labels before the buttons, dialog and popup are drawn, so those
    // controls come after everything they may overlap.
    flushAllLayers(client);
    drawButtons(client, o);
    if (full) drawStatus(client, o);
    if (full) drawBookmarkDialog(client);
    drawSetHeadingButton(client);
    // The tooltip gives way to the bookmark dialog and the heading popup, so it is not drawn over
    // either of them.
    if (!client->bookmarkDialogOpen && !headingPopupShowing(client)) drawPhaseJumpTooltip(client);
}

}  // namespace halcyra
