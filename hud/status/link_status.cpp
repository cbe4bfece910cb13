/*
 * Draws the uplink word, a dot and the pilot count in a status box, and a card of connection
 * figures while the mouse is over the box's top line. The box is split by kUplinkLineHeight: the
 * part above brings up the card, the part below is the online pilots control. Both parts and the
 * drawing start from presenceStatusBox, so they move together. The card must be drawn after the
 * HUD it covers.
 */
#include "hud/status/link_status.h"

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "hud/status/status_look.h"
#include "hud/status/status_texts.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/panel_rects.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"

namespace halcyra {
namespace {

using namespace status_look;

// The values the count text is made from. The known flag is part of the comparison, so an unknown
// count and a known count of 0 differ even though the number is the same.
struct PresenceKey {
    bool known = false;
    uint32_t pilots = 0;
    friend bool operator==(const PresenceKey&, const PresenceKey&) = default;
};

}  // namespace

UiRect presenceStatusBox(const GameClient* client) {
    return subRect(makeHudLayout(client).boxRect(kBottomCentreBox), kStatusBox);
}

UiRect onlinePilotsControlRect(const GameClient* client) {
    const UiRect s = presenceStatusBox(client);
    // Leaves out the uplink line, whose hover belongs to the ping card.
    const float top = kUplinkLineHeight * s.height;
    return {s.x, s.y + top, s.width, s.height - top};
}

bool isPingCardShown(const GameClient* client) {
    // No card appears while world input is refused, wherever the mouse is.
    if (!worldInputAllowed(client)) return false;
    const UiRect s = presenceStatusBox(client);
    return rectContains({s.x, s.y, s.width, kUplinkLineHeight * s.height},
                        static_cast<float>(client->mouseX), static_cast<float>(client->mouseY));
}

void drawPresenceLine(GameClient* client) {
    const NetworkClient& network = client->network;
    const UiRect s = presenceStatusBox(client);
    const bool online = network.isOnline();
    drawTextInRect(client, uplinkWord(online), s, kUplinkWord, kTextStyle,
                   linkColour(network.networkStatus()->online != 0, client->linkQuality),
                   TextAlign::Leading, false);
    // The radius follows the box's height alone, so the dot stays round whatever the box's
    // proportions.
    drawFilledDisc(client, {s.x + kDotX * s.width, s.y + kDotY * s.height}, kDotRadius * s.height,
                   online ? kPresenceDotOnline : kPresenceDotOffline, kDotSegments);
    thread_local KeyedText<PresenceKey> count;
    const std::string_view text = keyedText(
        count, PresenceKey{network.presenceKnown(), network.pilotsOnline()},
        [](const PresenceKey& k, std::string* out) { presenceCountText(k.known, k.pilots, out); });
    drawTextInRect(client, text, s, kPresenceCount, kTextStyle, kCountAndName, TextAlign::Leading,
                   false);
}

void drawPingLoss(GameClient* client) {
    if (!isPingCardShown(client)) return;
    // The card covers the HUD drawn so far.
    flushAllLayers(client);
    const NetworkStatusSnapshot& status = *client->network.networkStatus();
    const UiRect s = presenceStatusBox(client);
    const float u = makeHudLayout(client).unit;
    // The card shares the box's left edge and starts kCardLift units above its top; its size
    // follows the HUD unit, not the box.
    const UiRect card{s.x, s.y - kCardLift * u, kCardWidth * u, kCardHeight * u};
    drawRectOutline2D(client, card, kCardFill, 0.0f);
    // Drawn second so that the outline lies over the fill.
    drawRectOutline2D(client, card, kCardOutline, kCardOutlineWidth);
    drawTextInRect(client, uplinkStatusText(client, status), card, kCardStatus, kTextStyle,
                   linkColour(status.online != 0, client->linkQuality), TextAlign::Leading, false);
    thread_local KeyedText<PingLoss> figures;
    const std::string_view text = keyedText(
        figures, pingLossOf(status.pingMs, status.lossLocalPercent, status.lossRemotePercent),
        [](const PingLoss& k, std::string* out) { pingLossText(k, out); });
    drawTextInRect(client, text, card, kCardFiguresLine, kTextStyle, kCardFigures,
                   TextAlign::Leading, false);
}

}  // namespace halcyra
