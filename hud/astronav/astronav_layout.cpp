/*
 * Turns the window's letterbox into the layer map's rectangles and turns a pointer position into a
 * hit code. Boxes nest: the panel is a fraction of the letterbox, the three columns are fractions
 * of the panel, and the dial, buttons and rows are fractions of their column. Nothing is cached,
 * so a resize takes effect on the next call. Band rows and signal planes are also placed relative
 * to the selected layer, so they slide when the selection changes while the columns stay put.
 */
#include "hud/astronav/astronav_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "client/game_client.h"
#include "hud/astronav/astronav_rules.h"
#include "render/ui/ui_layout.h"
#include "rules/frequency_layers.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

namespace {

// With the height below, the three columns run from 0.117 to 0.932 of the panel height.
constexpr float kColumnTop = 0.117f;
constexpr float kColumnHeight = 0.815f;
// The dial's scale starts down-left and runs clockwise (screen y down) over three quarter turns.
constexpr float kDialStart = 0.75f * kHalfTurn;
constexpr float kDialSweep = 1.5f * kHalfTurn;

UiRect column(const GameClient* c, float fx, float fw) {
    const UiRect P = astronavPanelRect(c);
    return {P.x + fx * P.width, P.y + kColumnTop * P.height, fw * P.width,
            kColumnHeight * P.height};
}

// An index that isFrequencyLayer refuses reads row 0, so the returned reference stays inside the
// table.
const FrequencyLayer& row(int64_t layer) {
    return frequencyLayerTable[isFrequencyLayer(layer) ? static_cast<size_t>(layer) : 0];
}

}  // namespace

// Position and layer code differ because layer 6 sits second: layer 6 is at position 1, layer 1 at
// position 2 and layer 5 at position 6.
int32_t astronavLatticePosition(int64_t layer) {
    for (size_t i = 0; i < kAstronavLatticeOrder.size(); ++i)
        if (kAstronavLatticeOrder[i] == layer) return static_cast<int32_t>(i);
    return static_cast<int32_t>(kAstronavLatticeOrder.size());
}

// Positions past either end stick to it: -1 gives layer 0 and 9 gives layer 5.
int32_t astronavLatticeLayer(int32_t position) {
    const int32_t last = static_cast<int32_t>(kAstronavLatticeOrder.size()) - 1;
    return kAstronavLatticeOrder[static_cast<size_t>(std::clamp(position, 0, last))];
}

UiRect astronavPanelRect(const GameClient* c) {
    const UiRect L = letterboxRect(c);
    return {L.x + 0.012f * L.width, L.y + 0.012f * L.height, 0.976f * L.width, 0.976f * L.height};
}

// The columns span 0.014-0.164, 0.172-0.732 and 0.74-0.986 of the panel width, so widening one
// eats into the 0.008 gap to its neighbour.
UiRect astronavBandColumnRect(const GameClient* c) {
    return column(c, 0.014f, 0.15f);
}

UiRect astronavLatticeRect(const GameClient* c) {
    return column(c, 0.172f, 0.56f);
}

UiRect astronavInspectionRect(const GameClient* c) {
    return column(c, 0.74f, 0.246f);
}

// A square that takes the smaller of the two limits, so it stays round in a narrow column. Its
// pick circle reaches down to about 0.317 of the column height at most, just above the step
// buttons at 0.33.
UiRect astronavDialRect(const GameClient* c) {
    const UiRect B = astronavBandColumnRect(c);
    const float d = std::min(0.15f * B.height, 0.53f * B.width);
    const float cx = B.x + 0.5f * B.width;
    const float cy = B.y + 0.235f * B.height;
    return {cx - 0.5f * d, cy - 0.5f * d, d, d};
}

// The shown band sits at 0.655 of the column height and each higher band 0.083 further up: with
// band 2 shown, band 3 is at 0.572 and band 1 at 0.738.
float astronavBandRowY(const GameClient* c, int32_t band) {
    const UiRect B = astronavBandColumnRect(c);
    const int32_t offset = band - astronavShownLayer(c);
    return B.y + B.height * (0.655f - 0.083f * static_cast<float>(offset));
}

// Height follows the distance in lattice positions, not in layer codes. The selected plane rests
// near 0.54 of the lattice height, each position above it moves up by 1/8.3, and the table's
// latticeX and latticeY add a small shift per layer.
Vec2 astronavCarrierPoint(const GameClient* c, int32_t layer) {
    const UiRect V = astronavLatticeRect(c);
    const FrequencyLayer& r = row(layer);
    const int32_t rows =
        astronavLatticePosition(layer) - astronavLatticePosition(astronavSelectedLayer(c));
    return {V.x + V.width * (0.67f + 0.08f * r.latticeX),
            V.y + V.height * (0.54f - static_cast<float>(rows) / kAstronavPlanesPerHeight +
                              0.0035f * r.latticeY)};
}

