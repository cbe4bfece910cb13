/*
 * Stacks the client's mining texts over the ship's screen point. Place and opacity depend only on
 * a notice's index and age, so nothing is stored between frames; the list is read here, not aged
 * or trimmed.
 */
#include "hud/ship_notices.h"

#include <algorithm>

#include "client/game_client.h"
#include "hud/nav/flight_readouts.h"
#include "render/camera.h"
#include "render/ui/ui_layout.h"
#include "sim/modules/mining.h"

namespace halcyra {

namespace {

// Sizes in HUD units.
constexpr float kHalfWidth = 0.12f;
constexpr float kLineHeight = 0.024f;
constexpr float kNewestAbove = 0.065f;  // the newest notice's distance above the ship
constexpr float kLineStep = 0.023f;     // each older notice this much higher
constexpr float kRisePerSecond = 0.018f;
constexpr float kFadeSeconds = 0.65f;  // the last part of the life, over which it fades

constexpr Color kNoticeColour{0.65f, 1.0f, 0.72f, 1.0f};
constexpr Color kWarningColour{1.0f, 0.62f, 0.18f, 1.0f};

}  // namespace

ShipNoticeLine shipNoticeLine(Vec2 p, float u, size_t count, size_t index,
                              const MiningText& notice) {
    // The index must be below count, as the subtraction is unsigned. With three new notices the
    // oldest sits 0.065 + 2 * 0.023 = 0.111 units up, the newest 0.065.
    const float above = kNewestAbove + kLineStep * static_cast<float>(count - 1 - index) +
                        kRisePerSecond * notice.age;
    ShipNoticeLine line;
    line.rect = {p.x - kHalfWidth * u, p.y - above * u, 2.0f * kHalfWidth * u, kLineHeight * u};
    line.colour = notice.warning ? kWarningColour : kNoticeColour;
    // Capped at full opacity until 0.65 seconds remain, then falling evenly: half at 0.325 seconds
    // left, zero at kShipNoticeLife.
    line.colour.a = std::min((kShipNoticeLife - notice.age) / kFadeSeconds, 1.0f);
    return line;
}

void drawShipNotices(GameClient* client) {
    const auto& notices = client->miningTexts;
    if (notices.empty()) return;
    const Vec2 p = worldToScreen(client, cameraCentre(client));
    const float u = makeHudLayout(client).unit;
    const float scale = uiScale(client);
    for (size_t w = 0; w < notices.size(); ++w) {
        const ShipNoticeLine line = shipNoticeLine(p, u, notices.size(), w, notices[w]);
        client->textOverlay.addText(notices[w].text, line.rect, TextStyle::Regular14,
                                    TextAlign::Centre, line.colour, scale, false);
    }
}

}  // namespace halcyra
