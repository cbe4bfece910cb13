/*
 * Draws the diagnostics overlay as a filled panel over what the frame has drawn so far: a title, a
 * link line, the figure lines and a footer. The texts are kept in the client and refreshed first,
 * so the link line and the figure lines read the same set of figures. Boxes are nested fractions,
 * from letterbox to panel to line, so the whole overlay scales with the letterbox.
 */
#include "hud/diagnostics/diagnostics_overlay.h"

#include <array>

#include "client/game_client.h"
#include "hud/diagnostics/diagnostics_lines.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"

namespace halcyra {

namespace {

constexpr std::string_view kTitle = "NETWORK AND FRAME DIAGNOSTICS";
constexpr std::string_view kLinkActive = "LINK ACTIVE";
constexpr std::string_view kLinkDown = "LINK DOWN";
constexpr std::string_view kFooter = "CTRL+D  CLOSE DIAGNOSTICS";

// Fractions of the letterbox.
constexpr RectFraction kPanel{0.018f, 0.09f, 0.5f, 0.84f};
// Fractions of the panel.
constexpr RectFraction kTitleBox{0.035f, 0.015f, 0.91f, 0.055f};
constexpr RectFraction kLinkBox{0.035f, 0.075f, 0.91f, 0.045f};
constexpr RectFraction kFooterBox{0.035f, 0.955f, 0.93f, 0.035f};
constexpr float kLinesX = 0.035f;
// The lines take the panel from 0.13 to 0.95 of its height and the footer starts at 0.955, so a
// taller block would run into it.
constexpr float kLinesY = 0.13f;
constexpr float kLinesWidth = 0.93f;
constexpr float kLinesHeight = 0.82f;  // shared by all lines

constexpr Color kPanelFill{0.025f, 0.035f, 0.048f, 1.0f};
constexpr Color kTitleColour{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kLineColour{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kFooterColour{0.42f, 0.65f, 0.74f, 1.0f};
// The link line by uplink quality level while online, and offline.
constexpr std::array<Color, 3> kLinkColours = {{
    {0.43f, 0.66f, 0.53f, 0.92f},
    {0.82f, 0.65f, 0.35f, 0.95f},
    {0.9f, 0.37f, 0.3f, 1.0f},
}};
constexpr Color kOfflineColour{0.9f, 0.37f, 0.3f, 1.0f};

// For text whose rectangle is already its own box, so no further inset is taken.
constexpr RectFraction kWhole{0.0f, 0.0f, 1.0f, 1.0f};

Color linkColour(const GameClient* client, bool online) {
    if (!online) return kOfflineColour;
    const int32_t level = client->linkQuality;
    // A level outside 0 to 2 takes the last entry, so 7 or -1 shows red and cannot index past the
    // table.
    return kLinkColours[level >= 0 && level < 3 ? static_cast<size_t>(level) : 2];
}

}  // namespace

UiRect diagnosticsPanelRect(const GameClient* client) {
    return subRect(letterboxRect(client), kPanel);
}

UiRect diagnosticsLineRect(const GameClient* client, int k) {
    const float n = static_cast<float>(kDiagnosticsLineCount);
    return subRect(diagnosticsPanelRect(client), kLinesX,
                   kLinesY + static_cast<float>(k) * kLinesHeight / n, kLinesWidth,
                   kLinesHeight / n);
}

void drawDiagnosticsOverlay(GameClient* client) {
    if (!client->diagnosticsOpen) return;
    DiagnosticsText& text = client->diagnosticsText;
    // Must come before `text` is read below. The result is not needed, since the lines are drawn
    // on each call whether they changed or not.
    refreshDiagnosticsText(client, &text);
    // The overlay covers everything drawn before it.
    flushAllLayers(client);
    const UiRect P = diagnosticsPanelRect(client);
    drawFilledRect(client, {P.x, P.y}, P.width, P.height, kPanelFill);
    drawTextInRect(client, kTitle, P, kTitleBox, TextStyle::Regular16, kTitleColour,
                   TextAlign::Leading, false);
    const bool online = text.figures.online != 0;
    drawTextInRect(client, online ? kLinkActive : kLinkDown, P, kLinkBox, TextStyle::Regular14,
                   linkColour(client, online), TextAlign::Leading, false);
    for (size_t k = 0; k < text.lines.size(); ++k)
        drawTextInRect(client, text.lines[k], diagnosticsLineRect(client, static_cast<int>(k)),
                       kWhole, TextStyle::Regular12, kLineColour, TextAlign::Leading, false);
    drawTextInRect(client, kFooter, P, kFooterBox, TextStyle::Regular12, kFooterColour,
                   TextAlign::Leading, false);
}

}  // namespace halcyra
