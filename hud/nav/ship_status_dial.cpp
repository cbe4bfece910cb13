#include "hud/nav/ship_status_dial.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "client/game_client.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"

namespace halcyra {

namespace {

// Colours of the dial.
constexpr Color kGaugeBack{0.035f, 0.075f, 0.1f, 0.95f};
constexpr Color kShieldsArmedFill{0.34f, 0.57f, 0.70f, 0.92f};
constexpr Color kShieldsOffFill{0.42f, 0.44f, 0.46f, 1.0f};
constexpr Color kShieldsOffTrack{0.17f, 0.18f, 0.19f, 1.0f};
constexpr Color kHullFill{0.39f, 0.66f, 0.49f, 0.92f};
constexpr Color kCapacitorFill{0.72f, 0.62f, 0.38f, 0.92f};
constexpr Color kHubFill{0.004f, 0.012f, 0.027f, 0.9f};
constexpr Color kHubRim{0.43f, 0.53f, 0.59f, 0.86f};
constexpr Color kSpeedText{0.65f, 0.73f, 0.77f, 0.9f};
constexpr Color kUnitText{0.43f, 0.53f, 0.59f, 0.86f};

// Sizes in HUD units u, or in the dial unit e = 0.25u where said.
constexpr float kDialUnit = 0.25f;
constexpr float kBottomGap = 0.018f;  // the dial's box sits this far above the client's bottom
constexpr float kCentreRise = 0.52f;  // of e, the centre below the box's top
constexpr float kTextBoxWidth = 0.62f;
// The rings from outside in (of e): radius and thickness.
constexpr float kShieldRadius = 0.383f, kShieldWidth = 0.043f;
constexpr float kHullRadius = 0.3f, kHullWidth = 0.043f;
constexpr float kCapacitorRadius = 0.217f, kCapacitorWidth = 0.04f;
constexpr float kHubRadius = 0.142f, kHubRimRadius = 0.14f, kHubRimWidth = 0.008f;  // of e
// The texts, as fractions of the text box.
constexpr RectFraction kSpeedBox{0.439f, 0.4f, 0.122f, 0.17f};
// The speed's box is wider than the hub where its digits stand; five digits (a phase jump's
// speed) are made smaller to stay inside the hub's rim instead of running over it.
constexpr float kSpeedDigitsWidth = 0.2f;  // of e
constexpr RectFraction kUnitBox{0.438f, 0.525f, 0.124f, 0.1f};
constexpr RectFraction kWholeBox{0.0f, 0.0f, 1.0f, 1.0f};
constexpr std::string_view kUnit = "Rz/s";
// Far beyond anything a ship flies; a damaged speed stays within the digits.
constexpr float kLargestShownSpeed = 1.0e9f;

// The speed rounded to a whole number, into `digits`.
std::string_view wholeSpeedText(float speed, char (&digits)[16]) {
    if (!std::isfinite(speed)) return kNotANumberText;
    const long long whole = std::llround(std::clamp(speed, 0.0f, kLargestShownSpeed));
    const auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    return {digits, static_cast<size_t>(end - digits)};
}

}  // namespace

float statusRingFraction(float value, float maximum) {
    if (!(maximum > 0.0f)) return 0.0f;
    const float f = value / maximum;
    return f > 0.0f ? std::min(f, 1.0f) : 0.0f;
}

void drawSpeedReadout(GameClient* client) {
    const float W = static_cast<float>(client->clientWidth);
    const float H = static_cast<float>(client->clientHeight);
    const float u = hudUnit(W, H);
    const float e = kDialUnit * u;
    const Vec2 c{0.5f * W, H - e - kBottomGap * u + kCentreRise * e};
    const ZoneEntity& own = client->entities[0];
    const ShipMaxima& max = client->shipMaxima;
    const bool armed = client->shieldsArmed != 0;
    drawRingGauge(client, c, kShieldRadius * e, kShieldWidth * e,
                  statusRingFraction(own.shields, max.maxShields),
                  armed ? kShieldsArmedFill : kShieldsOffFill,
                  armed ? kGaugeBack : kShieldsOffTrack);
    drawRingGauge(client, c, kHullRadius * e, kHullWidth * e,
                  statusRingFraction(own.hull, max.maxHull), kHullFill, kGaugeBack);
    drawRingGauge(client, c, kCapacitorRadius * e, kCapacitorWidth * e,
                  statusRingFraction(own.capacitor, max.maxCapacitor), kCapacitorFill, kGaugeBack);
    TextOverlay& o = client->textOverlay;
    o.addCircle(c.x, c.y, kHubRadius * e, 0.0f, kHubFill);
    o.addCircle(c.x, c.y, kHubRimRadius * e, kHubRimWidth * e, kHubRim);

    const UiRect T{0.5f * (W - kTextBoxWidth * u), H - e - kBottomGap * u, kTextBoxWidth * u, e};
    UiRect speedBox = subRect(T, kSpeedBox);
    speedBox.x += 0.5f * (speedBox.width - kSpeedDigitsWidth * e);
    speedBox.width = kSpeedDigitsWidth * e;
    char digits[16];
    drawTextShrunkToFit(client, wholeSpeedText(std::hypot(own.vx, own.vy), digits), speedBox,
                        kWholeBox, TextStyle::Regular16, kSpeedText, TextAlign::Centre);
    drawTextInRect(client, kUnit, T, kUnitBox, TextStyle::Regular12, kUnitText, TextAlign::Centre,
                   false);
}

}  // namespace halcyra
