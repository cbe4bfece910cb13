/*
 * Draws the ship details page from the client state: a dialled portrait of the active ship,
 * callouts from the overview cards to points on the hull, and a strip of six figures below.
 * drawShipDetailsPage runs the frame and hands over to a placeholder or to the category page when
 * one of those takes its place. Otherwise it builds one ship record and stat sheet, which feed the
 * portrait, strip and callouts. Positions are fractions of the page rectangle, and the strip's
 * cells and the callouts have public functions that recompute them from the client, so drawing and
 * other callers share one layout.
 */
#include "station/ship_overview/ship_details_page.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/world/world_scene.h"
#include "rules/hull_shapes.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "rules/ship_performance.h"
#include "rules/ship_record.h"
#include "sim/travel/docking.h"
#include "station/active_ship_record.h"
#include "station/hangar/hull_portrait.h"
#include "station/hangar/page_chrome.h"
#include "station/ship_overview/calculations_popup.h"
#include "station/ship_overview/overview_cards.h"
#include "station/ship_overview/ship_category_page.h"
#include "station/ship_overview/ship_overview_panel.h"
#include "station/ship_overview/ship_page_ink.h"

namespace halcyra {

namespace {

constexpr Color kPageBackground{0.004f, 0.012f, 0.027f, 1.0f};
constexpr Color kPageFrame{0.4f, 0.44f, 0.48f, 0.48f};
constexpr Color kBandFill{0.018f, 0.028f, 0.043f, 1.0f};
constexpr Color kDial{0.045f, 0.075f, 0.105f, 1.0f};

// Fractions of the page. Both bands share the frame's left edge and width, and the bottom band
// ends where the frame does: 0.979 + 0.011 = 0.004 + 0.986 = 0.99. Move them together.
constexpr RectFraction kFrame{0.006f, 0.004f, 0.988f, 0.986f};
constexpr RectFraction kTopBand{0.006f, 0.004f, 0.988f, 0.016f};
constexpr RectFraction kBottomBand{0.006f, 0.979f, 0.988f, 0.011f};

constexpr RectFraction kPortrait{0.235f, 0.16f, 0.58f, 0.6f};
constexpr float kPortraitFit = 0.47f;  // of the portrait's smaller side: the hull's half extent
// Dial radii are multiples of the hull's half extent, not of the portrait. The outer circle has
// radius 1.13 × 0.47 = 0.531 of the portrait's smaller side, so it and the ticks reach slightly
// past that side.
constexpr float kDialInner = 1.04f;
constexpr float kDialOuter = 1.13f;
constexpr float kTickLong = 1.18f;
constexpr float kTickShort = 1.15f;
constexpr int kTickCount = 48;
constexpr int kLongTickEvery = 4;
constexpr float kDialStroke = 1.0f;

constexpr RectFraction kStrip{0.025f, 0.875f, 0.95f, 0.1f};
constexpr float kCellGap = 0.006f;  // of the strip, between neighbouring cells
// Fractions of one cell: 0.045 + 0.91 leaves the same 0.045 margin on the right.
constexpr float kCellInset = 0.045f;
constexpr float kCellTextWidth = 0.91f;
constexpr float kStripLabelTop = 0.8924f;
constexpr float kStripLabelHeight = 0.0256f;
constexpr float kStripValueTop = 0.9268f;
constexpr float kStripValueHeight = 0.0344f;
constexpr RectFraction kWhole{0.0f, 0.0f, 1.0f, 1.0f};

// The strip's cells in order: label, decimals and unit of the value.
struct StripCell {
    std::string_view label;
    int32_t decimals;
    std::string_view unit;
};
// The order is shared by position with the values array in buildShipDetailsStrip; reorder both or
// a figure gets another's label and unit.
constexpr std::array<StripCell, kShipDetailsStripCells> kStripCells = {{
    {"LENGTH", 0, " Rz"},
    {"WIDTH", 0, " Rz"},
    {"DEPTH", 0, " Rz"},
    {"LOADED MASS", 1, " t"},
    {"SYSTEM ALLOCATION", 0, " CU"},
    {"TOTAL CAPACITY", 0, " CU"},
}};

// Where each category's callout leaves its card (fractions of the card), bends (fractions of the
// page) and meets the hull (fractions of the hull's drawn half extents from the dial's centre).
struct CalloutPlan {
    Vec2 cardEdge;
    Vec2 elbow;
    Vec2 hull;
};
// Indexed by category, in the order of the overview cards. The first line leaves the middle of its
// card's right edge, bends at 30% across and 15% down the page, and ends 0.32 of the half width
// left of the centre and 0.6 of the half height above it.
constexpr std::array<CalloutPlan, kOverviewCategoryCount> kCallouts = {{
    {{1.0f, 0.5f}, {0.3f, 0.15f}, {-0.32f, -0.6f}},
    {{1.0f, 0.5f}, {0.305f, 0.4375f}, {-0.62f, -0.1f}},
    {{1.0f, 0.5f}, {0.315f, 0.755f}, {-0.74f, 0.21f}},
    {{0.5f, 1.0f}, {0.515f, 0.21f}, {0.13f, -0.22f}},
    {{0.0f, 0.5f}, {0.68f, 0.14f}, {0.78f, 0.0f}},
    {{0.0f, 0.5f}, {0.72f, 0.425f}, {0.25f, 0.48f}},
    {{0.0f, 0.5f}, {0.7f, 0.74f}, {0.98f, 0.88f}},
    {{0.5f, 0.0f}, {0.5f, 0.71f}, {-0.1f, 0.6f}},
}};
constexpr float kCalloutAlpha = 0.48f;
constexpr float kAnchorRadius = 2.5f;  // UI-scaled, at least kAnchorMinRadius pixels
constexpr float kAnchorMinRadius = 2.0f;
// The class pictures carry a margin: the draw size is this share of the picture.
constexpr float kPictureFill = 0.86f;
constexpr int kTurnedHullClass = 19;  // drawn a quarter turn round and narrowed

// Scales with the UI but stays at least one pixel wide: a scale of 0.5 still gives 1.
float lineWidth(const GameClient* client) {
    return std::max(uiScale(client), 1.0f);
}

UiRect portraitRect(const UiRect& page) {
    return subRect(page, kPortrait);
}

Vec2 centreOf(const UiRect& r) {
    return {r.x + 0.5f * r.width, r.y + 0.5f * r.height};
}

void drawDial(GameClient* client, const UiRect& page) {
    const UiRect R = portraitRect(page);
    const Vec2 c = centreOf(R);
    const float m = kPortraitFit * std::min(R.width, R.height);
    TextOverlay& overlay = client->textOverlay;
    overlay.addCircle(c.x, c.y, kDialInner * m, kDialStroke, kDial);
    overlay.addCircle(c.x, c.y, kDialOuter * m, kDialStroke, kDial);
    const float width = lineWidth(client);
    for (int i = 0; i < kTickCount; ++i) {
        // The divisor 24 is half of kTickCount, so 48 steps of 7.5° close the circle; change one
        // with the other. Each fourth tick is long, which puts a long one at every 30°.
        const float a = static_cast<float>(i) * 3.14159265f / 24.0f;
        const float outer = (i % kLongTickEvery == 0 ? kTickLong : kTickShort) * m;
        const float cs = std::cos(a);
        const float sn = std::sin(a);
        // Ticks start on the outer circle and point outwards. With m = 200 they run from radius
        // 226 to 236 when long and to 230 when short.
        overlay.addLine(c.x + cs * kDialOuter * m, c.y + sn * kDialOuter * m, c.x + cs * outer,
                        c.y + sn * outer, width, kDial);
    }
}

// The strip's left edge and width. The TRANSFER TO HANGAR button keeps the place the input
// routing hit-tests, which lies inside the strip over its last two cells; so in the hangar the
// strip gives way and ends one cell gap before the button, its six cells sharing what is left, so
// that every label and figure and the button read without one over another.
struct StripSpan {
    float left = 0.0f;
    float width = 0.0f;
};
StripSpan stripSpan(const GameClient* client, const UiRect& page, bool hangarMode) {
    StripSpan s{page.x + kStrip.x * page.width, kStrip.width * page.width};
    if (hangarMode) {
        // The gap is taken from the full strip width, before it is narrowed. On a page 1000 wide
        // at x = 0 with the button at 640, the strip starts at 25 and the end is 640 − 5.7 =
        // 634.3, leaving a width of 609.3. The clamp gives zero rather than a negative width if
        // the button starts left of the strip.
        const float end = transferToHangarButtonRect(client).x - kCellGap * s.width;
        s.width = std::clamp(end - s.left, 0.0f, s.width);
    }
    return s;
}

// The columns come from shipDetailsStripCellRect, which works out the same span again, so the text
// follows the background only while both get the same hangarMode.
void drawStrip(GameClient* client, const UiRect& page, bool hangarMode,
               const ShipDetailsStrip& strip) {
    const StripSpan span = stripSpan(client, page, hangarMode);
    drawRectOutline2D(
        client,
        {span.left, page.y + kStrip.y * page.height, span.width, kStrip.height * page.height},
        kBandFill, 0.0f);
    for (int32_t i = 0; i < kShipDetailsStripCells; ++i) {
        const ShipStatRow& cell = strip.cells[static_cast<size_t>(i)];
        const UiRect column = shipDetailsStripCellRect(client, hangarMode, i);
        const float x = column.x + kCellInset * column.width;
        const UiRect label{x, page.y + kStripLabelTop * page.height, kCellTextWidth * column.width,
                           kStripLabelHeight * page.height};
        const UiRect value{x, page.y + kStripValueTop * page.height, kCellTextWidth * column.width,
                           kStripValueHeight * page.height};
        drawTextInRect(client, cell.label, label, kWhole, TextStyle::Regular12, kShipPageMuted,
                       TextAlign::Leading, false);
        drawTextInRect(client, cell.value, value, kWhole, TextStyle::Regular12, kShipPageLabel,
                       TextAlign::Leading, false);
    }
}

void drawCallouts(GameClient* client, const ShipRecord& ship) {
    TextOverlay& overlay = client->textOverlay;
    const float width = lineWidth(client);
    // The floor keeps the dot visible at small scales: at 0.5 the scaled radius is 1.25, raised to
    // 2.
    const float radius = std::max(kAnchorRadius * uiScale(client), kAnchorMinRadius);
    for (int32_t i = 0; i < kOverviewCategoryCount; ++i) {
        const ShipCallout line = shipDetailsCallout(client, ship, i);
        const Color accent = categoryAccent(i);
        const Color faint{accent.r, accent.g, accent.b, kCalloutAlpha};
        overlay.addLine(line.start.x, line.start.y, line.elbow.x, line.elbow.y, width, faint);
        overlay.addLine(line.elbow.x, line.elbow.y, line.anchor.x, line.anchor.y, width, faint);
        overlay.addCircle(line.anchor.x, line.anchor.y, radius, 0.0f, accent);
    }
}

}  // namespace

// Adds up the capacity units of the fitted systems as given by the stats rule for this hull class.
// Fractions are dropped per item before adding, so 12.9 and 3.5 count as 12 + 3 = 15, not 16.
int64_t systemAllocationUnits(const ShipRecord& ship, ItemStatsRule stats) {
    int64_t total = 0;
    for (const ItemRecord& item : ship.shipSystems) {
        if (!item.present) continue;
        const float units = stats(item, ship.hullClass).capacityUnits;
        // The finite test has to come before the cast, since converting NaN or infinity to an
        // integer is undefined. Zero and negative figures add nothing.
        if (std::isfinite(units) && units > 0.0f) total += static_cast<int64_t>(units);
    }
    return total;
}

// Fills the caller's strip in place, so its strings can be reused from frame to frame. The number
// goes into the cell first and the unit is appended to it.
void buildShipDetailsStrip(const ShipRecord& ship, const ShipStatSheet& sheet,
                           ShipDetailsStrip& out) {
    const std::array<double, kShipDetailsStripCells> values = {
        sheet.hullLength,
        sheet.hullWidth,
        sheet.hullDepth,
        sheet.performance.mass,
        static_cast<double>(systemAllocationUnits(ship)),
        static_cast<double>(hullCapacity(ship.hullClass)),
    };
    for (size_t i = 0; i < kStripCells.size(); ++i) {
        ShipStatRow& cell = out.cells[i];
        cell.label = kStripCells[i].label;
        formatNumber(values[i], kStripCells[i].decimals, &cell.value);
        cell.value.append(kStripCells[i].unit);
        cell.primary = true;
    }
}

UiRect shipDetailsStripCellRect(const GameClient* client, bool hangarMode, int32_t cell) {
    const UiRect page = shipPageContentRect(client);
    const StripSpan span = stripSpan(client, page, hangarMode);
    constexpr auto n = static_cast<float>(kShipDetailsStripCells);
    const int32_t i = std::clamp(cell, 0, kShipDetailsStripCells - 1);
    // Cells start at even sixths of the span and are one gap narrower than a sixth. For a span of
    // 600, cell 2 starts 200 in and is 96.4 wide, with 3.6 left before cell 3; the last cell also
    // ends 3.6 short of the strip.
    return {span.left + static_cast<float>(i) * span.width / n, page.y + kStrip.y * page.height,
            (1.0f / n - kCellGap) * span.width, kStrip.height * page.height};
}

ShipCallout shipDetailsCallout(const GameClient* client, const ShipRecord& ship, int32_t category) {
    const UiRect page = shipPageContentRect(client);
    const CalloutPlan& plan =
        kCallouts[static_cast<size_t>(std::clamp(category, 0, kOverviewCategoryCount - 1))];
    const UiRect card = shipOverviewTabRect(client, kOverviewFirstCategoryCard + category);

    const int c = clampHullClass(ship.hullClass);
    // Dividing by the fill enlarges the whole picture so that the hull inside its margin comes out
    // at the class's draw size.
    const float s0 = shipClass(c).drawSize / kPictureFill;
    const SpriteScale p = shipSpriteScale(c);
    float ex = p.x * s0;
    float ey = p.y * s0;
    // The quarter turn swaps the picture's axes, so the half extents swap too, and the aspect
    // factor applies to the new vertical one. Without this the anchors would follow the unturned
    // outline.
    if (c == kTurnedHullClass) {
        ex = p.y * s0;
        ey = p.x * s0 * kSpecialShipAspect;
    }
    const float halfSpan = hullClassRadius(c, ship.designIndex());
    const UiRect R = portraitRect(page);
    // The largest scale at which both the picture's half extents and the hull radius fit the
    // portrait. With ex = 1, ey = 2, a radius of 1.5 and a 600 by 600 portrait, the height
    // decides: 282 / 2 = 141, so a hull fraction of y = 0.5 lands 141 pixels below the centre. The
    // anchors meet the hull only while drawHullPortrait draws at the same scale.
    const float s = std::min(kPortraitFit * R.height / std::max(halfSpan, ey),
                             kPortraitFit * R.width / std::max(halfSpan, ex));
    const Vec2 centre = centreOf(R);
    return {{card.x + plan.cardEdge.x * card.width, card.y + plan.cardEdge.y * card.height},
            {page.x + plan.elbow.x * page.width, page.y + plan.elbow.y * page.height},
            {centre.x + ex * plan.hull.x * s, centre.y + ey * plan.hull.y * s}};
}

// Needs the overview itself on screen (a negative tab means no category is open), an active ship
// to store, and no store request still in flight, so a second one is not offered meanwhile.
bool isTransferToHangarEnabled(const GameClient* client) {
    return isDockedAtNexus(client) && client->stationPage == 0 && client->shipOverviewTab < 0 &&
           client->pilotStorage.activeShipId != 0 && !client->hangarStoreInFlight;
}

// The order sets the priority: a disabled button shows neither press nor hover, and a press wins
// over the pointer being on it.
ButtonState transferToHangarButtonState(const GameClient* client) {
    if (!isTransferToHangarEnabled(client)) return ButtonState::Disabled;
    if (client->storeShipPressed) return ButtonState::Pressed;
    return pointerIn(client, transferToHangarButtonRect(client)) ? ButtonState::Hover
                                                                 : ButtonState::Normal;
}

void drawShipDetailsPage(GameClient* client, bool hangarMode) {
    // Set before the early returns, so the placeholder and the category page are drawn in upper
    // case as well; it ends with the function.
    const UppercaseScope upper(client->textOverlay);
    if (hangarMode && isDockedWithoutShip(client)) {
        drawShipRequiredPlaceholder(client);
        return;
    }
    const UiRect page = shipPageContentRect(client);
    drawRectOutline2D(client, page, kPageBackground, 0.0f);
    // Sends the page background out before the frame, bands and content are queued, so that they
    // land on top of it.
    flushAllLayers(client);
    drawRectOutline2D(client, subRect(page, kFrame), kPageFrame, lineWidth(client));
    drawRectOutline2D(client, subRect(page, kTopBand), kBandFill, 0.0f);
    drawRectOutline2D(client, subRect(page, kBottomBand), kBandFill, 0.0f);
    if (client->shipOverviewTab >= 0) {
        drawShipCategoryPage(client);
        return;
    }

    // Built after the early returns, so the placeholder and category page don't pay for the record
    // and stat sheet.
    ShipRecord ship;
    buildActiveShipRecord(client, ship);
    const ShipStatSheet sheet = computeShipStatSheet(ship, kScreenPerformanceFlags);

    drawDial(client, page);
    drawHullPortrait(client, ship, portraitRect(page), true);
    thread_local ShipDetailsStrip strip;  // its values keep their capacity between frames
    buildShipDetailsStrip(ship, sheet, strip);
    drawStrip(client, page, hangarMode, strip);
    drawCallouts(client, ship);

    // Hover is noted while the cards are drawn, but the popup waits until after the flush and the
    // button so that it covers both. One popup shows at a time; if card rectangles overlapped, the
    // higher index would win.
    int32_t hovered = -1;
    for (int32_t i = 0; i < kOverviewCategoryCount; ++i) {
        drawShipOverviewCard(client, i);
        if (pointerIn(client, shipOverviewTabRect(client, kOverviewFirstCategoryCard + i)))
            hovered = i;
    }
    flushAllLayers(client);

    if (hangarMode)
        drawButton(client, transferToHangarButtonRect(client), "TRANSFER TO HANGAR",
                   ButtonStyle::AccentBar, transferToHangarButtonState(client),
                   letterboxRect(client).height, 0.0f, true, 1.0f, {});
    if (hovered >= 0) drawShipCalculationsPopup(client, hovered);
}

}  // namespace halcyra
