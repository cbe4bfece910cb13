#include "hud/nav/flight_readouts.h"

#include <cmath>
#include <string_view>

#include "client/game_client.h"
#include "render/kit/text_overlay.h"
#include "render/ui/ui_layout.h"

namespace halcyra {
namespace {

constexpr Color kNorthMark{0.43f, 0.5f, 0.54f, 1.0f};
constexpr std::string_view kNorthDigit = "0";
constexpr std::string_view kDegreeSign = "\xC2\xB0";

// Brings a coordinate into -e..e one zone width at a time, as the view expects at the seam.
// Values many widths away (only ever from a damaged pose) are reduced exactly instead of looping.
float wrapIntoZone(float v, float e) {
    if (!std::isfinite(v) || !(e > 0.0f)) return v;
    const float width = 2.0f * e;
    if (std::fabs(v) > 4.0f * width) v = std::remainder(v, width);
    while (v < -e)
        v += width;
    while (v > e)
        v -= width;
    return v;
}

}  // namespace

WorldPoint cameraCentre(const GameClient* client) {
    const ZoneEntity& own = client->entities[0];
    WorldPoint p{own.x + client->poseCorrection.x, own.y + client->poseCorrection.y};
    if (zoneBounds.wrapX) p.x = wrapIntoZone(p.x, zoneBounds.halfExtentX);
    if (zoneBounds.wrapY) p.y = wrapIntoZone(p.y, zoneBounds.halfExtentY);
    return p;
}

float displayHeading(const GameClient* client) {
    return wrapAngle(client->entities[0].angle + client->poseCorrection.angle);
}

float compassDegreesToRadians(float degrees) {
    float m = std::fmod(degrees, 360.0f);
    if (m < 0.0f) m += 360.0f;
    return std::remainder((m - 90.0f) * kHalfTurn / 180.0f, kFullTurn);
}

void drawDegreeMark(GameClient* client, const UiRect& box) {
    TextOverlay& o = client->textOverlay;
    const float scale = uiScale(client);
    o.addFittedText(kNorthDigit, box, TextStyle::Regular12, kNorthMark, scale);
    const float digitWidth = o.measureTextWidth(kNorthDigit, TextStyle::Regular12, scale);
    o.addText(
        kDegreeSign,
        UiRect{box.x + 0.5f * box.width + 0.5f * digitWidth, box.y, 0.5f * box.width, box.height},
        TextStyle::Regular12, TextAlign::Leading, kNorthMark, scale, false);
}

}  // namespace halcyra
