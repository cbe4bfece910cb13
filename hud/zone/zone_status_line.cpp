/*
 * Sorts the current zone into a rift, a frequency layer or another instance, and shows the result
 * as a button with a tooltip. `zoneStatus` makes that choice once; the text builders work from its
 * result and do not look at the client again. The drawing code writes both texts into strings held
 * by the client, draws the button, and adds the tooltip only while the pointer is on the button.
 */
#include "hud/zone/zone_status_line.h"

#include "client/game_client.h"
#include "hud/chart/location_list.h"
#include "hud/flight_hud_controls.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/panel_rects.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/frequency_layers.h"
#include "rules/number_format.h"

namespace halcyra {
namespace {

// This word is compared with the security label in the layer table, so the two must be spelled
// alike. Otherwise a secure layer would turn red and get the PvP rule.
constexpr std::string_view kSecureLabel = "SECURE";
constexpr std::string_view kHostileLabel = "HOSTILE";
constexpr std::string_view kInstanceText = "INSTANCE";
constexpr std::string_view kLabelGap = " \xE2\x80\xA2 ";
constexpr std::string_view kRiftDepthWord = "RIFT \xC2\xB7 DEPTH ";
constexpr std::string_view kLayerWord = " LAYER";
constexpr std::string_view kClickWord = " \xC2\xB7 CLICK TO OPEN MAP. ";
constexpr std::string_view kRiftRule = "HOSTILE RIFT \xC2\xB7 SQUAD PROTECTION APPLIES.";
constexpr std::string_view kSecureRule = "NO PVP. FACTION NPC COMBAT IS AVAILABLE.";
constexpr std::string_view kOpenRule = "PVP AVAILABLE \xC2\xB7 SQUAD PROTECTION APPLIES.";

constexpr Color kSecureColour{0.3f, 1.0f, 0.62f, 1.0f};
constexpr Color kUnsafeColour{1.0f, 0.32f, 0.22f, 1.0f};

// The button, in HUD units from the top left corner.
constexpr float kButtonMargin = 0.018f, kButtonWidth = 0.204f, kButtonHeight = 0.03216f;

// The tooltip box, as fractions of the HUD panel it lies over, and its text inside it.
constexpr int kTooltipPanel = 2;
constexpr RectFraction kTooltipBox{0.0f, 0.24f, 0.7f, 0.16f};
constexpr RectFraction kTooltipText{0.04f, 0.07f, 0.92f, 0.86f};
constexpr Color kTooltipFill{0.018f, 0.02f, 0.023f, 0.97f};
constexpr Color kTooltipOutline{0.4f, 0.44f, 0.48f, 0.48f};
constexpr float kTooltipOutlineWidth = 1.0f;
constexpr Color kTooltipInk{0.85f, 1.0f, 1.0f, 1.0f};

}  // namespace

ZoneStatus zoneStatus(const GameClient* client) {
    ZoneStatus s;
    const ZoneLayout* layout = currentZoneLayout(client);
    // A nonzero low level marks a rift. Without a layout the zone counts as no rift, and the zone
    // kind decides alone.
    s.rift = layout != nullptr && layout->levelLow != 0;
    const int32_t index = client->currentZoneKind;
    // The rift test goes first, so a rift whose zone kind is also a valid layer index does not
    // take that layer's name, label or code. The table lookups below rely on this check for their
    // range.
    const bool layer = !s.rift && isFrequencyLayer(index);
    if (s.rift) {
        // The name stays empty for a rift; the tooltip writes the depth in its place.
        s.riftDepth = layout->levelLow;
        s.maxRiftDepth = layout->levelHigh;
        s.label = kHostileLabel;
    } else if (layer) {
        s.label = frequencyLayerTable[static_cast<size_t>(index)].securityLabel;
        s.name = frequencyLayerTable[static_cast<size_t>(index)].name;
    } else {
        s.label = kInstanceText;
        s.name = kInstanceText;
    }
    // The table's code only where the table names the zone; a rift's layer value is the server's.
    s.carrierCode = layer ? frequencyLayerTable[static_cast<size_t>(index)].carrierCode
                          : client->network.currentLayerValue();
    // The comparison is by characters, not by zone kind. Every label other than the secure one,
    // \"INSTANCE\" included, gets the red colour.
    s.colour = s.label == kSecureLabel ? kSecureColour : kUnsafeColour;
    return s;
}

void zoneStatusButtonText(const ZoneStatus& status, std::string* out) {
    out->assign(status.label);
    // In a rift the button shows the label alone, although the status still holds a carrier code.
    if (status.rift) return;
    out->append(kLabelGap);
    out->append(formatTerahertz(status.carrierCode));
}

// At depth 2 of 5 the text begins \"RIFT · DEPTH 2/5 · CLICK TO OPEN MAP.\", followed by the rift
// rule. The click words bring their own separator and closing space, so the parts are joined
// without adding any.
void zoneStatusTooltipText(const ZoneStatus& status, std::string* out) {
    out->clear();
    if (status.rift) {
        out->append(kRiftDepthWord);
        appendDecimal(status.riftDepth, out);
        out->push_back('/');
        appendDecimal(status.maxRiftDepth, out);
    } else {
        out->append(status.name);
        out->append(kLayerWord);
    }
    out->append(kClickWord);
    if (status.rift)
        out->append(kRiftRule);
    else
        out->append(status.label == kSecureLabel ? kSecureRule : kOpenRule);
}

// All four values use the same unit, so the button keeps its proportions at any window shape. With
// a unit of 1000 it sits 18 from both edges and is 204 wide and 32.16 high.
UiRect zoneStatusButtonRect(const GameClient* client) {
    const float u =
        hudUnit(static_cast<float>(client->clientWidth), static_cast<float>(client->clientHeight));
    return {kButtonMargin * u, kButtonMargin * u, kButtonWidth * u, kButtonHeight * u};
}

ButtonState zoneStatusButtonState(const GameClient* client) {
    const bool hovered =
        rectContains(zoneStatusButtonRect(client), static_cast<float>(client->mouseX),
                     static_cast<float>(client->mouseY));
    // The pointer test comes before the press record, so a held button looks normal again, and
    // loses its tooltip, once the pointer leaves it.
    if (!hovered) return ButtonState::Normal;
    return client->pressedHudControl == kHudZoneStatus ? ButtonState::Pressed : ButtonState::Hover;
}

void drawZoneStatusLine(GameClient* client) {
    if (!systemFeedAvailable(client)) return;
    const ZoneStatus status = zoneStatus(client);
    // A reference, not a copy: a copy would give up the capacity kept from frame to frame.
    ZoneHudTexts& texts = client->zoneHudTexts;
    zoneStatusButtonText(status, &texts.statusButton);
    const ButtonState state = zoneStatusButtonState(client);
    drawButton(client, zoneStatusButtonRect(client), texts.statusButton, ButtonStyle::RoundedRow,
               state, 0.0f, uiScale(client), false, 1.0f, ButtonColour{status.colour, true});
    // Normal means the pointer is elsewhere. Hover and press both go on to the tooltip.
    if (state == ButtonState::Normal) return;
    zoneStatusTooltipText(status, &texts.statusTooltip);
    // The tooltip lies over everything drawn so far.
    flushAllLayers(client);
    const UiRect box = subRect(hudPanelRect(client, kTooltipPanel), kTooltipBox);
    // The fill must come before the outline and the text, or it would cover them.
    drawRectOutline2D(client, box, kTooltipFill, 0.0f);
    drawRectOutline2D(client, box, kTooltipOutline, kTooltipOutlineWidth);
    drawTextInRect(client, texts.statusTooltip, box, kTooltipText, TextStyle::Regular12,
                   kTooltipInk, TextAlign::Leading, true);
}

}  // namespace halcyra
