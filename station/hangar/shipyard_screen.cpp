/*
 * Draws the shipyard page and answers the questions its build button and card lines depend on.
 * drawShipyardScreen chooses between two layouts by where the pilot is docked: one starter ship
 * with a commission button, or a library of class cards under group tabs with a build button. Both
 * take their clickable rectangles from the layout functions and build their longer texts in one
 * static set of strings. The same learned-blueprint test feeds the card's price, the build label
 * and the enabled check, so these agree within a frame. The selected group and class are only read
 * here.
 */
#include "station/hangar/shipyard_screen.h"

#include <array>
#include <string>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/fitting_rules.h"
#include "rules/item_rolls.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "rules/ship_performance.h"
#include "rules/starter_loadout.h"
#include "sim/travel/docking.h"
#include "station/hangar/hangar_layout.h"
#include "station/hangar/hull_portrait.h"
#include "station/hangar/shipyard_layout.h"
#include "station/ship_overview/overview_cards.h"

namespace halcyra {

namespace {

// Inks.
constexpr Color kCyan{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kPale{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kBodyInk{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kArrivalAmber{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kSteel{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kRoleGreen{0.25f, 0.95f, 0.46f, 1.0f};
constexpr Color kGold{1.0f, 0.74f, 0.18f, 1.0f};
constexpr Color kShortRed{1.0f, 0.32f, 0.22f, 1.0f};
constexpr Color kCardFill{0.008f, 0.027f, 0.052f, 0.78f};
constexpr Color kCardOutlineIdle{0.4f, 0.44f, 0.48f, 0.48f};
constexpr Color kDraftingGrid{0.16f, 0.32f, 0.38f, 0.45f};

// Fractions of the page's content rectangle; the clickable rectangles are shipyard_layout's.
constexpr RectFraction kWhole{0.0f, 0.0f, 1.0f, 1.0f};
constexpr UiRect kUplinkTitleBox{0.02f, 0.02f, 0.96f, 0.07f};
constexpr UiRect kStarterPortraitBox{0.03f, 0.18f, 0.42f, 0.59f};
constexpr UiRect kStarterNameBox{0.5f, 0.2f, 0.46f, 0.07f};
constexpr UiRect kStarterBlurbBox{0.5f, 0.31f, 0.46f, 0.23f};
constexpr UiRect kArrivalBox{0.5f, 0.58f, 0.46f, 0.08f};
constexpr UiRect kBerthNoteBox{0.5f, 0.7f, 0.46f, 0.17f};
constexpr UiRect kLibraryTitleBox{0.0f, 0.0f, 0.5f, 0.04f};
constexpr UiRect kSpecialtyBox{0.55f, 0.0f, 0.45f, 0.04f};

// Fractions of a class card.
constexpr UiRect kPictureBox{0.04f, 0.025f, 0.92f, 0.36f};
// Left edge and width leave an equal margin of 0.045 on the right.
constexpr float kLineLeft = 0.045f;
constexpr float kLineWidth = 0.91f;
struct CardLine {
    float top, height;
};
// Each line must end before the next one starts: the name ends at 0.4 + 0.085 = 0.485 and the size
// line begins at 0.5. The picture above ends at 0.385.
constexpr CardLine kNameLine{0.4f, 0.085f};
constexpr CardLine kSizeRoleLine{0.5f, 0.065f};
constexpr CardLine kBaysLine{0.59f, 0.065f};
constexpr CardLine kFrameLine{0.68f, 0.065f};
constexpr CardLine kAvailabilityLine{0.78f, 0.07f};
constexpr CardLine kPriceLine{0.885f, 0.07f};
constexpr float kCardStroke = 1.0f;

// The starter class picture, in fractions of its rectangle; line widths in UI-scale units.
constexpr int kGridColumns = 8;
constexpr int kGridRows = 4;
constexpr float kGridLineWidth = 0.5f;
constexpr float kStarterHalfSize = 0.46f;  // of the height
constexpr float kLearnedOpacity = 0.9f;
constexpr float kUnlearnedOpacity = 0.35f;
constexpr float kBracketLeft = 0.2f;
constexpr float kBracketRight = 0.8f;
constexpr float kBracketTop = 0.12f;
constexpr float kBracketBottom = 0.88f;
constexpr float kBaseLineFrom = 0.18f;
constexpr float kBaseLineTo = 0.82f;
constexpr float kBaseLineAt = 0.9f;
constexpr float kBracketWidth = 1.0f;
constexpr std::array<uint8_t, 4> kNoDesign{};

// Upper bound of the build check. It is wider than the cards, whose last group ends at class 14 +
// 5 - 1 = 18.
constexpr int32_t kLastHullClass = 21;
// Classes below this one are pictured by drawStarterClassCard, the rest by a hull portrait.
constexpr int32_t kFirstDesignPreviewClass = 4;
constexpr int32_t kNexusBackdropZone = 6;
constexpr uint8_t kLevelPriority = 50;
constexpr float kLevelSplit = 0.5f;

constexpr std::string_view kUplinkTitle = "LOCAL STARTER UPLINK";
constexpr std::string_view kBlurbStart = "A free basic ship from ";
constexpr std::string_view kBlurbEnd =
    ". Machines routinely commission these hulls for AI pilots; your uplink takes over one as it "
    "leaves production.";
constexpr std::string_view kArriveAtConcord = "ARRIVE AT CONCORD FORGE IN ANCHOR · 1.1840 THz";
constexpr std::string_view kArriveUndocked = "YOU WILL ARRIVE UNDOCKED AT THE LOCAL FORGE";
constexpr std::string_view kBerthNote =
    "Store your active ship first. Spare ships may stay in the Nexus Hangar. One free berth is "
    "required; the issued hull has no salvage value.";
constexpr std::string_view kCommissionLabel = "COMMISSION FREE LOCAL STARTER";
constexpr std::string_view kLibraryTitle = "SHIPYARD · DESIGN LIBRARY";
constexpr std::string_view kAllClasses = " · ALL SHIP CLASSES";
constexpr std::string_view kLearned = "LEARNED · BUILD AT ANY FORGE";
constexpr std::string_view kLocalStock = "LOCAL FACTION STOCK";
constexpr std::string_view kRareCore = "RARE CORE OR LEARNED DESIGN";
constexpr std::string_view kLearnToBuild = "LEARN BLUEPRINT TO BUILD HERE";

constexpr int32_t kMaxCards = 8;
// Cards index the text array by their position without a check, so no group may hold more than
// kMaxCards. A group added to kShipyardGroups needs its own condition here.
static_assert(kShipyardGroups[0].classCount <= kMaxCards &&
              kShipyardGroups[1].classCount <= kMaxCards &&
              kShipyardGroups[2].classCount <= kMaxCards);

// Texts kept across frames: each line is assigned in place, so a steady page allocates nothing.
struct CardTexts {
    std::string sizeRole;
    std::string bays;
    std::string frame;
    std::string price;
};
struct ShipyardTexts {
    std::string heading;
    std::string blurb;
    std::string buildLabel;
    // Scratch space for one formatted number at a time. The next format call reuses it, so its
    // text has to be appended to a line before then.
    std::string number;
    std::array<CardTexts, kMaxCards> cards;
};
// Both pages share this single set, created on first use. A view into one of its strings lasts
// only until that string is assigned again.
ShipyardTexts& shipyardTexts() {
    static ShipyardTexts texts;
    return texts;
}

// The box is already in screen coordinates, so the text is given the whole of it.
void text(GameClient* client, std::string_view s, const UiRect& box, TextStyle style,
          const Color& colour, TextAlign align = TextAlign::Leading, bool wrap = false) {
    drawTextInRect(client, s, box, kWhole, style, colour, align, wrap);
}

UiRect cardLineRect(const UiRect& card, const CardLine& line) {
    return subRect(card, kLineLeft, line.top, kLineWidth, line.height);
}

bool isBlueprintLearned(const GameClient* client, int32_t hullClass) {
    return isShipBlueprintLearned(client->pilotStorage, client->pilotKnowledge.held(), hullClass);
}

// Entries count from 0 while classes count from 1, so class 2 reads entry 1. The range test has to
// come first: class 0 would otherwise become a huge index when cast. This is a separate record
// from the one isBlueprintLearned consults.
bool isStarterDesignLearned(const GameClient* client, int32_t hullClass) {
    return hullClass >= 1 && hullClass <= 3 &&
           client->pilotStorage.starterBlueprints[static_cast<size_t>(hullClass - 1)] != 0;
}

// Disabled wins over the pointer, so a button that cannot be used does not light up under it.
ButtonState hoverState(const GameClient* client, const UiRect& rect, bool enabled) {
    if (!enabled) return ButtonState::Disabled;
    return pointerIn(client, rect) ? ButtonState::Hover : ButtonState::Normal;
}

void drawPageButton(GameClient* client, const UiRect& rect, std::string_view label,
                    ButtonStyle style, ButtonState state) {
    drawButton(client, rect, label, style, state, letterboxRect(client).height, 0.0f, false, 1.0f,
               {});
}

// The ship the Nexus issues: a VIPER with its class defaults, the starter loadout and the local
// forge's variant.
ShipRecord localStarterPreview(int32_t forgeRow) {
    ShipRecord ship;
    // The class is set before the defaults are applied, and the forge's fit comes last so that it
    // acts on a ship that already carries the starter loadout.
    ship.hullClass = 1;
    ship.applyClassDefaults(true);
    fillStarterLoadout(ship);
    applyForgeStarterFit(ship, forgeRow);
    return ship;
}

// A design card's ship: the class with its stock systems and level power.
ShipRecord designPreview(int32_t hullClass) {
    ShipRecord ship;
    ship.hullClass = static_cast<uint8_t>(hullClass);
    ship.shipSystems = makeStockShipSystems(hullClass);
    // The four power settings must be in place before advancePowerPriority runs, or it would work
    // from the values of a fresh record.
    ship.shieldPriority = kLevelPriority;
    ship.capacitorPriority = kLevelPriority;
    ship.shieldSplit = kLevelSplit;
    ship.capacitorSplit = kLevelSplit;
    advancePowerPriority(ship, 0.0f);
    return ship;
}

void drawStarterUplink(GameClient* client, const PanelLayout& layout) {
    ShipyardTexts& t = shipyardTexts();
    const UiRect C = stationPageRect(layout);
    // shipyardForgeRow keeps this within factionForgeTable for any zone, so the lookups below need
    // no check of their own.
    const int32_t row = shipyardForgeRow(client);
    text(client, kUplinkTitle, subRect(C, kUplinkTitleBox), TextStyle::Bold26, kCyan);
    drawHullPortrait(client, localStarterPreview(row), subRect(C, kStarterPortraitBox), false);
    text(client, factionForgeTable[static_cast<size_t>(row)].starterShipName,
         subRect(C, kStarterNameBox), TextStyle::Bold26, kPale);
    // The closing part starts with the full stop, so the forge's name goes in bare. Assigning
    // first drops last frame's text; with append alone the blurb would grow each frame.
    t.blurb.assign(kBlurbStart);
    t.blurb.append(factionForgeTable[static_cast<size_t>(row)].name);
    t.blurb.append(kBlurbEnd);
    text(client, t.blurb, subRect(C, kStarterBlurbBox), TextStyle::Regular14, kBodyInk,
         TextAlign::Leading, true);
    text(client, client->currentZoneKind == kNexusBackdropZone ? kArriveAtConcord : kArriveUndocked,
         subRect(C, kArrivalBox), TextStyle::Semibold14, kArrivalAmber, TextAlign::Leading, true);
    text(client, kBerthNote, subRect(C, kBerthNoteBox), TextStyle::Regular12, kSteel,
         TextAlign::Leading, true);
    // One rectangle serves both the drawing and the hover test. The button stays visible when no
    // starter can be commissioned, but in its disabled state.
    const UiRect button = shipyardCommissionRect(layout);
    drawPageButton(
        client, button, kCommissionLabel, ButtonStyle::ChamferedCyan,
        hoverState(client, button, canCommissionLocalStarter(client->pilotStorage, true)));
}

// The fill goes down first, then the outline, the picture and the text lines, so later parts lie
// over earlier ones. The caller owns `lines` and `number`; what they held before does not matter,
// since each is overwritten before it is read.
void drawClassCard(GameClient* client, const UiRect& card, int32_t hullClass, CardTexts& lines,
                   std::string& number) {
    const bool selected = hullClass == client->shipyardClass;
    drawFilledRect(client, {card.x, card.y}, card.width, card.height, kCardFill);
    drawRectOutline2D(client, card, selected ? kCyan : kCardOutlineIdle, kCardStroke);
    const UiRect picture = subRect(card, kPictureBox);
    if (hullClass < kFirstDesignPreviewClass)
        drawStarterClassCard(client, picture, hullClass);
    else
        drawHullPortrait(client, designPreview(hullClass), picture, false);

    const ShipClass& row = shipClass(hullClass);
    text(client, row.name, cardLineRect(card, kNameLine), TextStyle::Regular14,
         selected ? kCyan : kPale);
    lines.sizeRole.assign(hullSizeName(hullClass));
    lines.sizeRole.append(" · ");
    lines.sizeRole.append(row.role);
    text(client, lines.sizeRole, cardLineRect(card, kSizeRoleLine), TextStyle::Regular12,
         kRoleGreen, TextAlign::Leading, true);
    lines.bays.assign("BAYS ");
    // appendDecimal writes straight onto the end of the line, so it needs no scratch string. A
    // class with 4 bays and 2 hardpoints reads BAYS 4 · HARDPOINTS 2.
    appendDecimal(row.slotCount, &lines.bays);
    lines.bays.append(" · HARDPOINTS ");
    appendDecimal(row.hardpointCount, &lines.bays);
    text(client, lines.bays, cardLineRect(card, kBaysLine), TextStyle::Regular12, kGold);
    lines.frame.assign("FRAME ");
    formatNumber(shipClassFrameMass(hullClass), 0, &number);
    lines.frame.append(number);
    lines.frame.append(" t · ");
    // The mass has already been copied into the line, which is why the scratch string can now take
    // the capacity.
    formatNumber(hullCapacity(hullClass), 0, &number);
    lines.frame.append(number);
    lines.frame.append(" CU");
    text(client, lines.frame, cardLineRect(card, kFrameLine), TextStyle::Regular12, kSteel);
    text(client, shipyardAvailabilityText(client, hullClass), cardLineRect(card, kAvailabilityLine),
         TextStyle::Regular12, kCyan);
    // The price depends on whether the blueprint is learned, so it is asked for with the same
    // answer that isShipyardBuildEnabled uses.
    const uint32_t price = shipyardPrice(hullClass, isBlueprintLearned(client, hullClass));
    lines.price.assign("PRICE  ");
    formatThousands(price, &number);
    lines.price.append(number);
    lines.price.append(" BURST");
    // A balance equal to the price is enough, as in the build check. Gold speaks of the balance
    // alone: the button can still be disabled, for instance when no bay is free.
    text(client, lines.price, cardLineRect(card, kPriceLine), TextStyle::Regular12,
         client->network.burstBalance() >= price ? kGold : kShortRed);
}

void drawDesignLibrary(GameClient* client, const PanelLayout& layout) {
    ShipyardTexts& t = shipyardTexts();
    const UiRect C = stationPageRect(layout);
    text(client, kLibraryTitle, subRect(C, kLibraryTitleBox), TextStyle::Semibold14, kCyan);
    t.heading.assign(factionForgeTable[static_cast<size_t>(shipyardForgeRow(client))].specialty);
    t.heading.append(kAllClasses);
    text(client, t.heading, subRect(C, kSpecialtyBox), TextStyle::Regular12, kSteel,
         TextAlign::Trailing);

    // This has to stay a reference into kShipyardGroups, because the loop below finds the lit tab
    // by comparing addresses; a copy would match none. A stored group out of range gives group 0,
    // so its tab lights up and its cards are shown.
    const ShipyardGroup& shown = shipyardGroupRow(client->shipyardGroup);
    for (int32_t group = 0; group < kShipyardGroupCount; ++group) {
        const ShipyardGroup& row = kShipyardGroups[static_cast<size_t>(group)];
        const UiRect tab = shipyardGroupTabRect(layout, group);
        drawPageButton(client, tab, row.label,
                       &row == &shown ? ButtonStyle::ChamferedCyan : ButtonStyle::ChamferedSteel,
                       hoverState(client, tab, true));
    }
    // The class is the group's first plus the card's position: card 4 of the gunship group is 9 +
    // 4 = 13. The texts go by position, so groups reuse the same strings.
    for (int32_t card = 0; card < shown.classCount; ++card)
        drawClassCard(client, shipyardClassCardRect(layout, card), shown.firstClass + card,
                      t.cards[static_cast<size_t>(card)], t.number);

    // The label and the button follow the stored class, even if it lies outside the shown group
    // and no card is outlined.
    const int32_t selected = client->shipyardClass;
    shipyardBuildLabel(selected, isBlueprintLearned(client, selected), &t.buildLabel);
    const UiRect button = shipyardBuildButtonRect(layout);
    drawPageButton(client, button, t.buildLabel, ButtonStyle::ChamferedCyan,
                   hoverState(client, button, isShipyardBuildEnabled(client)));
}

}  // namespace

// Negative zones and zones past the table fall back to row 0, so callers may cast the result and
// index the table directly. Zone 6 is one that falls back.
int32_t shipyardForgeRow(const GameClient* client) {
    const int32_t zone = client->currentZoneKind;
    return zone >= 0 && zone < static_cast<int32_t>(factionForgeTable.size()) ? zone : 0;
}

// The first match decides: a learned class that the forge also stocks reads as learned. The class
// is tested for being negative before the cast to unsigned, which would turn -1 into a very large
// number.
std::string_view shipyardAvailabilityText(const GameClient* client, int32_t hullClass) {
    if (isBlueprintLearned(client, hullClass)) return kLearned;
    if (hullClass >= 0 &&
        forgeStocksHullClass(shipyardForgeRow(client), static_cast<uint32_t>(hullClass)))
        return kLocalStock;
    // These two classes get here only when they are neither learned nor in local stock.
    if (hullClass == 7 || hullClass == 8) return kRareCore;
    return kLearnToBuild;
}

bool isShipyardBuildEnabled(const GameClient* client) {
    const int32_t c = client->shipyardClass;
    // The class range is settled here, before the class number reaches the build rule and the
    // price.
    if (!isDockedAtForge(client) || c < 1 || c > kLastHullClass) return false;
    const PilotStorage& storage = client->pilotStorage;
    if (!hangarHasFreeBay(storage) ||
        !canBuildShipClassHere(storage, client->pilotKnowledge.held(), shipyardForgeRow(client), c))
        return false;
    return client->network.burstBalance() >= shipyardPrice(c, isBlueprintLearned(client, c));
}

// Anywhere but the Nexus gets the library, even with no forge docked; isShipyardBuildEnabled then
// keeps the build button disabled.
void drawShipyardScreen(GameClient* client, const PanelLayout& layout) {
    if (isDockedAtNexus(client))
        drawStarterUplink(client, layout);
    else
        drawDesignLibrary(client, layout);
}

void drawStarterClassCard(GameClient* client, const UiRect& card, int32_t hullClass) {
    // Line widths are multiplied by this, so at a scale of 2 the grid lines are 1 wide and the
    // brackets 2.
    const float unit = uiScale(client);
    drawFilledRect(client, {card.x, card.y}, card.width, card.height, kCardFill);
    const float right = card.x + card.width;
    const float bottom = card.y + card.height;
    // Starting at 1 and stopping short of the count leaves out the card's own edges: 7 inner
    // verticals here and 3 horizontals below. On a card 400 wide the verticals are 50 apart.
    for (int i = 1; i < kGridColumns; ++i) {
        const float x = card.x + card.width * static_cast<float>(i) / kGridColumns;
        drawLine2D(client, {x, card.y}, {x, bottom}, kGridLineWidth * unit, kDraftingGrid);
    }
    for (int i = 1; i < kGridRows; ++i) {
        const float y = card.y + card.height * static_cast<float>(i) / kGridRows;
        drawLine2D(client, {card.x, y}, {right, y}, kGridLineWidth * unit, kDraftingGrid);
    }

    // The ship lies over the grid: what is queued is drawn first.
    const bool learned = isStarterDesignLearned(client, hullClass);
    // The flush also has to precede the change of blend mode, or the queued fill and grid would go
    // out under the ship's mode.
    flushAllLayers(client);
    platform::setBlendMode(client->device, platform::BlendMode::Alpha);
    const int slot = hullPictureSlot(hullClass, std::span<const uint8_t, 4>(kNoDesign));
    // The size follows the card's height alone. At a height of 100 the half size is 46, so the
    // picture spans 92 and leaves 4 above and below.
    drawSprite(client, {card.x + 0.5f * card.width, card.y + 0.5f * card.height},
               kStarterHalfSize * card.height, client->textures.slots[static_cast<size_t>(slot)],
               learned ? kLearnedOpacity : kUnlearnedOpacity);
    // Sets Opaque outright and does not restore an earlier mode, so whatever is drawn after the
    // card starts from Opaque.
    platform::setBlendMode(client->device, platform::BlendMode::Opaque);

    const Color ink = learned ? kCyan : kSteel;
    const float width = kBracketWidth * unit;
    // Draws the left and right uprights, mirrored about the middle: on a card 300 wide they stand
    // at 60 and 240.
    for (float at : {kBracketLeft, kBracketRight}) {
        const float x = card.x + at * card.width;
        drawLine2D(client, {x, card.y + kBracketTop * card.height},
                   {x, card.y + kBracketBottom * card.height}, width, ink);
    }
    // The base line sits just under the uprights, which end at 0.88, and reaches 0.02 of the width
    // past each of them.
    const float y = card.y + kBaseLineAt * card.height;
    drawLine2D(client, {card.x + kBaseLineFrom * card.width, y},
               {card.x + kBaseLineTo * card.width, y}, width, ink);
}

}  // namespace halcyra
