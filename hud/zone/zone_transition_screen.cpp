/*
 * Draws the full-screen effects of a zone change: carrier static, closing and opening black bars,
 * and the block-font messages. `drawZoneTransition` reads the stage from the client, takes
 * strengths and openings from the easing functions, and paints in an order where later parts cover
 * earlier ones. The static is not stored anywhere: sine waves of an item's index and the frame
 * number decide its place and whether it shows, so the pattern stands for one static frame and
 * then jumps.
 */
#include "hud/zone/zone_transition_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "client/game_client.h"
#include "hud/chart/location_list.h"
#include "hud/zone/transition_ease.h"
#include "render/pictures/geometry_batch.h"
#include "sim/zones/zone_labels.h"

namespace halcyra {
namespace {

constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// The centre line where the bars meet: a wide faint glow and a thin bright core.
constexpr float kGlowHeight = 8.0f, kCoreHeight = 2.0f;
constexpr Color kGlowColour{0.18f, 0.48f, 0.62f, 0.16f};
constexpr Color kCoreColour{0.82f, 0.96f, 1.0f, 0.9f};

// The block-font lines, placed from the client's centre.
struct PixelLine {
    std::string_view text;
    float cellSize;
    Vec2 fromCentre;
    Color colour;
};
// Each horizontal offset is half the text's width at six cells a character: 11 characters * 6 *
// 4.0 / 2 = 132. A new text or cell size needs a new offset to stay centred.
constexpr PixelLine kLostLine{"SIGNAL LOST", 4.0f, {-132.0f, -14.0f}, {0.62f, 0.84f, 0.9f, 1.0f}};
constexpr PixelLine kSearchingLine{
    "SEARCHING FOR CARRIER", 1.8f, {-113.4f, -9.0f}, {0.32f, 0.68f, 0.82f, 1.0f}};
constexpr PixelLine kAcquiredLine{
    "SIGNAL ACQUIRED", 3.5f, {-157.5f, -22.0f}, {0.3f, 1.0f, 0.72f, 1.0f}};

// The acquired panel, from the left edge of its title.
constexpr float kAcquiredPanelLeft = -28.0f, kAcquiredPanelTop = -42.0f,
                kAcquiredPanelWidth = 371.0f, kAcquiredPanelHeight = 86.0f;
// The panel is centred through the title's offset: its left edge is at -157.5 - 28 = -185.5 from
// the centre, half of its width of 371. The rule below is centred likewise, from -175.5 to 175.5.
constexpr Color kAcquiredPanelFill{0.004f, 0.018f, 0.026f, 0.78f};
constexpr float kAcquiredRuleFrom = -18.0f, kAcquiredRuleTo = 333.0f, kAcquiredRuleWidth = 2.0f;
constexpr Color kAcquiredRuleColour{0.2f, 1.0f, 0.7f, 0.9f};
// The half advance is three cells, 3 * 1.4 = 4.2, and must follow the cell size.
constexpr float kZoneLineCell = 1.4f, kZoneLineHalfAdvance = 4.2f, kZoneLineTop = 16.0f;
constexpr Color kZoneLineColour{0.48f, 0.82f, 0.9f, 1.0f};

// The static: its pattern changes this many times a second.
constexpr double kStaticFrameRate = 58.0;
constexpr Color kVeilColour{0.002f, 0.005f, 0.012f, 1.0f};
constexpr Color kBandColour{0.003f, 0.008f, 0.014f, 1.0f};
constexpr std::array<Color, 5> kStripColours = {{{1.0f, 0.04f, 0.04f, 1.0f},
                                                 {0.03f, 1.0f, 0.24f, 1.0f},
                                                 {0.04f, 0.3f, 1.0f, 1.0f},
                                                 {0.72f, 0.9f, 1.0f, 1.0f},
                                                 {0.72f, 0.9f, 1.0f, 1.0f}}};
// Alpha of each strip colour: gain times the strength plus a floor.
constexpr std::array<Vec2, 5> kStripAlpha = {
    {{0.38f, 0.08f}, {0.3f, 0.06f}, {0.4f, 0.08f}, {0.24f, 0.04f}, {0.24f, 0.04f}}};
constexpr Color kDarkSpeckColour{0.002f, 0.006f, 0.012f, 1.0f};

float clampUnit(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

// A pseudo-random 0..1 value; the arguments grow with the frame number, so they are kept in
// double to keep the pattern from smearing after a long session.
float wave(double x) {
    return static_cast<float>(0.5 + 0.5 * std::sin(x));
}

// The colour arrives by value, so the shared constants stay unchanged. The alpha is replaced, not
// multiplied.
Color withAlpha(Color c, float alpha) {
    c.a = alpha;
    return c;
}

void drawPixelLine(GameClient* client, const PixelLine& line, Vec2 centre, float alpha) {
    drawPixelText(client, line.text, {centre.x + line.fromCentre.x, centre.y + line.fromCentre.y},
                  line.cellSize, withAlpha(line.colour, alpha));
}

// Wide dark bands, from 24 candidates at a faint signal up to 120 at `b` = 1. The index offsets
// and factors differ from wave to wave, so that place, length and visibility do not move in step.
void drawDarkBands(GameClient* client, float w, float h, float b, double f) {
    const int count = 24 + static_cast<int>(std::floor(96.0f * b));
    for (int i = 0; i < count; ++i) {
        // The limit rises with `b` from about 0.12 to 0.92, so a stronger signal has more
        // candidates and also keeps more of them.
        if (wave(19.613 * (i + 17) + 3.971 * f) > 0.82f * b + 0.1f) continue;
        // The length does not use the frame number: a band keeps its length while it jumps about.
        // The added 18 keeps it visible where the wave is near 0.
        const float length = wave(29.17 * i) * w * (0.22f * b + 0.08f) + 18.0f;
        const float x = wave(41.713 * (i + 3) + 7.917 * f) * w;
        const float y = wave(83.291 * (i + 9) + 17.337 * f) * h;
        // The ninth is tested before the fourth, so band 36 gets the thick value: 1 + 9 = 10 high
        // at `b` = 1.
        const float t = i % 9 == 0 ? 9.0f : (i % 4 == 0 ? 4.0f : 1.5f);
        drawFilledRect(client, {x - 0.5f * length, y}, length, 1.0f + b * t,
                       withAlpha(kBandColour, 0.32f * b + 0.08f));
    }
}

void drawGlitchStrips(GameClient* client, float w, float h, float b, double f, float clock) {
    // From 72 to 184 candidates, thinned out like the bands.
    const int count = 72 + static_cast<int>(std::floor(112.0f * b));
    for (int j = 0; j < count; ++j) {
        if (wave(13.37 * (j + 8) + 11.09 * f) > 0.86f * b + 0.08f) continue;
        const float y = wave(73.17 * (j + 1) + 19.31 * f) * h;
        // At `b` = 1 the factor is at most 0.82 + 0.04 = 0.86 of the width, so `w - length` below
        // stays positive. Only the jitter, up to 18 either way, can push a strip past the edge.
        const float length = (wave(31.7 * (j + 4) + 7.13 * f) * (0.64f * b + 0.18f) + 0.04f) * w;
        // The pattern holds for a static frame, but the strips jitter sideways every frame.
        const float x = wave(17.31 * j + 2.71 * f) * (w - length) +
                        18.0f * b * std::sin(113.0f * clock + static_cast<float>(j));
        const float height = j % 11 == 0 ? 5.0f : (j % 4 == 0 ? 2.5f : 1.0f);
        // The remainder indexes both five-entry arrays, which must keep the same size as this
        // divisor.
        const size_t tone = static_cast<size_t>(j % 5);
        drawFilledRect(
            client, {x, y}, length, height,
            withAlpha(kStripColours[tone], kStripAlpha[tone].x * b + kStripAlpha[tone].y));
    }
}

// The smallest and most numerous marks: 180 candidates at a faint signal, 1000 at `b` = 1. This
// count sets most of the cost of the static.
void drawSpecks(GameClient* client, float w, float h, float b, double f) {
    const int count = 180 + static_cast<int>(std::floor(820.0f * b));
    for (int n = 0; n < count; ++n) {
        const float lum = wave(17.81 * (n + 11) + 5.73 * f);
        // The same wave decides visibility and, further down, brightness. A faint signal therefore
        // keeps only the dimmer specks.
        if (lum > 0.84f * b + 0.12f) continue;
        const float x = wave(91.731 * (n + 1) + 13.117 * f) * w;
        const float y = wave(47.193 * (n + 7) + 29.371 * f) * h;
        const float s = n % 19 == 0 ? 5.0f : (n % 7 == 0 ? 3.0f : 1.25f);
        // The remainder stretches specks sideways into dashes. At `b` = 1, speck 19 is 5 * 5 * 2.6
        // = 65 wide but only 1.35 * 5 = 6.75 high.
        const float width =
            (1.0f + static_cast<float>(n % 5) * (0.55f * b + 0.45f)) * s * (1.6f * b + 1.0f);
        const float height = (0.65f * b + 0.7f) * s;
        const Color colour =
            n % 6 == 0 ? withAlpha(kDarkSpeckColour, 0.42f * b + 0.18f)
                       : Color{0.68f + 0.32f * lum, 0.8f + 0.2f * lum, 1.0f, 0.58f * b + 0.1f};
        drawFilledRect(client, {x, y}, width, height, colour);
    }
}

void drawBars(GameClient* client, float w, float h, float open) {
    // Half the height of the gap. With `h` = 1000 and `open` = 0.2 it is 100, so each bar is 400
    // high; at 1 the bars have no height, and at 0 they meet in the middle.
    const float m = 0.5f * open * h;
    drawFilledRect(client, {0.0f, 0.0f}, w, std::max(0.0f, 0.5f * h - m), kBlack);
    drawFilledRect(client, {0.0f, 0.5f * h + m}, w, std::max(0.0f, 0.5f * h - m), kBlack);
    // The glow is drawn after the bars, which would otherwise cover it, and the bright core after
    // the glow.
    const float s = barsCentreLineStrength(open);
    if (s <= 0.0f) return;
    drawFilledRect(client, {0.0f, 0.5f * h - 0.5f * kGlowHeight}, w, kGlowHeight,
                   withAlpha(kGlowColour, kGlowColour.a * s));
    drawFilledRect(client, {0.0f, 0.5f * h - 0.5f * kCoreHeight}, w, kCoreHeight,
                   withAlpha(kCoreColour, kCoreColour.a * s));
}

void drawAcquiredPanel(GameClient* client, Vec2 centre) {
    // The left edge of the title; the panel and the rule are placed from it, while the zone line
    // is centred by its own length.
    const float o = centre.x + kAcquiredLine.fromCentre.x;
    const float top = centre.y + kAcquiredPanelTop;
    drawFilledRect(client, {o + kAcquiredPanelLeft, top}, kAcquiredPanelWidth, kAcquiredPanelHeight,
                   kAcquiredPanelFill);
    drawThickLine(client, {o + kAcquiredRuleFrom, top}, {o + kAcquiredRuleTo, top},
                  kAcquiredRuleWidth, kAcquiredRuleColour);
    drawPixelLine(client, kAcquiredLine, centre, acquiredTextAlpha(client->clientClock));
    const ZoneLayout* layout = currentZoneLayout(client);
    // Without a layout the highest level is passed as 0.
    const ZoneStanding standing{client->currentZoneKind, client->riftDepth,
                                layout != nullptr ? layout->levelHigh : uint8_t{0},
                                client->zoneIntensity};
    // The label is rebuilt in the client's own string, and its length is read only after that. A
    // label of 20 bytes starts 20 * 4.2 = 84 left of the centre.
    std::string& label = client->zoneHudTexts.threatLabel;
    zoneThreatLabel(standing, &label);
    drawPixelText(client, label,
                  {centre.x - kZoneLineHalfAdvance * static_cast<float>(label.size()),
                   centre.y + kZoneLineTop},
                  kZoneLineCell, kZoneLineColour);
}

}  // namespace

void drawCarrierSignal(GameClient* client, float a, float b) {
    const float strength = clampUnit(a), density = clampUnit(b);
    if (strength <= 0.0f || density <= 0.0f) return;
    // The density only scales the strength, between a quarter and all of it. With both at 0.5 the
    // result is 0.625 * 0.5 = 0.3125.
    const float k = clampUnit((0.75f * density + 0.25f) * strength);
    // The floor of 0.025 leaves a few marks even in the faintest signal. The helpers receive this
    // value as `b`.
    const float big = 0.975f * k + 0.025f;
    // Rounding down holds the pattern for 1/58 of a second, whatever the display's frame rate.
    const double frame = std::floor(kStaticFrameRate * static_cast<double>(client->clientClock));
    const float w = static_cast<float>(client->clientWidth);
    const float h = static_cast<float>(client->clientHeight);
    // The veil starts only above `k` = 0.08 and grows slowly: about 0.22 at 0.54, opaque at 1. The
    // clamp also keeps the base from going negative, for which a fractional power gives no number.
    drawFilledRect(client, {0.0f, 0.0f}, w, h,
                   withAlpha(kVeilColour, std::pow(clampUnit((k - 0.08f) / 0.92f), 2.2f)));
    drawDarkBands(client, w, h, big, frame);
    drawGlitchStrips(client, w, h, big, frame, client->clientClock);
    drawSpecks(client, w, h, big, frame);
}

void drawZoneTransition(GameClient* client) {
    // Whatever was queued before must go out first, so that the transition covers it.
    flushAllLayers(client);
    flushBatchAndRestore2DStates(client);
    const int32_t state = client->zoneTransitionState;
    const float w = static_cast<float>(client->clientWidth);
    const float h = static_cast<float>(client->clientHeight);
    const Vec2 centre{0.5f * w, 0.5f * h};
    // A calibration can run outside the transition stages, so its static is drawn on its own,
    // beneath that of the stage.
    if (client->routeCalibration >= 0) {
        const CarrierSignal s = calibrationCarrierSignal(client);
        drawCarrierSignal(client, s.strength, s.density);
    }
    const CarrierSignal signal = transitionCarrierSignal(client);
    if (signal.strength > 0.0f) drawCarrierSignal(client, signal.strength, signal.density);
    // The bars come after the static, which is then seen only in the gap between them.
    if (state == kTransitionBarsClosing || state == kTransitionBarsOpening)
        drawBars(client, w, h, transitionBarsOpen(state, client->zoneTransitionTimer));
    if (state == kTransitionSignalLost || state == kTransitionSearching) {
        // Both stages without a carrier black out the whole client area, so the text must follow
        // the fill.
        drawFilledRect(client, {0.0f, 0.0f}, w, h, kBlack);
        if (state == kTransitionSignalLost)
            drawPixelLine(client, kLostLine, centre, kLostLine.colour.a);
        else
            drawPixelLine(client, kSearchingLine, centre, searchingTextAlpha(client->clientClock));
    }
    // This stage has no black fill: the picture drawn earlier stays visible around the panel.
    if (state == kTransitionAcquired) drawAcquiredPanel(client, centre);
    flushGeometryAndResetBlend(client);
}

}  // namespace halcyra
