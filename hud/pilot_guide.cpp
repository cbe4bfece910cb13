/*
 * Lays out, draws and hit-tests a modal sheet with two pages, chosen by pilotGuideFlightTab. Every
 * rectangle is worked out afresh from the letterbox by the public rect functions, and drawing and
 * hit test both call them, so a control moved in one place moves for both. Controls are known by
 * integer codes: the hit test returns one and the drawing hands the same code to the button. The
 * binding rows come from bindableModules, asked again on each call, so row numbers hold only while
 * that list stays the same.
 */
#include "hud/pilot_guide.h"

#include <algorithm>
#include <string>

#include "client/game_client.h"
#include "hud/modules/module_bar_drawing.h"
#include "hud/modules/module_bindings.h"
#include "platform/gpu/gpu_device.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"

namespace halcyra {

// The order is the layout: entries 0 to 11 fill the left column from the top, 12 to 23 the right
// one. Keep the number of entries equal to kFlightCommandCount, because a shorter list still
// compiles and leaves blank lines at the end.
const std::array<FlightCommand, kFlightCommandCount> kFlightCommands = {{
    {"DOUBLE-CLICK SPACE", "Full-speed course"},
    {"SPACE", "Stop navigation · brake"},
    {"APPROACH TO RANGE", "Close to range, then stop"},
    {"FOLLOW AT RANGE", "Keep following at range"},
    {"ORBIT AT RANGE", "Maintain an active orbit"},
    {"` / ~", "Escape Combat · fighting retreat"},
    {"D", "Dock · undock · interact"},
    {"I / Y", "Ship Info / direct Cargo"},
    {"F1–F10", "Toggle matching hardpoint"},
    {"QWERT / ZXCVB", "Fixed ability types · Shift+Z Warp"},
    {"ENTER", "Chat · send message"},
    {"O (HOLD)", "Online pilots"},
    {"CTRL + or -", "Camera zoom"},
    {"U", "Sound on · off"},
    {"F", "Lock nearest unselected hostile"},
    {"F11 / ALT+ENTER", "Fullscreen"},
    {"M", "System map · saved waypoints"},
    {"ESC", "Close panel · undock · exit"},
    {"TAB", "Cycle selected targets"},
    {"F12", "Pilot Guide · H toggles shields"},
    {"A", "Activate target's weapons / lasers"},
    {"S", "Stop ALL weapons / lasers"},
    {"N", "Navigation console"},
    {"G", "Astronav"},
}};

namespace {

// The sheet: its panel as fractions of the letterbox, and its own ink.
constexpr RectFraction kPanel{0.115f, 0.12f, 0.77f, 0.71f};
constexpr Color kInk{0.18f, 0.2f, 0.19f, 1.0f};
constexpr std::string_view kTitle = "PILOT GUIDE · CONTROLS";
constexpr RectFraction kTitleRect{0.035f, 0.025f, 0.8f, 0.085f};

// The tab row, fractions of the panel.
constexpr float kTabTop = 0.14f;
constexpr float kTabHeight = 0.065f;
constexpr float kFlightTabLeft = 0.035f;
// The first tab ends at 0.035 + 0.3 = 0.335, which leaves a gap of 0.015 before this one. This one
// ends at 0.65, before the second display toggle at 0.675.
constexpr float kBindingsTabLeft = 0.35f;
constexpr float kTabWidth = 0.3f;
constexpr float kSecondDisplayLeft = 0.675f;
constexpr float kSecondDisplayWidth = 0.29f;

// The close button: a square in the top right corner.
constexpr float kCloseSideOfLetterbox = 0.04f;
constexpr float kCloseSideOfPanel = 0.045f;
constexpr float kCloseMarginOfPanel = 0.022f;

constexpr RectFraction kResetRect{0.035f, 0.885f, 0.26f, 0.07f};

// FLIGHT COMMANDS: two columns of twelve lines.
constexpr size_t kCommandsPerColumn = 12;
constexpr float kCommandLeft = 0.035f;
constexpr float kCommandColumnStep = 0.48f;
constexpr float kCommandTop = 0.235f;
// Action line and key cap together take 0.029 + 0.024 = 0.053, so this step leaves 0.001 between
// commands. The twelfth line starts at 0.235 + 11 * 0.054 = 0.829 and its cap ends at 0.882, just
// above the note at 0.9.
constexpr float kCommandLineStep = 0.054f;
constexpr float kCommandWidth = 0.44f;
constexpr float kCommandActionHeight = 0.029f;
constexpr float kKeyCapHeight = 0.024f;
constexpr float kKeyCapBaseWidth = 0.025f;
// Counted in bytes, not characters: "SPACE" gives 0.025 + 5 * 0.011 = 0.08 of the panel's width,
// while the dash in "F1–F10" takes three bytes in UTF-8 and makes that cap wider than its six
// characters need.
constexpr float kKeyCapWidthPerByte = 0.011f;
constexpr std::string_view kCommandsNote =
    "NAV: heading, cruise speed and map access. Map right-click: set heading. Astronav: system "
    "travel.";
constexpr RectFraction kCommandsNoteRect{0.035f, 0.9f, 0.68f, 0.05f};

// MODULE BINDINGS: three columns, rows sharing 0.58 of the panel's height from 0.24.
constexpr int32_t kBindingColumns = 3;
constexpr int32_t kMinBindingRows = 5;
constexpr float kBindingLeft = 0.035f;
// The step exceeds the row width by 0.013, which is the gap between columns. The third column ends
// at 0.035 + 2 * 0.313 + 0.3 = 0.961, inside the panel.
constexpr float kBindingColumnStep = 0.313f;
constexpr float kBindingWidth = 0.3f;
constexpr float kBindingTop = 0.24f;
constexpr float kBindingListHeight = 0.58f;
// Taken off each row's share of the list height, so rows shrink rather than push the list down.
constexpr float kBindingRowGap = 0.013f;
constexpr Color kRowFill{0.008f, 0.025f, 0.04f, 0.96f};
constexpr Color kRowLitFill{0.025f, 0.1f, 0.15f, 0.98f};
constexpr float kIconCentreX = 0.095f;
constexpr float kIconHalfSize = 0.3f;  // of the row's height
constexpr RectFraction kRowNameRect{0.2f, 0.09f, 0.6f, 0.4f};
constexpr Color kRowNameColour{1.0f, 0.62f, 0.18f, 1.0f};
constexpr RectFraction kRowCaptionRect{0.2f, 0.54f, 0.57f, 0.3f};
constexpr Color kRowCaptionColour{0.58f, 0.88f, 0.92f, 1.0f};
constexpr RectFraction kRowKeyCapRect{0.83f, 0.22f, 0.13f, 0.55f};
constexpr std::string_view kShieldsCaption = "BUILT-IN CONTROL";
constexpr std::string_view kAbilityCaption = "ABILITY TYPE · ALL FITTED COPIES";
constexpr std::string_view kRebindingCap = "?";
constexpr std::string_view kBindingsHint =
    "Select a module, then press its new key. Conflicts swap automatically.";
constexpr RectFraction kPromptRect{0.035f, 0.83f, 0.93f, 0.038f};

constexpr RectFraction kWhole{0.0f, 0.0f, 1.0f, 1.0f};

bool mouseIn(const GameClient* client, const UiRect& r) {
    return rectContains(r, static_cast<float>(client->mouseX), static_cast<float>(client->mouseY));
}

void drawSheet(GameClient* client, const UiRect& L) {
    const platform::GpuTexture* scroll =
        client->textures.slots[static_cast<size_t>(singleSlot(PicZoneChartScroll))];
    // Without the texture only the background is left out; the caller still draws the text and
    // buttons.
    if (scroll == nullptr) return;
    platform::setBlendMode(client->device, platform::BlendMode::Alpha);
    drawRotatedSprite(client, {L.x + 0.5f * L.width, L.y + 0.5f * L.height}, 0.5f * L.width,
                      0.5f * L.height, scroll, 1.0f, 0.0f);
    // Blending is state of the shared device, so it goes back to opaque for whatever is drawn
    // next.
    platform::setBlendMode(client->device, platform::BlendMode::Opaque);
}

// The sprite is drawn at once rather than batched, so a caller must flush any geometry that
// belongs beneath it. A null icon draws nothing and leaves the blend mode alone.
void drawIcon(GameClient* client, const platform::GpuTexture* icon, Vec2 centre, float halfSize) {
    if (icon == nullptr) return;
    platform::setBlendMode(client->device, platform::BlendMode::Alpha);
    drawSprite(client, centre, halfSize, icon, 1.0f);
    platform::setBlendMode(client->device, platform::BlendMode::Opaque);
}

void drawFlightCommands(GameClient* client, const UiRect& P) {
    // Both rectangles come from the row number alone, so the table can be walked in order without
    // tracking columns here.
    for (size_t row = 0; row < kFlightCommands.size(); ++row) {
        const FlightCommand& command = kFlightCommands[row];
        drawTextShrunkToFit(client, command.action, flightCommandActionRect(client, row), kWhole,
                            TextStyle::Regular14, kInk, TextAlign::Leading);
        drawKeyCap(client, flightCommandKeyCapRect(client, row), command.key, true, false);
    }
    drawTextInRect(client, kCommandsNote, subRect(P, kCommandsNoteRect), kWhole,
                   TextStyle::Regular12, kInk, TextAlign::Leading, true);
}

void drawBindingRow(GameClient* client, int32_t entry, const UiRect& R) {
    // A row is lit under the mouse and also while it waits for its new key, so the chosen row
    // stays marked when the mouse moves away.
    const bool lit = entry == client->hotkeyRebindSlot || mouseIn(client, R);
    drawFilledRect(client, {R.x, R.y}, R.width, R.height, lit ? kRowLitFill : kRowFill);
    // The icon is a sprite drawn at once: the row's fill must be on the target before it.
    flushGeometryBatch(client);
    const bool shields = entry == kShieldsBindingEntry;
    // The shields entry is not an index into moduleSlots, so it must be told apart before the slot
    // is read. Its icon kind is fixed, while the others take the kind of whatever the slot holds.
    const int iconKind =
        shields ? kind::ShieldShunt : client->moduleSlots[static_cast<size_t>(entry)].kind;
    drawIcon(client, itemIconTexture(client, iconKind),
             {R.x + kIconCentreX * R.width, R.y + 0.5f * R.height}, kIconHalfSize * R.height);
    drawTextShrunkToFit(client, bindingEntryName(client, entry), R, kRowNameRect,
                        TextStyle::Regular12, kRowNameColour, TextAlign::Leading);
    drawTextShrunkToFit(client, shields ? kShieldsCaption : kAbilityCaption, R, kRowCaptionRect,
                        TextStyle::Regular12, kRowCaptionColour, TextAlign::Leading);
    const UiRect cap = subRect(R, kRowKeyCapRect);
    // The cap of the row being rebound shows the question mark in place of its present key.
    if (entry == client->hotkeyRebindSlot)
        drawKeyCap(client, cap, kRebindingCap, true, false);
    else
        drawKeyCap(client, cap, entryHotkeyText(client, entry), true, false);
}

void drawBindings(GameClient* client, const UiRect& P) {
    const BindableModules list = bindableModules(client);
    // Two numberings meet here: i is the row on screen and entries[i] the binding it stands for.
    // The hit test returns the row, so whoever handles the click has to map it back through the
    // same list.
    for (size_t i = 0; i < list.count; ++i)
        drawBindingRow(client, list.entries[i], bindingRowRect(client, static_cast<int32_t>(i)));
    // The prompt is a view into the client's string, or the fixed hint when that is empty, and is
    // used only within this call.
    const std::string_view prompt =
        client->hotkeyPrompt.empty() ? kBindingsHint : std::string_view(client->hotkeyPrompt);
    drawTextShrunkToFit(client, prompt, subRect(P, kPromptRect), kWhole, TextStyle::Regular14, kInk,
                        TextAlign::Leading);
    drawHoverButton(client, resetDefaultsRect(client), "RESET DEFAULTS", kGuideResetControl,
                    ButtonStyle::LightFace, true);
}

}  // namespace

UiRect pilotGuidePanelRect(const GameClient* client) {
    return subRect(letterboxRect(client), kPanel);
}

bool isSecondDisplayToggleShown(const GameClient* client) {
    // A wanted companion display keeps the toggle present even with a single monitor, so it can
    // still be switched off.
    return client->companion.monitorCount >= 2 || client->companion.companionWanted;
}

UiRect pilotGuideTabRect(const GameClient* client, int32_t code) {
    const UiRect P = pilotGuidePanelRect(client);
    switch (code) {
        case kGuideFlightTabControl:
            return subRect(P, kFlightTabLeft, kTabTop, kTabWidth, kTabHeight);
        case kGuideBindingsTabControl:
            return subRect(P, kBindingsTabLeft, kTabTop, kTabWidth, kTabHeight);
        case kGuideSecondDisplayControl:
            return subRect(P, kSecondDisplayLeft, kTabTop, kSecondDisplayWidth, kTabHeight);
        // Any other code gets an all-zero rectangle.
        default:
            return {};
    }
}

UiRect pilotGuideCloseRect(const GameClient* client) {
    const UiRect L = letterboxRect(client);
    const UiRect P = pilotGuidePanelRect(client);
    // The larger of two sizes wins. The panel is 0.71 of the letterbox's height, so the second
    // term comes to about 0.032 of that height and the first, 0.04, decides with the present
    // fractions.
    const float side = std::max(kCloseSideOfLetterbox * L.height, kCloseSideOfPanel * P.height);
    const float margin = kCloseMarginOfPanel * P.height;
    // The same margin is kept from the top and the right edge, both measured from the panel's
    // height, so the square sits evenly in its corner.
    return {P.x + P.width - margin - side, P.y + margin, side, side};
}

UiRect resetDefaultsRect(const GameClient* client) {
    return subRect(pilotGuidePanelRect(client), kResetRect);
}

UiRect bindingRowRect(const GameClient* client, int32_t i) {
    const UiRect P = pilotGuidePanelRect(client);
    const int32_t n = static_cast<int32_t>(bindableModules(client).count);
    // Adding 2 rounds the division by three columns up: 15 modules need 17 / 3 = 5 rows, 16 need
    // 18 / 3 = 6. The minimum of five keeps rows from growing tall in a short list and the divisor
    // below above zero when the list is empty.
    const int32_t rows = std::max(kMinBindingRows, (n + 2) / kBindingColumns);
    const int32_t column = i % kBindingColumns;
    const int32_t line = i / kBindingColumns;
    const float step = kBindingListHeight / static_cast<float>(rows);
    // With five rows the step is 0.116 and a row 0.103 high; with six the step is about 0.097 and
    // a row about 0.084.
    return {P.x + P.width * (kBindingLeft + kBindingColumnStep * static_cast<float>(column)),
            P.y + P.height * (kBindingTop + static_cast<float>(line) * step),
            kBindingWidth * P.width, P.height * (step - kBindingRowGap)};
}

UiRect flightCommandActionRect(const GameClient* client, size_t row) {
    const UiRect P = pilotGuidePanelRect(client);
    const float column = static_cast<float>(row / kCommandsPerColumn);
    const float line = static_cast<float>(row % kCommandsPerColumn);
    return {P.x + P.width * (kCommandLeft + kCommandColumnStep * column),
            P.y + P.height * (kCommandTop + kCommandLineStep * line), kCommandWidth * P.width,
            kCommandActionHeight * P.height};
}

UiRect flightCommandKeyCapRect(const GameClient* client, size_t row) {
    const UiRect P = pilotGuidePanelRect(client);
    const UiRect action = flightCommandActionRect(client, row);
    // A row past the table counts as zero bytes and gets the base width, so the table is not read
    // out of range.
    const size_t bytes = row < kFlightCommands.size() ? kFlightCommands[row].key.size() : 0;
    const float width =
        std::min(kKeyCapBaseWidth + kKeyCapWidthPerByte * static_cast<float>(bytes), kCommandWidth);
    return {action.x, action.y + kCommandActionHeight * P.height, width * P.width,
            kKeyCapHeight * P.height};
}

int32_t pilotGuideControlAt(const GameClient* client, float x, float y) {
    // The first match wins. The toggle is tested only when it is shown, so its empty place does
    // not answer.
    if (isSecondDisplayToggleShown(client) &&
        rectContains(pilotGuideTabRect(client, kGuideSecondDisplayControl), x, y))
        return kGuideSecondDisplayControl;
    for (int32_t tab : {kGuideFlightTabControl, kGuideBindingsTabControl})
        if (rectContains(pilotGuideTabRect(client, tab), x, y)) return tab;
    if (rectContains(pilotGuideCloseRect(client), x, y)) return kGuideCloseControl;
    // Everything below belongs to the bindings page, so this return must stay after the tabs and
    // the close button, which answer on both pages.
    if (client->pilotGuideFlightTab) return -1;
    if (rectContains(resetDefaultsRect(client), x, y)) return kGuideResetControl;
    const size_t count = bindableModules(client).count;
    for (size_t i = 0; i < count; ++i) {
        const int32_t row = static_cast<int32_t>(i);
        // The row number is added to the first row code, so row 3 gives 103. Codes up to
        // kGuideLastRowControl leave room for 100 rows.
        if (rectContains(bindingRowRect(client, row), x, y)) return kGuideFirstRowControl + row;
    }
    return -1;
}

void drawPilotGuide(GameClient* client) {
    if (!client->pilotGuideOpen) return;
    // The sheet covers every panel drawn before it.
    flushAllLayers(client);
    const UiRect L = letterboxRect(client);
    const UiRect P = pilotGuidePanelRect(client);
    // The background goes first, since everything after it is drawn on top.
    drawSheet(client, L);
    drawTextInRect(client, kTitle, subRect(P, kTitleRect), kWhole, TextStyle::Bold26, kInk,
                   TextAlign::Leading, false);
    // The tabs look the same whichever page shows: the page itself says which it is.
    drawHoverButton(client, pilotGuideTabRect(client, kGuideFlightTabControl), "FLIGHT COMMANDS",
                    kGuideFlightTabControl, ButtonStyle::LightFace, true);
    drawHoverButton(client, pilotGuideTabRect(client, kGuideBindingsTabControl), "MODULE BINDINGS",
                    kGuideBindingsTabControl, ButtonStyle::LightFace, true);
    if (isSecondDisplayToggleShown(client)) {
        drawHoverButton(
            client, pilotGuideTabRect(client, kGuideSecondDisplayControl),
            client->companion.companionWanted ? "SECOND DISPLAY: ON" : "SECOND DISPLAY: OFF",
            kGuideSecondDisplayControl, ButtonStyle::ChamferedSteel, true);
    }
    if (client->pilotGuideFlightTab)
        drawFlightCommands(client, P);
    else
        drawBindings(client, P);
    drawCloseButton(client, pilotGuideCloseRect(client),
                    client->pressedHudControl == kGuideCloseControl);
    // Submits the geometry still waiting in the batch, so that it is not left for a later draw.
    flushGeometryBatch(client);
}

}  // namespace halcyra