UiRect astronavButtonRect(const GameClient* c, int32_t button) {
    switch (button) {
        case kAstronavClose:
            return dialogCloseRect(letterboxRect(c), astronavPanelRect(c));
        case kAstronavHigher:
        case kAstronavLower: {
            const UiRect B = astronavBandColumnRect(c);
            const float fx = button == kAstronavHigher ? 0.055f : 0.515f;
            return {B.x + fx * B.width, B.y + 0.33f * B.height, 0.43f * B.width, 0.052f * B.height};
        }
        case kAstronavAction: {
            const UiRect I = astronavInspectionRect(c);
            return {I.x + 0.05f * I.width, I.y + 0.908f * I.height, 0.9f * I.width,
                    0.066f * I.height};
        }
        default:
            return {};
    }
}

// The angle is lifted to at least the scale's start before it is scaled. Pointing left is 180
// degrees, 45 past the start at 135, so 45/270 of 5 steps is 0.83 and rounds to band 1. Angles in
// the open quarter at the bottom exceed the sweep and clamp to band 5. The factor 5 must stay one
// less than kAstronavMajorBands.
int32_t astronavDialBand(float dx, float dy) {
    float a = std::atan2(dy, dx);
    while (a < kDialStart)
        a += kFullTurn;
    const float f = std::clamp((a - kDialStart) / kDialSweep, 0.0f, 1.0f);
    return std::clamp(static_cast<int32_t>(std::lround(5.0f * f)), 0, kAstronavMajorBands - 1);
}

int32_t hitTestAstronav(const GameClient* c, float x, float y) {
    if (!c->astronavOpen) return -1;
    // Buttons are tested first, and a disabled one ends the search with -1, so a click on it does
    // not fall through to something behind. The loop needs the button codes to stay consecutive.
    for (int32_t button = kAstronavClose; button <= kAstronavAction; ++button) {
        if (rectContains(astronavButtonRect(c, button), x, y))
            return isAstronavButtonEnabled(c, button) ? button : -1;
    }
    const int32_t s = astronavSelectedLayer(c);
    const UiRect D = astronavDialRect(c);
    const float dx = x - (D.x + 0.5f * D.width);
    const float dy = y - (D.y + 0.5f * D.height);
    const float rho2 = dx * dx + dy * dy;
    const float side2 = D.width * D.width;
    // The radius is about 0.55 of the dial's side, slightly beyond its box. The inner 0.12 picks
    // the layer already selected, which keeps layer 6, a layer the scale itself cannot return.
    if (rho2 <= 0.3f * side2)
        return kAstronavLayerPick + (rho2 < 0.015f * side2 ? s : astronavDialBand(dx, dy));
    const UiRect V = astronavLatticeRect(c);
    // Each plane is hit within 0.38 of the plane spacing above and below its marker, which leaves
    // a gap between neighbours.
    const float planeHalf = 0.38f * V.height / kAstronavPlanesPerHeight;
    const int32_t position = astronavLatticePosition(s);
    for (int32_t k = 0; k < static_cast<int32_t>(frequencyLayerTable.size()); ++k) {
        // Reach is counted in positions: with layer 6 selected, at position 1, layers 0, 6, 1, 2
        // and 3 can be hit.
        if (std::abs(astronavLatticePosition(k) - position) > kAstronavReach) continue;
        const float cy = astronavCarrierPoint(c, k).y;
        if (x >= V.x + 0.025f * V.width && x <= V.x + 0.975f * V.width &&
            std::abs(y - cy) <= planeHalf)
            return kAstronavLayerPick + k;
    }
    const UiRect B = astronavBandColumnRect(c);
    const int32_t band = astronavShownLayer(c);
    for (int32_t b = 0; b < kAstronavMajorBands; ++b) {
        // Here reach is counted in bands. Rows are 0.046 of the column high at a spacing of 0.083,
        // so they cannot overlap.
        if (std::abs(b - band) > kAstronavReach) continue;
        const float ry = astronavBandRowY(c, b);
        if (x >= B.x + 0.04f * B.width && x <= B.x + 0.96f * B.width &&
            std::abs(y - ry) <= 0.023f * B.height)
            return kAstronavLayerPick + b;
    }
    return -1;
}

}  // namespace halcyra
