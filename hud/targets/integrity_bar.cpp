/*
 * Turns the selected target's screen rectangle and condition readings into a shield ring with a
 * hull bar beneath it. integrityBarGeometry does the arithmetic from its arguments alone, and
 * drawIntegrityBar looks up the contact and its bounds, then draws what the geometry's flags
 * allow. A target that is not found, has no screen bounds or has no hull reading draws nothing.
 */
#include "hud/targets/integrity_bar.h"

#include <algorithm>

#include "client/game_client.h"
#include "hud/targets/contact_list.h"
#include "render/ui/panel_rects.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"

namespace halcyra {

namespace {

// Sizes in HUD units.
constexpr float kBarHeight = 0.01f;
constexpr float kMinimumRingRadius = 0.027f;
constexpr float kRingWidth = 0.0035f;
constexpr float kMinimumRingWidth = 1.5f;  // pixels
constexpr float kMinimumBarWidth = 0.09f;
constexpr float kBarGap = 0.012f;  // between the ring and the bar
// The fill within the bar, as fractions of its width and height; full hull fills 97%.
constexpr float kFillInset = 0.015f;
constexpr float kFillTop = 0.22f;
constexpr float kFillHeight = 0.56f;
constexpr float kFillPerPercent = 0.0097f;

constexpr Color kTrackColour{0.035f, 0.075f, 0.1f, 0.95f};
constexpr Color kShieldColour{0.18f, 0.72f, 1.0f, 1.0f};
constexpr Color kHullHigh{0.39f, 0.66f, 0.49f, 0.92f};
constexpr Color kHullMiddle{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kHullLow{1.0f, 0.32f, 0.22f, 1.0f};
constexpr uint8_t kHullHighFrom = 56;
constexpr uint8_t kHullMiddleFrom = 26;

}  // namespace

std::optional<IntegrityBarGeometry> integrityBarGeometry(const UiRect& R, float u,
                                                         uint8_t shieldPercent,
                                                         uint8_t hullPercent) {
    // The hull reading decides for the whole display: without it even a valid shield reading is
    // not shown.
    if (hullPercent > kConditionMax) return std::nullopt;
    IntegrityBarGeometry g;
    const float e = kBarHeight * u;
    g.centre = {R.x + 0.5f * R.width, R.y + 0.5f * R.height};
    // Half the longer side plus one bar height, with a floor so that the ring around a tiny target
    // stays readable.
    g.ringRadius = std::max(0.5f * std::max(R.width, R.height) + e, kMinimumRingRadius * u);
    g.ring = shieldPercent <= kConditionMax;
    g.ringWidth = std::max(kRingWidth * u, kMinimumRingWidth);
    // Without a shield reading this exceeds 1 (101 gives 1.01), so it may be used only when ring
    // is set.
    g.shieldFraction = static_cast<float>(shieldPercent) / 100.0f;

    const float c = std::max(kMinimumBarWidth * u, R.width);
    // With u = 1000 and a 100 by 60 target at the origin, the ring radius is 60 and the bar starts
    // at y = 30 + 60 + 12 = 102, 100 wide and 10 high. Hull 50 then fills 100 * 50 * 0.0097 =
    // 48.5.
    g.bar = {g.centre.x - 0.5f * c, g.centre.y + g.ringRadius + kBarGap * u, c, e};
    const float h = static_cast<float>(hullPercent);
    g.fillRect = {g.bar.x + kFillInset * c, g.bar.y + kFillTop * e, c * h * kFillPerPercent,
                  kFillHeight * e};
    // Hull 0 is a valid reading: the track is drawn, but no fill.
    g.fill = g.fillRect.width > 0.0f;
    // Both bounds are inclusive: 56 is high, 55 and 26 are middle, 25 is low.
    g.fillColour = hullPercent >= kHullHighFrom     ? kHullHigh
                   : hullPercent >= kHullMiddleFrom ? kHullMiddle
                                                    : kHullLow;
    return g;
}

void drawIntegrityBar(GameClient* client) {
    const SensorContact* c = findContact(client, client->selectedTarget);
    if (c == nullptr) return;
    UiRect R;
    if (!targetScreenBounds(client, client->selectedTarget, true, R)) return;
    const auto g =
        integrityBarGeometry(R, makeHudLayout(client).unit, c->shieldPercent, c->hullPercent);
    if (!g) return;
    if (g->ring)
        drawRingGauge(client, g->centre, g->ringRadius, g->ringWidth, g->shieldFraction,
                      kShieldColour, kTrackColour);
    drawRectOutline2D(client, g->bar, kTrackColour, 0.0f);
    if (g->fill) drawRectOutline2D(client, g->fillRect, g->fillColour, 0.0f);
}

}  // namespace halcyra
