/*
 * Draws the workshop panel and works out what it says. drawAmmunitionWorkshop first asks
 * ammoWorkshopStaysOpen, which also clears the open flag when the slot, ship or module no longer
 * fits, and only then reads the module slot and calls drawPanel. The status line, production label
 * and cycle bar come from small functions that read the client's production state for the module's
 * ammunition type. Control rectangles come from ammoWorkshopRect, the same ones the hit test uses,
 * and the changing texts are built in one set of strings kept between frames.
 */
#include "station/workshop/ammo_workshop_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/cargo_rules.h"
#include "rules/item_kinds.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

constexpr Color kLetterboxShade{0.004f, 0.012f, 0.027f, 0.55f};
constexpr Color kPanelFill{0.018f, 0.042f, 0.059f, 0.98f};
constexpr Color kPanelOutline{0.22f, 0.48f, 0.59f, 0.7f};
constexpr float kPanelOutlineWidth = 1.25f;  // times the UI scale
constexpr Color kIconBoxFill{0.012f, 0.023f, 0.035f, 0.95f};
constexpr Color kTitleInk{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kBrightInk{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kMutedInk{0.35f, 0.58f, 0.68f, 1.0f};
constexpr Color kCycleInk{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kStockLabelInk{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kPausedAmber{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kStatusGreen{0.3f, 1.0f, 0.62f, 1.0f};
constexpr Color kCycleBarTrack{0.035f, 0.075f, 0.1f, 0.95f};
constexpr Color kCycleBarFill{0.35f, 1.0f, 1.0f, 1.0f};

// Fractions of the panel.
constexpr RectFraction kIconBox{0.035f, 0.175f, 0.315f, 0.7f};
constexpr RectFraction kTitleBox{0.045f, 0.045f, 0.7f, 0.075f};
// The text column starts at 0.4, clear of the icon box, which ends at 0.035 + 0.315 = 0.35.
constexpr RectFraction kModuleNameBox{0.4f, 0.18f, 0.55f, 0.08f};
constexpr RectFraction kProductBox{0.4f, 0.28f, 0.55f, 0.05f};
constexpr RectFraction kCycleLineBox{0.4f, 0.355f, 0.55f, 0.07f};
constexpr RectFraction kStockLabelBox{0.4f, 0.445f, 0.55f, 0.04f};
// Sits between the step buttons on their row: minus ends at 0.49, plus starts at 0.86, and this
// box spans 0.5 to 0.85.
constexpr RectFraction kTargetBox{0.5f, 0.49f, 0.35f, 0.085f};
constexpr RectFraction kStatusBox{0.4f, 0.725f, 0.55f, 0.052f};
constexpr RectFraction kCycleBar{0.4f, 0.784f, 0.55f, 0.009f};
constexpr RectFraction kFooterBox{0.045f, 0.94f, 0.91f, 0.04f};
// Fractions of the icon box: the icon's centre, its half-size (of the box's width), the rounds
// and their label.
constexpr Vec2 kIconCentre{0.5f, 0.39f};
// The icon spans 0.94 of the box's width: in a box 200 wide the half-size is 94.
constexpr float kIconHalfSize = 0.47f;
constexpr float kIconOpacity = 1.0f;
constexpr RectFraction kRoundsBox{0.04f, 0.69f, 0.92f, 0.13f};
constexpr RectFraction kRoundsLabelBox{0.04f, 0.84f, 0.92f, 0.06f};
constexpr RectFraction kWhole{0.0f, 0.0f, 1.0f, 1.0f};

constexpr TextStyle kTitleStyle = TextStyle::Semibold14;
constexpr TextStyle kSmallStyle = TextStyle::Regular12;
constexpr TextStyle kFigureStyle = TextStyle::Bold26;
constexpr TextStyle kLineStyle = TextStyle::Regular14;
constexpr float kButtonTextScale = 0.0f;  // the label follows the panel height
constexpr float kButtonOpacity = 1.0f;
constexpr int32_t kCycleDecimals = 1;

constexpr std::string_view kTitle = "AMMUNITION WORKSHOP";
// By the kind's ammunition type: missiles, then slugs.
constexpr std::array<std::string_view, 2> kModuleNames = {"MISSILE FABRICATOR", "SLUG REPLICATOR"};
constexpr std::array<std::string_view, 2> kProductNames = {"BASIC MISSILES", "BASIC RAILGUN SLUGS"};
constexpr std::string_view kRoundsOnboard = "ROUNDS ONBOARD";
constexpr std::string_view kCyclePer = " / ";
constexpr std::string_view kCycleSeconds = "s cycle \xC2\xB7 ";
constexpr std::string_view kCycleCap = " CAP";
constexpr std::string_view kMaintainStock = "MAINTAIN STOCK";
constexpr std::string_view kDisableProduction = "DISABLE PRODUCTION";
constexpr std::string_view kApplyStockGoal = "APPLY STOCK GOAL";
constexpr std::string_view kFooter =
    "25% CAP reserve \xC2\xB7 resumes at 50% \xC2\xB7 fills partial stacks first";
constexpr std::string_view kMinus = "\xE2\x88\x92";
constexpr std::string_view kPlus = "+";

// The status line by the status byte; any value past the table reads as off.
constexpr uint8_t kFabricating = 1;
constexpr uint8_t kPausedForCapacitor = 3;
constexpr uint8_t kPausedHoldFull = 4;
// The status byte is the index, so the order must stay in step with the constants above: 1 is
// FABRICATING, 3 and 4 are the two pauses.
constexpr std::array<std::string_view, 6> kStatusTexts = {
    "PRODUCTION OFF",
    "FABRICATING",
    "STOCK COMPLETE",
    "PAUSED \xC2\xB7 CAPACITOR RESERVE",
    "PAUSED \xC2\xB7 CARGO HOLD FULL",
    "MODULE UNAVAILABLE",
};

// Texts kept across frames so an open panel builds them without allocating.
struct WorkshopTexts {
    std::string rounds;
    std::string target;
    std::string cycle;
    // Holds one formatted figure at a time until it is appended to the cycle line.
    std::string number;
    std::array<std::string, kAmmoWorkshopPresetCount> presets;
    ShipRecord ship;
};
WorkshopTexts& workshopTexts() {
    // Built on the first call and shared by later ones, so each draw overwrites the strings of the
    // one before.
    static WorkshopTexts texts;
    return texts;
}

// On the text overlay, which blends what it draws over the frame: the shade over the letterbox
// lets the world show through.
void fill(GameClient* client, const UiRect& r, const Color& colour) {
    // An outline width of 0 is how this file asks for a filled rectangle.
    drawRectOutline2D(client, r, colour, 0.0f);
}

void text(GameClient* client, std::string_view s, const UiRect& box, TextStyle style,
          const Color& colour, TextAlign align) {
    drawTextInRect(client, s, box, kWhole, style, colour, align, false);
}

uint8_t productionStatus(const GameClient* client, const AmmoProduction& ammo) {
    return client->ammunitionProductionStatus[static_cast<size_t>(ammo.ammoType)];
}

// A held control looks pressed only while the pointer is over it; dragging off shows it as normal
// even if ammoPressed still names it.
ButtonState controlState(const GameClient* client, const UiRect& rect, int32_t control) {
    if (!pointerIn(client, rect)) return ButtonState::Normal;
    return client->ammoPressed == control ? ButtonState::Pressed : ButtonState::Hover;
}

void drawControl(GameClient* client, int32_t control, std::string_view label, ButtonStyle style,
                 float referenceHeight) {
    const UiRect rect = ammoWorkshopRect(client, control);
    drawButton(client, rect, label, style, controlState(client, rect, control), referenceHeight,
               kButtonTextScale, true, kButtonOpacity, {});
}

// The module's figures and the kind's share of the panel, then its controls.
void drawPanel(GameClient* client, const ModuleSlot& module, const AmmoProduction& ammo) {
    WorkshopTexts& t = workshopTexts();
    const size_t type = static_cast<size_t>(ammo.ammoType);
    const UiRect L = letterboxRect(client);
    const UiRect Q = ammoWorkshopPanelRect(client);
    const UiRect B = subRect(Q, kIconBox);
    buildActiveShipRecord(client, t.ship);

    // The flushes part the drawing into stages: backgrounds and headings, then icon, figures and
    // bar, then the buttons. Moving a call across a flush can change what covers what.
    flushAllLayers(client);
    fill(client, L, kLetterboxShade);
    fill(client, Q, kPanelFill);
    drawRectOutline2D(client, Q, kPanelOutline, kPanelOutlineWidth * uiScale(client));
    fill(client, B, kIconBoxFill);
    text(client, kTitle, subRect(Q, kTitleBox), kTitleStyle, kTitleInk, TextAlign::Leading);
    text(client, kModuleNames[type], subRect(Q, kModuleNameBox), kTitleStyle, kBrightInk,
         TextAlign::Leading);
    text(client, kProductNames[type], subRect(Q, kProductBox), kSmallStyle, kMutedInk,
         TextAlign::Leading);

    flushAllLayers(client);
    // Without a texture the icon is left out and the rest of the panel is still drawn.
    if (const platform::GpuTexture* icon = itemIconTexture(client, module.kind))
        drawSprite(client, {B.x + kIconCentre.x * B.width, B.y + kIconCentre.y * B.height},
                   kIconHalfSize * B.width, icon, kIconOpacity);

    // Counts the rounds in the cargo of the record built above, so this figure is the stock in
    // hand, not the goal.
    formatThousands(static_cast<uint64_t>(cargoAmmoRounds(t.ship, ammo.ammoKind)), &t.rounds);
    text(client, t.rounds, subRect(B, kRoundsBox), kFigureStyle, kBrightInk, TextAlign::Centre);
    text(client, kRoundsOnboard, subRect(B, kRoundsLabelBox), kSmallStyle, kMutedInk,
         TextAlign::Centre);

    const ItemRecord item = moduleSlotItem(module);
    // Emptied before the pieces are appended, or the line would grow with each draw. Five rounds,
    // 8.5 seconds and a cost of 12.5 give "5 / 8.5s cycle", the separator dot and "12.5 CAP".
    t.cycle.clear();
    appendDecimal(ammo.roundsPerCycle, &t.cycle);
    t.cycle.append(kCyclePer);
    formatNumber(item.cycleSeconds(), kCycleDecimals, &t.number);
    t.cycle.append(t.number);
    t.cycle.append(kCycleSeconds);
    formatNumber(item.activationCost(), kCycleDecimals, &t.number);
    t.cycle.append(t.number);
    t.cycle.append(kCycleCap);
    text(client, t.cycle, subRect(Q, kCycleLineBox), kLineStyle, kCycleInk, TextAlign::Leading);

    text(client, kMaintainStock, subRect(Q, kStockLabelBox), kSmallStyle, kStockLabelInk,
         TextAlign::Leading);
    // Shows the edited target, which moves with the step and preset controls before any order is
    // sent.
    formatThousands(client->ammunitionStockTarget, &t.target);
    text(client, t.target, subRect(Q, kTargetBox), kFigureStyle, kBrightInk, TextAlign::Centre);

    const AmmoWorkshopStatusLine status = ammoWorkshopStatusLine(client, ammo);
    text(client, status.text, subRect(Q, kStatusBox), kLineStyle, status.colour,
         TextAlign::Leading);
    const UiRect bar = subRect(Q, kCycleBar);
    fill(client, bar, kCycleBarTrack);
    const float done = ammoWorkshopCycleFill(client, ammo);
    if (done > 0.0f) fill(client, {bar.x, bar.y, bar.width * done, bar.height}, kCycleBarFill);
    text(client, kFooter, subRect(Q, kFooterBox), kSmallStyle, kMutedInk, TextAlign::Centre);

    flushAllLayers(client);
    drawCloseButton(client, ammoWorkshopRect(client, kAmmoWorkshopClose),
                    client->ammoPressed == kAmmoWorkshopClose);
    drawControl(client, kAmmoWorkshopMinus, kMinus, ButtonStyle::ChamferedSteel, Q.height);
    drawControl(client, kAmmoWorkshopPlus, kPlus, ButtonStyle::ChamferedSteel, Q.height);
    for (int32_t i = 0; i < kAmmoWorkshopPresetCount; ++i) {
        std::string& label = t.presets[static_cast<size_t>(i)];
        formatThousands(ammo.presets[static_cast<size_t>(i)], &label);
        drawControl(client, kAmmoWorkshopFirstPreset + i, label, ButtonStyle::ChamferedSteel,
                    Q.height);
    }
    drawControl(client, kAmmoWorkshopProduction, ammoWorkshopProductionLabel(client, ammo),
                ButtonStyle::ChamferedCyan, Q.height);
}

}  // namespace

// More than a query: an open panel that fails the checks is closed here, so calling it can change
// the client.
bool ammoWorkshopStaysOpen(GameClient* client) {
    if (!client->ammunitionWorkshopOpen) return false;
    const int32_t slot = client->ammunitionWorkshopRow;
    // Both limits apply: the class may have fewer slots than the array, and the array bounds the
    // index read below.
    const int32_t slots = std::min<int32_t>(shipClass(client->activeShipClass).slotCount,
                                            static_cast<int32_t>(kModuleSlotCount));
    bool valid = slot >= 0 && slot < slots && client->entities[0].alive != 0;
    if (valid) {
        const ModuleSlot& module = client->moduleSlots[static_cast<size_t>(slot)];
        // The kind must be tested here, since ammoProductionOf would read any other kind as a
        // missile fabricator.
        valid = module.present != 0 && isAmmoFabricatorKind(module.kind);
    }
    if (!valid) client->ammunitionWorkshopOpen = 0;
    return valid;
}

uint32_t ammoRoundsOnboard(const GameClient* client, const AmmoProduction& ammo) {
    ShipRecord ship;
    return static_cast<uint32_t>(
        cargoAmmoRounds(buildActiveShipRecord(client, ship), ammo.ammoKind));
}

AmmoWorkshopStatusLine ammoWorkshopStatusLine(const GameClient* client,
                                              const AmmoProduction& ammo) {
    // With production off the stored status byte is ignored, so a leftover value cannot show as
    // FABRICATING.
    const uint8_t byte = isAmmoProductionOn(client, ammo) ? productionStatus(client, ammo) : 0;
    // A byte of 9 is past the six texts and falls back to entry 0, PRODUCTION OFF.
    const size_t status = byte < kStatusTexts.size() ? byte : 0;
    const bool paused = status == kPausedForCapacitor || status == kPausedHoldFull;
    return {kStatusTexts[status], paused ? kPausedAmber : kStatusGreen};
}

std::string_view ammoWorkshopProductionLabel(const GameClient* client, const AmmoProduction& ammo) {
    if (!isAmmoProductionOn(client, ammo)) return kMaintainStock;
    // With production on at goal 600, a target of 600 offers DISABLE PRODUCTION and 700 offers
    // APPLY STOCK GOAL. With it off the label is MAINTAIN STOCK whatever the target.
    return ammoOrderSwitchesOff(client, ammo) ? kDisableProduction : kApplyStockGoal;
}

float ammoWorkshopCycleFill(const GameClient* client, const AmmoProduction& ammo) {
    // Paused or complete production shows an empty bar, even if some progress is still stored.
    if (!isAmmoProductionOn(client, ammo) || productionStatus(client, ammo) != kFabricating)
        return 0.0f;
    const float progress = client->ammunitionCycleProgress[static_cast<size_t>(ammo.ammoType)];
    // A clamp alone would let a NaN through to the bar's width, so progress that is not finite
    // becomes 0; 1.2 is cut to 1.
    return std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
}

void drawAmmunitionWorkshop(GameClient* client) {
    // Must come before the slot is indexed, because it checks that the row lies inside
    // moduleSlots.
    if (!ammoWorkshopStaysOpen(client)) return;
    const ModuleSlot& module =
        client->moduleSlots[static_cast<size_t>(client->ammunitionWorkshopRow)];
    drawPanel(client, module, ammoProductionOf(module.kind));
}

}  // namespace halcyra
