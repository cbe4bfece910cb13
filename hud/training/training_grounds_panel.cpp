/*
 * Draws the training grounds panel over the docked scene from the kGroundsPanel table: backdrop,
 * frame, text lines and then the entry buttons. The buttons belong to the station services, so
 * their rectangles, availability and pressed state are taken from there and not kept here.
 * Changing a button's service number in the table therefore also changes where it is drawn and
 * when it is enabled.
 */
#include "hud/training/training_grounds_panel.h"

#include "client/game_client.h"
#include "hud/training/training_texts.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "sim/station_steps/station_services.h"

namespace halcyra {

namespace {

using namespace training_look;

}  // namespace

std::string_view trainingGroundsTitle(int32_t zone) {
    if (zone == 1) return kGroundsPanel.vigilTitle;
    if (zone == 6) return kGroundsPanel.qirkTitle;
    return kGroundsPanel.anchorTitle;
}

ButtonState trainingGroundsButtonState(const GameClient* client, int service) {
    // Availability comes before the pointer, so a disabled button never shows hover or press.
    if (!isStationServiceAvailable(client, service)) return ButtonState::Disabled;
    if (!pointerIn(client, stationServiceRect(client, service))) return ButtonState::Normal;
    return client->depotPressedService == service ? ButtonState::Pressed : ButtonState::Hover;
}

void drawTrainingGroundsPanel(GameClient* client) {
    // The panel covers the docked scene drawn before it.
    flushAllLayers(client);
    const GroundsPanelTable& t = kGroundsPanel;
    const UiRect L = letterboxRect(client);
    drawFilledRect(client, {L.x, L.y}, L.width, L.height, kBackdrop);
    const float inset = t.frameInset;
    // The inset is taken off both sides: 0.0125 leaves a frame 0.975 of the letterbox wide and
    // high.
    drawScreenFrame(client, subRect(L, inset, inset, 1.0f - 2.0f * inset, 1.0f - 2.0f * inset));
    for (const PanelText& line : t.texts) {
        // An empty text in the table is a placeholder for the title, which depends on the zone and
        // so cannot be a constant.
        const std::string_view text =
            line.text.empty() ? trainingGroundsTitle(client->currentZoneKind) : line.text;
        drawTextInRect(client, text, L, {t.textX, line.y, t.textWidth, line.height}, line.style,
                       line.colour, TextAlign::Leading, line.wrap);
    }
    for (const ServiceButton& button : t.buttons) {
        drawButton(client, stationServiceRect(client, button.service), button.label,
                   button.service == t.cyanService ? ButtonStyle::ChamferedCyan
                                                   : ButtonStyle::ChamferedSteel,
                   trainingGroundsButtonState(client, button.service), L.height, 0.0f, false, 1.0f,
                   {});
    }
}

}  // namespace halcyra
