/*
 * Draws the astronav map for one frame: backdrop, header, band column with its dial, stacked
 * carrier planes, inspection column, footer and buttons. drawAstronav first gathers the rectangles
 * and layer numbers into a Frame, then hands that Frame to each pass, so the passes agree on what
 * is selected and where the player is. The passes run from back to front, and flushes at the start
 * and before the buttons fix what lies on top. Positions inside a rectangle are given as fractions
 * of it, so the picture scales with the panel. Texts that change are built in per-thread buffers
 * that outlive the frame.
 */
#include "hud/astronav/astronav_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "client/game_client.h"
#include "hud/astronav/astronav_layout.h"
#include "hud/astronav/astronav_rules.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "rules/frequency_layers.h"
#include "rules/number_format.h"
#include "sim/travel/docking.h"
#include "sim/travel/layer_travel.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

namespace {

constexpr Color kVoid{0.004f, 0.012f, 0.027f, 1.0f};
// The same colour as kVoid, but a tenth of the panel behind it still shows through the columns.
constexpr Color kColumnVoid{0.004f, 0.012f, 0.027f, 0.9f};
constexpr Color kPanel{0.008f, 0.027f, 0.052f, 0.78f};
constexpr Color kBright{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kCyan{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kSteel{0.45f, 0.72f, 0.82f, 1.0f};
constexpr Color kMuted{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kGreen{0.3f, 1.0f, 0.62f, 1.0f};
constexpr Color kAmber{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kRed{1.0f, 0.32f, 0.22f, 1.0f};
// Indexed by layer number. The first entry also serves numbers that are not layers, see
// layerColour.
constexpr std::array<Color, 7> kLayerColours = {{
    {0.902f, 0.902f, 0.902f, 1.0f},
    {0.659f, 0.333f, 0.969f, 1.0f},
    {0.376f, 0.314f, 0.863f, 1.0f},
    {0.2f, 0.533f, 1.0f, 1.0f},
    {0.251f, 0.8f, 0.467f, 1.0f},
    {0.898f, 0.282f, 0.302f, 1.0f},
    {0.902f, 0.902f, 0.902f, 1.0f},
}};
// Carrier codes count ten-thousandths of a terahertz, so dividing by this leaves the digit before
// the point: 11840 / 10000 = 1, read as 1.1840 THz.
constexpr uint32_t kBandWidth = 10000;
// Stands in for the layer value in the footer until the network has started.
constexpr uint32_t kDefaultLayerCode = 11840;
constexpr int kDialTicks = 25;
// With y growing downward, the dial starts at 135 degrees, lower left, and sweeps 270 degrees over
// the top to 405, which is 45 degrees at the lower right. The gap is at the bottom.
constexpr float kDialStart = 0.75f * kHalfTurn;
constexpr float kDialSweep = 1.5f * kHalfTurn;

// The texts the map builds, kept between frames so a steady map allocates nothing.
struct KeptAstronavTexts {
    std::string band, frequency, divergence, steps, footer;
    // One slot per layer, indexed by the layer number without a check. A layer added to the
    // lattice needs a larger array here and another entry in kLayerColours.
    std::array<std::string, 7> carrier, code;
};

KeptAstronavTexts& kept() {
    thread_local KeptAstronavTexts texts;
    return texts;
}

struct Frame {
    UiRect P, B, V, I;
    int32_t s, c, band, currentBand;
};

Color withAlpha(Color colour, float a) {
    colour.a = a;
    return colour;
}

// A number that is no layer gets the first colour instead of reading past the table. The reference
// points to a constant, so callers may hold on to it.
const Color& layerColour(int64_t layer) {
    return kLayerColours[isFrequencyLayer(layer) ? static_cast<size_t>(layer) : 0];
}

// Has no range check, so the caller must pass a valid layer. The player's current zone kind is
// never looked up here; its carrier value comes from layerTableValue instead.
const FrequencyLayer& row(int32_t layer) {
    return frequencyLayerTable[static_cast<size_t>(layer)];
}

// Callers turn the result into one character by adding it to '0', which works only while carrier
// codes stay below 100000.
uint32_t bandDigit(int32_t layer) {
    return row(layer).carrierCode / kBandWidth;
}

Vec2 at(const UiRect& r, float fx, float fy) {
    return {r.x + fx * r.width, r.y + fy * r.height};
}

// Angles are in radians and grow clockwise on screen, because y grows downward.
Vec2 polar(Vec2 c, float radius, float angle) {
    return {c.x + radius * std::cos(angle), c.y + radius * std::sin(angle)};
}

void text(GameClient* client, std::string_view s, const UiRect& r, RectFraction f, TextStyle style,
          const Color& colour, TextAlign align = TextAlign::Leading) {
    drawTextInRect(client, s, r, f, style, colour, align, false);
}

// The end points are fractions of the rectangle, while the line width is passed on unscaled.
void chartLine(GameClient* client, const UiRect& r, Vec2 from, Vec2 to, float width,
               const Color& colour) {
    drawLine2D(client, at(r, from.x, from.y), at(r, to.x, to.y), width, colour);
}

// The label box ends at 0.63 of the width and the value box starts at 0.54. They share that strip,
// so a label and its value must be short enough together not to meet in it.
void infoRow(GameClient* client, const UiRect& I, std::string_view label, std::string_view value,
             float y, const Color& colour) {
    text(client, label, I, {0.05f, y, 0.58f, 0.033f}, TextStyle::Regular12, kMuted);
    text(client, value, I, {0.54f, y, 0.41f, 0.033f}, TextStyle::Regular14, colour,
         TextAlign::Trailing);
}

void drawBackdrop(GameClient* client, const Frame& f) {
    drawFilledRect(client, {0.0f, 0.0f}, static_cast<float>(client->clientWidth),
                   static_cast<float>(client->clientHeight), kVoid);
    drawFilledRect(client, {f.P.x, f.P.y}, f.P.width, f.P.height, kPanel);
    // The fills are flushed before the frame is queued, and the frame before any later pass, so
    // that neither can end up over what follows.
    flushAllLayers(client);
    drawScreenFrame(client, f.P);
    flushGeometryBatch(client);
}

void drawHeader(GameClient* client, const Frame& f) {
    // The two escaped bytes are a middle dot in UTF-8. The space after them is needed: a hex
    // escape takes in every hex digit that follows, so a letter from A to F directly behind it
    // would become part of the escape.
    text(client, "ASTRONAV \xC2\xB7 FREQUENCY LATTICE", f.P, {0.02f, 0.015f, 0.59f, 0.05f},
         TextStyle::Bold26, kBright);
    text(client, "LAYER TRANSFER \xC2\xB7 DEPART FROM THE DOCKED NEXUS", f.P,
         {0.02f, 0.07f, 0.58f, 0.027f}, TextStyle::Regular14, kMuted);
    text(client, "LEARN TUNINGS TO UNLOCK LAYERS", f.P, {0.61f, 0.022f, 0.275f, 0.029f},
         TextStyle::Regular14, kCyan, TextAlign::Trailing);
    text(client, "STACK SYNCHRONIZED \xC2\xB7 REALM AUTHORITY", f.P,
         {0.61f, 0.061f, 0.275f, 0.025f}, TextStyle::Regular12, kGreen, TextAlign::Trailing);
    chartLine(client, f.P, {0.014f, 0.101f}, {0.986f, 0.101f}, 1.5f, kSteel);
    // The column fills are drawn here, ahead of the passes that fill the columns, because they
    // would otherwise cover the columns' contents.
    for (const UiRect& r : {f.B, f.V, f.I}) {
        drawPolygon2D(client,
                      std::array<Vec2, 4>{{{r.x, r.y},
                                           {r.x + r.width, r.y},
                                           {r.x + r.width, r.y + r.height},
                                           {r.x, r.y + r.height}}},
                      kColumnVoid, 0.0f);
        drawLine2D(client, {r.x, r.y}, {r.x + r.width, r.y}, 2.0f, kSteel);
    }
}

void drawDial(GameClient* client, const Frame& f) {
    const UiRect D = astronavDialRect(client);
    const Vec2 c{D.x + 0.5f * D.width, D.y + 0.5f * D.height};
    const float r = 0.5f * D.width;
    drawCircle2D(client, c, 1.1f * r, kVoid, 0.0f);
    drawCircle2D(client, c, 1.08f * r, kSteel, 1.0f);
    drawCircle2D(client, c, r, kCyan, 2.0f);
    drawCircle2D(client, c, 0.8f * r, kSteel, 1.0f);
    for (int i = 0; i < kDialTicks; ++i) {
        // Dividing by one less than the tick count puts a tick on both ends of the sweep: 24 gaps
        // of 11.25 degrees, from 135 to 405. Every fourth tick is bright, which makes seven.
        const float a = kDialStart + static_cast<float>(i) * kDialSweep / (kDialTicks - 1);
        drawLine2D(client, polar(c, 0.88f * r, a), polar(c, r, a), 1.0f,
                   i % 4 == 0 ? kBright : kSteel);
    }
    // Spreads the bands over the same sweep as the ticks, with the first and last on its ends.
    // There must be at least two bands, or this divides by zero.
    const auto bandAngle = [](int32_t b) {
        return kDialStart + static_cast<float>(b) * kDialSweep / (kAstronavMajorBands - 1);
    };
    for (int32_t b = 0; b < kAstronavMajorBands; ++b)
        drawCircle2D(client, polar(c, 0.7f * r, bandAngle(b)), (b == f.band ? 0.075f : 0.045f) * r,
                     layerColour(b), 0.0f);
    // The needle points at the shown band but takes the colour of the selected layer. The hub is
    // drawn after it and hides its inner end.
    drawLine2D(client, c, polar(c, 0.7f * r, bandAngle(f.band)), 2.0f, layerColour(f.s));
    drawCircle2D(client, c, 0.13f * r, kVoid, 0.0f);
    drawCircle2D(client, c, 0.13f * r, kAmber, 1.5f);
}

void drawBandColumn(GameClient* client, const Frame& f) {
    KeptAstronavTexts& t = kept();
    const UiRect& B = f.B;
    text(client, "SYSTEM BAND", B, {0.065f, 0.015f, 0.87f, 0.035f}, TextStyle::Semibold14, kBright);
    t.band.assign("BAND ");
    t.band += static_cast<char>('0' + bandDigit(f.s));
    t.band += ".xxxx THz";
    text(client, t.band, B, {0.065f, 0.063f, 0.87f, 0.042f}, TextStyle::Regular14,
         layerColour(f.s));
    text(client, row(f.band).bandName, B, {0.065f, 0.11f, 0.87f, 0.035f}, TextStyle::Regular12,
         kCyan);
    drawDial(client, f);
    text(client, "CLICK DIAL OR SCROLL", B, {0.04f, 0.305f, 0.92f, 0.024f}, TextStyle::Regular12,
         kMuted, TextAlign::Centre);
    chartLine(client, B, {0.13f, 0.407f}, {0.13f, 0.908f}, 1.5f, kSteel);
    for (int32_t b = 0; b < kAstronavMajorBands; ++b) {
        // Only bands within reach of the shown one get a row, so near either end of the list there
        // are fewer rows.
        if (std::abs(b - f.band) > kAstronavReach) continue;
        const float y = astronavBandRowY(client, b);
        // The row position comes in screen units, but text boxes are fractions of the column, so
        // this turns it back. The boxes below start half their height above it, which centres them
        // on the row.
        const float ty = (y - B.y) / B.height;
        const bool selected = b == f.band;
        // The current band's green wins over the selection's amber. When both fall on one row, the
        // longer line and larger dot still show the selection.
        const Color& colour = b == f.currentBand ? kGreen : selected ? kAmber : kMuted;
        drawLine2D(client, {B.x + 0.11f * B.width, y},
                   {B.x + (selected ? 0.22f : 0.19f) * B.width, y}, selected ? 2.0f : 1.0f, colour);
        drawCircle2D(client, {B.x + 0.13f * B.width, y}, (selected ? 0.006f : 0.004f) * B.height,
                     colour, 0.0f);
        const char digit[2] = {static_cast<char>('0' + bandDigit(b)), '\0'};
        text(client, std::string_view(digit, 1), B, {0.23f, ty - 0.018f, 0.1f, 0.036f},
             TextStyle::Regular12, colour);
        text(client, row(b).name, B, {0.34f, ty - 0.02f, 0.6f, 0.04f}, TextStyle::Regular14,
             colour);
    }
    text(client, "MOUSE WHEEL \xC2\xB7 DIAL  TUNE", B, {0.04f, 0.938f, 0.92f, 0.025f},
         TextStyle::Regular12, kBright, TextAlign::Centre);
    text(client, "CLICK A CARRIER TO INSPECT", B, {0.03f, 0.97f, 0.94f, 0.025f},
         TextStyle::Regular12, kMuted, TextAlign::Centre);
}

Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Rewrites both strings in place, which lets them keep their storage from frame to frame.
void carrierTexts(int32_t k, std::string& label, std::string& code) {
    label.assign("CARRIER 000");
    label += static_cast<char>('0' + bandDigit(k));
    label += " \xC2\xB7 ";
    label += row(k).name;
    const uint32_t value = row(k).carrierCode;
    // Taking each digit separately keeps leading zeros in the fraction. For 11840 the digits are
    // 1, 8, 4 and 0, giving "1.1840 THz"; 10050 would give "1.0050". Only the first four
    // characters are appended below.
    const std::array<char, 6> fraction = {static_cast<char>('0' + value / 1000 % 10),
                                          static_cast<char>('0' + value / 100 % 10),
                                          static_cast<char>('0' + value / 10 % 10),
                                          static_cast<char>('0' + value % 10),
                                          '\0',
                                          '\0'};
    code.clear();
    code += static_cast<char>('0' + value / kBandWidth);
    code += '.';
    code.append(fraction.data(), 4);
    code += " THz \xC2\xB7 ";
    code += row(k).securityLabel;
}

void drawPlane(GameClient* client, const Frame& f, int32_t k) {
    const UiRect& V = f.V;
    const Vec2 p = astronavCarrierPoint(client, k);
    const Color& colour = layerColour(k);
    // Runs from 0 at the top of the lattice to 1 at the bottom. Lower planes come out slightly
    // wider and taller, which gives the stack its depth.
    const float t = std::clamp((p.y - V.y) / V.height, 0.0f, 1.0f);
    const float W = V.width * (0.72f + 0.08f * t);
    // Half the length of the far edge, against 0.5 W for the near one. With a lattice 1000 wide
    // and t at 0.5, W is 760 and h is 321.1, so the far edge is 642.2 long and the near edge 760.
    const float h = W * (0.43f - 0.015f * t);
    const float m = V.x + V.width * (0.5f + 0.035f * row(k).latticeX);
    // More than the height of one plane's share, so neighbouring planes overlap and their drawing
    // order matters.
    const float H = V.height / kAstronavPlanesPerHeight * (1.42f + 0.22f * t);
    const float u = 0.308f * H, v = 0.1792f * H;
    // The corners run far left, far right, near right, near left. The grid lines and the text
    // boxes below rely on this order. The far edge is shifted right by u and the near edge left by
    // v, which slants the plane.
    const std::array<Vec2, 4> q = {{{m - h + u, p.y - 0.5f * H},
                                    {m + h + u, p.y - 0.5f * H},
                                    {m + 0.5f * W - v, p.y + 0.5f * H},
                                    {m - 0.5f * W - v, p.y + 0.5f * H}}};
    // The opaque fill hides the planes already drawn behind this one; the tint alone would let
    // their grids show through.
    drawPolygon2D(client, q, kVoid, 0.0f);
    drawPolygon2D(client, q, withAlpha(colour, k == f.s ? 0.13f : k == f.c ? 0.1f : 0.05f), 0.0f);
    drawPolygon2D(client, q, colour, k == f.s ? 1.8f : 1.0f);
    // Each line joins the same fraction of the far and near edges, so the lines draw together with
    // distance as the sides do.
    for (int i = 1; i < 10; ++i) {
        const float g = static_cast<float>(i) / 10.0f;
        drawLine2D(client, lerp(q[0], q[1], g), lerp(q[3], q[2], g), 0.6f,
                   withAlpha(colour, 0.25f));
    }
    for (int i = 1; i < 6; ++i) {
        const float g = static_cast<float>(i) / 6.0f;
        drawLine2D(client, lerp(q[0], q[3], g), lerp(q[1], q[2], g), 0.6f,
                   withAlpha(colour, 0.22f));
    }
    const float R = 0.025f * V.height;
    drawCircle2D(client, p, 1.15f * R, kVoid, 0.0f);
    drawCircle2D(client, p, R, colour, 1.6f);
    drawCircle2D(client, p, 0.62f * R, colour, 1.0f);
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * kHalfTurn / 3.0f;
        const float b = static_cast<float>(i + 1) * kHalfTurn / 3.0f;
        drawLine2D(client, polar(p, 0.46f * R, a), polar(p, 0.46f * R, b), 1.5f, colour);
    }
    drawCircle2D(client, p, 0.22f * R, colour, 0.0f);
    // Swings between 0 and 0.1, shifted by the layer number so that planes do not pulse in step.
    // The amber ring stays within 1.38 to 1.48 R and the green within 1.65 to 1.75 R, so they
    // remain apart when one layer is both selected and current.
    const float pulse =
        (std::sin(3.5f * client->clientClock + static_cast<float>(k)) * 0.5f + 0.5f) * 0.1f;
    if (k == f.s) drawCircle2D(client, p, (1.38f + pulse) * R, kAmber, 1.8f);
    if (k == f.c) drawCircle2D(client, p, (1.65f + pulse) * R, kGreen, 1.7f);

    KeptAstronavTexts& kt = kept();
    std::string& label = kt.carrier[static_cast<size_t>(k)];
    std::string& code = kt.code[static_cast<size_t>(k)];
    carrierTexts(k, label, code);
    const float bottom = q[3].y;
    const UiRect box{q[3].x + 0.012f * V.width, bottom - 0.056f * V.height,
                     0.65f * (q[2].x - q[3].x), 0.055f * V.height};
    text(client, label, box, {0.0f, 0.0f, 1.0f, 0.5f}, TextStyle::Regular14,
         k == f.s ? kBright : colour);
    text(client, code, box, {0.0f, 0.51f, 1.0f, 0.49f}, TextStyle::Regular12,
         k == f.s ? kAmber : kMuted);
    const UiRect tag{q[2].x - 0.3f * V.width, bottom - 0.04f * V.height, 0.28f * V.width,
                     0.03f * V.height};
    const bool adjacent = areLayersAdjacent(f.c, k);
    text(client, astronavCarrierTag(client, k), tag, {0.0f, 0.0f, 1.0f, 1.0f}, TextStyle::Regular12,
         k == f.c   ? kGreen
         : adjacent ? kCyan
                    : kMuted,
         TextAlign::Trailing);
}

void drawLattice(GameClient* client, const Frame& f) {
    const UiRect& V = f.V;
    text(client, "LAYERED CARRIER VOLUME", V, {0.02f, 0.013f, 0.47f, 0.036f}, TextStyle::Semibold14,
         kBright);
    text(client, "OCCUPIED SIGNAL PLANES", V, {0.49f, 0.017f, 0.49f, 0.03f}, TextStyle::Regular12,
         kMuted, TextAlign::Trailing);
    text(client, "+ HIGHER TRAVEL FREQUENCY", V, {0.4f, 0.055f, 0.58f, 0.025f},
         TextStyle::Regular12, kCyan, TextAlign::Trailing);
    const int32_t position = astronavLatticePosition(f.s);
    const int32_t last = static_cast<int32_t>(kAstronavLatticeOrder.size()) - 1;
    // Goes from the highest position down, so each plane covers part of the one above it in the
    // order. The range is cut at both ends: with a reach of 2 and the selection at position 0,
    // positions 2, 1 and 0 are drawn.
    for (int32_t p = std::min(position + kAstronavReach, last);
         p >= std::max(position - kAstronavReach, 0); --p)
        drawPlane(client, f, astronavLatticeLayer(p));
    text(client, "- LOWER TRAVEL FREQUENCY", V, {0.4f, 0.965f, 0.58f, 0.027f}, TextStyle::Regular12,
         kCyan, TextAlign::Trailing);
}

void drawInspection(GameClient* client, const Frame& f) {
    KeptAstronavTexts& t = kept();
    const UiRect& I = f.I;
    const Color& colour = layerColour(f.s);
    text(client, "CARRIER INSPECTION", I, {0.05f, 0.015f, 0.9f, 0.037f}, TextStyle::Semibold14,
         kBright);
    text(client, "SELECTED SYSTEM BAND", I, {0.05f, 0.057f, 0.9f, 0.026f}, TextStyle::Regular12,
         kMuted);
    text(client, row(f.s).name, I, {0.05f, 0.09f, 0.9f, 0.062f}, TextStyle::Bold26, colour);
    text(client, row(f.s).bandName, I, {0.05f, 0.153f, 0.9f, 0.038f}, TextStyle::Regular14, kCyan);
    t.frequency = formatTerahertz(row(f.s).carrierCode);
    text(client, t.frequency, I, {0.05f, 0.197f, 0.9f, 0.04f}, TextStyle::Regular14, colour);
    chartLine(client, I, {0.05f, 0.25f}, {0.95f, 0.25f}, 1.0f, kSteel);

    infoRow(client, I, "SECTOR CLASS", row(f.s).securityLabel, 0.27f, colour);
    t.steps.clear();
    t.steps += std::to_string(bandStepDistance(f.c, f.s));
    infoRow(client, I, "MAJOR-BAND STEPS", t.steps, 0.32f, kCyan);
    const uint32_t here = layerTableValue(f.c);
    const uint32_t there = layerTableValue(f.s);
    // The values are unsigned, so the sign is chosen first and the smaller is always taken from
    // the larger. From 11840 to 10500 gives "-" and 1340, where a plain subtraction would wrap
    // around. Equal values show "+".
    t.divergence.assign(there < here ? "-" : "+");
    t.divergence += formatTerahertz(there < here ? here - there : there - here);
    infoRow(client, I, "CARRIER DIVERGENCE", t.divergence, 0.37f, kCyan);

    const bool direct = isAstronavDirect(client);
    text(client, "SPECTRAL ENVELOPE", I, {0.05f, 0.44f, 0.9f, 0.035f}, TextStyle::Semibold14,
         kBright);
    // On the overlay with the column fill, which the geometry batch would lie under.
    for (int i = 0; i < 12; ++i) {
        // The cells are 0.075 apart and 0.066 wide. The twelfth starts at 0.875 and ends at 0.941,
        // just inside the 0.95 margin of the column.
        const Vec2 p = at(I, 0.05f + 0.075f * static_cast<float>(i), 0.49f);
        drawRectOutline2D(client, {p.x, p.y, 0.066f * I.width, 0.012f * I.height},
                          direct || f.c == f.s ? kCyan : kRed, 0.0f);
    }
    text(client, "AUTHORITY STATUS", I, {0.05f, 0.535f, 0.9f, 0.035f}, TextStyle::Regular12,
         kMuted);
    text(client, astronavStatusText(client), I, {0.03f, 0.58f, 0.94f, 0.045f},
         TextStyle::Semibold18,
         direct       ? kGreen
         : f.c == f.s ? kBright
                      : kRed,
         TextAlign::Centre);
    text(client, astronavHintText(client), I, {0.03f, 0.63f, 0.94f, 0.034f}, TextStyle::Regular12,
         kMuted, TextAlign::Centre);
}

void drawFooter(GameClient* client, const Frame& f) {
    KeptAstronavTexts& t = kept();
    text(client, "MOUSE WHEEL \xC2\xB7 DIAL  TUNE     CLICK  SELECT", f.P,
         {0.02f, 0.949f, 0.62f, 0.035f}, TextStyle::Regular14, kBright);
    t.footer.assign("CURRENT LAYER ");
    // This value comes from the network session, whereas the current layer marked elsewhere on the
    // map comes from the client's zone kind.
    t.footer += formatTerahertz(client->networkStarted ? client->network.currentLayerValue()
                                                       : kDefaultLayerCode);
    text(client, t.footer, f.P, {0.67f, 0.949f, 0.31f, 0.035f}, TextStyle::Regular14, kCyan,
         TextAlign::Trailing);
}

// The order of the tests matters: a disabled button never reacts to the pointer, and a pressed one
// looks pressed only while the pointer is still on it.
ButtonState buttonState(const GameClient* client, int32_t button) {
    if (!isAstronavButtonEnabled(client, button)) return ButtonState::Disabled;
    if (!pointerIn(client, astronavButtonRect(client, button))) return ButtonState::Normal;
    return client->astronavPressed == button ? ButtonState::Pressed : ButtonState::Hover;
}

void drawButtons(GameClient* client, const Frame& f) {
    drawCloseButton(client, astronavButtonRect(client, kAstronavClose),
                    client->astronavPressed == kAstronavClose);
    // Indexed directly by button number, so the numbers from kAstronavHigher to kAstronavAction
    // must match these positions. The first slot is empty because the loop does not draw the close
    // button.
    const std::array<std::string_view, 4> labels = {"", "HIGHER +", "LOWER -",
                                                    astronavActionLabel(client)};
    for (int32_t b = kAstronavHigher; b <= kAstronavAction; ++b)
        drawButton(client, astronavButtonRect(client, b), labels[static_cast<size_t>(b)],
                   b == kAstronavAction ? ButtonStyle::ChamferedCyan : ButtonStyle::ChamferedSteel,
                   buttonState(client, b), f.P.height, 0.0f, true, 1.0f, {});
}

}  // namespace

void drawAstronav(GameClient* client) {
    if (!client->astronavOpen) return;
    Frame f;
    f.P = astronavPanelRect(client);
    f.B = astronavBandColumnRect(client);
    f.V = astronavLatticeRect(client);
    f.I = astronavInspectionRect(client);
    f.s = astronavSelectedLayer(client);
    f.c = client->currentZoneKind;
    f.band = astronavShownLayer(client);
    f.currentBand = astronavBandIndex(f.c);
    drawBackdrop(client, f);
    drawHeader(client, f);
    drawBandColumn(client, f);
    drawLattice(client, f);
    drawInspection(client, f);
    drawFooter(client, f);
    // Everything queued so far is flushed before the buttons, which keeps them above the planes
    // and columns.
    flushGeometryBatch(client);
    flushAllLayers(client);
    drawButtons(client, f);
}

}  // namespace halcyra
