/*
 * Paints the uplink failure panel from back to front: fill, outline, three blocks of text, a layer
 * flush, then the two buttons. Wording and button states are worked out from the client state on
 * every call, so this code keeps nothing between frames. Text boxes are fractions of the overlay
 * rectangle and move and grow with it.
 */
#include "hud/uplink/uplink_failure_screen.h"

#include "client/game_client.h"
#include "hud/chart/zone_chart.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"

namespace halcyra {
namespace {

struct UplinkScreenLook {
    Color panelFill{0.004f, 0.012f, 0.027f, 0.9f};
    Color outline{1.0f, 0.72f, 0.2f, 1.0f};  // also the status line
    Color title{0.85f, 1.0f, 1.0f, 1.0f};
    Color message{0.58f, 0.88f, 0.92f, 1.0f};
    float outlineWidth = 1.5f;  // times the UI scale
    // Fractions of the overlay rectangle.
    RectFraction titleLine{0.055f, 0.08f, 0.89f, 0.15f};
    // The boxes are stacked without overlap: the message ends at 0.29 + 0.24 = 0.53, just above
    // the status box at 0.54. Growing one means moving the next.
    RectFraction messageBox{0.055f, 0.29f, 0.89f, 0.24f};
    RectFraction statusBox{0.055f, 0.54f, 0.89f, 0.11f};
};
constexpr UplinkScreenLook kLook;

}  // namespace

void drawUplinkFailureScreen(GameClient* client) {
    const UiRect r = zoneChartOverlayRect(client);
    drawFilledRect(client, {r.x, r.y}, r.width, r.height, kLook.panelFill);
    drawRectOutline2D(client, r, kLook.outline, kLook.outlineWidth * uiScale(client));
    drawTextInRect(client, uplinkScreenTitle(client), r, kLook.titleLine, TextStyle::Bold26,
                   kLook.title, TextAlign::Leading, false);
    drawTextInRect(client, uplinkScreenMessage(client), r, kLook.messageBox, TextStyle::Regular16,
                   kLook.message, TextAlign::Leading, true);
    drawTextInRect(client, uplinkScreenStatusLine(client), r, kLook.statusBox, TextStyle::Regular14,
                   kLook.outline, TextAlign::Leading, true);
    // The buttons lie above the panel.
    flushAllLayers(client);
    drawDisconnectScreenButton(client, 0, uplinkButtonLabel(client, 0));
    drawDisconnectScreenButton(client, 1, uplinkButtonLabel(client, 1));
}

// The same button number selects the rectangle, the style and the state, so the hover test in
// `uplinkButtonState` covers exactly the area drawn here.
void drawDisconnectScreenButton(GameClient* client, int32_t button, std::string_view label) {
    drawButton(client, uplinkFailureButtonRect(client, button), label,
               button == 0 ? ButtonStyle::ChamferedCyan : ButtonStyle::ChamferedSteel,
               uplinkButtonState(client, button), letterboxRect(client).height, 0.0f, true, 1.0f,
               {});
}

}  // namespace halcyra
