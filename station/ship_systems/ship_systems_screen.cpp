/*
 * Draws the SHIP SYSTEMS page from the client's selection: an overview of all six bays, or the
 * detail view of one system with either its installed item or a forge replacement. Each draw
 * builds one ship record from the live state and hands it down, so the figures of a view agree
 * with each other. PROPULSION leaves early for its own screen. Rectangles and liveness of the
 * controls come from the layout and the rules, and the composed lines are written into one shared
 * set of strings. Layers are flushed between a background and what must lie on it, so the order of
 * the calls matters.
 */
#include "station/ship_systems/ship_systems_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "render/pictures/geometry_batch.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_widgets.h"
#include "render/world/world_scene.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "rules/item_stats.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "rules/ship_performance.h"
#include "rules/ship_record.h"
#include "sim/travel/docking.h"
#include "station/active_ship_record.h"
#include "station/hangar/page_chrome.h"
#include "station/items/item_data_card.h"
#include "station/ship_overview/ship_overview_panel.h"
#include "station/ship_systems/propulsion_screen.h"
#include "station/ship_systems/ship_systems_layout.h"
#include "station/ship_systems/ship_systems_rules.h"
#include "station/ship_systems/ship_systems_texts.h"

namespace halcyra {

namespace {

// Colours.
constexpr Color kPageColour{0.004f, 0.012f, 0.027f, 1.0f};
constexpr Color kBoxColour{0.008f, 0.027f, 0.052f, 0.78f};
// Marks headings, system names and the slider's target marker, while `kBright` is for values and
// `kBody` for the words around them.
constexpr Color kAccent{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kBright{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kBody{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kMuted{0.42f, 0.65f, 0.74f, 1.0f};
constexpr Color kLinkColour{0.16f, 0.32f, 0.38f, 0.45f};
constexpr Color kRingColour{0.18f, 0.72f, 1.0f, 1.0f};
// Used for the verdict line alone, and only when `refitRefusal` gives a reason.
constexpr Color kWarning{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kTrackColour{0.008f, 0.025f, 0.04f, 0.96f};
// Lies over the track up to the split in force now; the target is the separate accent marker.
constexpr Color kFillColour{0.1f, 0.11f, 0.12f, 0.62f};
// The outline of the page's item cards.
constexpr Color kCardOutline{0.29f, 0.35f, 0.39f, 0.85f};

// The page's heading texts start this far in, as the bottom band's lines do: at the page's own
// edge they would touch the frame drawn around it.
constexpr float kHeadingInset = 0.02f;

// Overview, fractions of the page.
constexpr RectFraction kOverviewTitle{kHeadingInset, 0.0f, 0.75f - kHeadingInset, 0.065f};
// The width gives back the inset, so the line still ends at the page's right edge: 0.02 + 0.98 =
// 1.
constexpr RectFraction kOverviewSubtitle{kHeadingInset, 0.075f, 1.0f - kHeadingInset, 0.045f};
constexpr RectFraction kEnergyBox{0.70f, 0.13f, 0.30f, 0.37f};
constexpr RectFraction kEnergyHead{0.725f, 0.14f, 0.25f, 0.04f};
// The two ends mirror each other about the page's middle, 0.1 to either side of 0.5, so both
// columns' connectors arrive at the same height.
constexpr Vec2 kLeftConnectorEnd{0.4f, 0.42f};
constexpr Vec2 kRightConnectorEnd{0.6f, 0.42f};
// This is the centre of `kPortrait`: 0.32 + 0.36 / 2 = 0.5 and 0.20 + 0.42 / 2 = 0.41. Moving the
// portrait means moving this too.
constexpr Vec2 kRingCentre{0.5f, 0.41f};
constexpr float kRingRadius = 0.48f;
// The height and width shares repeat the portrait's size, so the ring's diameter is 0.96 of the
// portrait's shorter side and the ring stays within its box on any page shape.
constexpr float kRingHeightShare = 0.42f;
constexpr float kRingWidthShare = 0.36f;
constexpr int kRingSegments = 96;
constexpr float kLineMinWidth = 1.0f;  // connectors and the ring: the UI scale, at least this
constexpr RectFraction kPortrait{0.32f, 0.20f, 0.36f, 0.42f};
// The class name, extents and mass stack under the portrait, which ends at 0.62, and must finish
// above the band at 0.82.
constexpr RectFraction kClassName{0.30f, 0.63f, 0.40f, 0.05f};
constexpr RectFraction kExtents{0.31f, 0.69f, 0.38f, 0.04f};
constexpr RectFraction kMassLine{0.31f, 0.735f, 0.38f, 0.04f};
// The capacity and reactor lines are placed inside this band by page fractions, not by fractions
// of the band, so they do not follow if it moves.
constexpr RectFraction kBand{0.0f, 0.82f, 1.0f, 0.16f};
constexpr RectFraction kCapacityLine{0.02f, 0.837f, 0.96f, 0.05f};
constexpr RectFraction kReactorLine{0.02f, 0.902f, 0.96f, 0.04f};
// Covers the portrait and the lines below it and ends at 0.79, just short of the bottom band.
constexpr RectFraction kHoverCard{0.305f, 0.13f, 0.39f, 0.66f};
// Fractions of a bay tile.
constexpr RectFraction kTileIconBox{0.025f, 0.06f, 0.26f, 0.88f};
// The texts start right of the icon box, which ends at 0.285, and stop at 0.975, leaving the same
// margin as the icon has on the left.
constexpr RectFraction kTileName{0.3f, 0.12f, 0.675f, 0.23f};
constexpr RectFraction kTileItem{0.3f, 0.4f, 0.675f, 0.24f};
constexpr RectFraction kTileLine{0.3f, 0.7f, 0.675f, 0.19f};

// Detail view, fractions of the page.
constexpr RectFraction kDetailTitle{0.225f, 0.0f, 0.5f, 0.065f};
constexpr RectFraction kDetailSubtitle{kHeadingInset, 0.077f, 0.99f - kHeadingInset, 0.04f};
constexpr RectFraction kItemIcon{0.015f, 0.16f, 0.19f, 0.27f};
constexpr RectFraction kItemName{0.22f, 0.155f, 0.425f, 0.045f};
constexpr RectFraction kSizeLine{0.22f, 0.208f, 0.425f, 0.035f};
constexpr RectFraction kStatLabel{0.22f, 0.26f, 0.225f, 0.035f};
// Starts where the label column ends, 0.22 + 0.225 = 0.445. The value is set against the right
// edge, so a long label and a long value grow toward each other.
constexpr RectFraction kStatValue{0.445f, 0.26f, 0.195f, 0.035f};
// Four rows fit above `kFitLine`: the fourth ends at 0.26 + 3 * 0.042 + 0.035 = 0.421, while a
// fifth would reach into the line at 0.444.
constexpr float kStatStep = 0.042f;
constexpr RectFraction kFitLine{0.02f, 0.444f, 0.62f, 0.034f};
constexpr RectFraction kRollsHead{0.70f, 0.14f, 0.29f, 0.038f};
constexpr RectFraction kRollName{0.70f, 0.19f, 0.235f, 0.032f};
constexpr RectFraction kRollValue{0.94f, 0.19f, 0.05f, 0.032f};
// Eight rows end at 0.19 + 7 * 0.04 + 0.032 = 0.502, just above the power-priority heading at
// 0.51.
constexpr float kRollStep = 0.04f;
constexpr RectFraction kFooter{0.025f, 0.953f, 0.95f, 0.034f};
// Browsing replacements.
constexpr RectFraction kRefitSize{0.756f, 0.545f, 0.172f, 0.04f};
constexpr RectFraction kAfterRefitHead{0.025f, 0.64f, 0.25f, 0.04f};
constexpr RectFraction kAfterRefitLine{0.025f, 0.691f, 0.94f, 0.045f};
constexpr RectFraction kCostLine{0.025f, 0.745f, 0.94f, 0.045f};
constexpr RectFraction kVerdictLine{0.025f, 0.797f, 0.94f, 0.04f};
// The installed item.
constexpr RectFraction kPriorityHead{0.69f, 0.51f, 0.30f, 0.04f};
constexpr RectFraction kSliderHead{0.025f, 0.52f, 0.6f, 0.045f};
constexpr RectFraction kTargetLine{0.025f, 0.58f, 0.6f, 0.04f};
constexpr RectFraction kFasterCaption{0.025f, 0.72f, 0.28f, 0.03f};
constexpr RectFraction kLargerCaption{0.335f, 0.72f, 0.28f, 0.03f};
constexpr RectFraction kFiguresLine{0.025f, 0.767f, 0.6f, 0.05f};
// Takes the same area as the slider texts, which is possible because a system shows either the
// slider or a paragraph.
constexpr RectFraction kExplanation{0.025f, 0.55f, 0.6f, 0.23f};
constexpr float kMarkerWidth = 3.0f;  // UI-scaled, at least kMarkerMinWidth pixels
constexpr float kMarkerMinWidth = 2.0f;

// The pager's total. It has to equal the bay count, since `shipSystemPageIndex` gives positions
// 0-5 for the selected system.
constexpr int32_t kPageCount = 6;
// Bay indices, in the order of the ship record's `shipSystems` and of the names in the rules.
constexpr int32_t kHullBay = 1;
constexpr int32_t kReactorBay = 2;
constexpr int32_t kCapacitorBay = 3;
constexpr int32_t kShieldsBay = 4;
constexpr int32_t kSensorsBay = 5;

constexpr std::string_view kOverviewTitleText = "SHIP SYSTEMS";
constexpr std::string_view kSubtitleInFlight =
    "Five systems. Six installed items. Select hardware to inspect it.";
constexpr std::string_view kSubtitleDocked =
    "Five systems. Six installed items. Select hardware to inspect or replace it.";
constexpr std::string_view kEnergyText = "ENERGY";
// Characters beyond ASCII are written as UTF-8 bytes. A hex escape swallows every hex digit after
// it, so the space behind it also ends the escape; a letter from A to F there would change the
// character.
constexpr std::string_view kTimes = " \xC3\x97 ";
constexpr std::string_view kDot = " \xC2\xB7 ";
constexpr std::string_view kWideDot = "   \xC2\xB7   ";
// Indexed by `powerPriority.mode` and, in the same order, by the distance from
// `kShipSystemsFirstMode`; reordering the names would mislabel the buttons.
constexpr std::array<std::string_view, 3> kModeNames = {"COMBAT", "DEFENSE", "REPAIR"};
constexpr std::string_view kForgeStockSubtitle = "FORGE STOCK \xC2\xB7 exact item preview";
constexpr std::string_view kInstalledSubtitle =
    "INSTALLED ITEM \xC2\xB7 base values before ship modifiers";
constexpr std::string_view kRollsText = "ITEM ROLLS";
constexpr std::string_view kAfterRefitText = "AFTER REFIT";
constexpr std::string_view kCompatibleText =
    "Compatible fit \xC2\xB7 resources are charged on successful installation.";
constexpr std::string_view kViewInstalled = "VIEW INSTALLED";
constexpr std::string_view kBrowseReplacements = "BROWSE REPLACEMENTS";
constexpr std::string_view kFabricateText = "FABRICATE & FIT";
constexpr std::string_view kForgeRequired = "FACTION FORGE REQUIRED";
constexpr std::string_view kPowerPriorityText = "POWER PRIORITY";
constexpr std::string_view kSliderHeadText = "CAPACITY \xE2\x86\x94 RECOVERY";
constexpr std::string_view kTargetSuffix = "% capacity preference \xC2\xB7 applies gradually";
constexpr std::string_view kFasterText = "Faster recovery";
constexpr std::string_view kLargerText = "Larger reserve";
constexpr std::string_view kHullExplanation =
    "Hull durability adds this plating to the ship's intrinsic Hull. Lattice plating includes "
    "powered repair; Bulwark plating favors durability.";
constexpr std::string_view kReactorExplanation =
    "Reactor capacity supplies the installed LOAD budget. The capacitor owns its recharge rate "
    "and efficiency.";
constexpr std::string_view kSensorsExplanation =
    "Only contacts inside the fitted sensor radius receive live updates. Explored geography "
    "remains charted.";
constexpr std::string_view kHullFooter =
    "Hull Plating changes are integrated Forge service. Old plating is not stored.";
constexpr std::string_view kSystemFooter =
    "Replaced items return to ship cargo. Core replacement requires a faction Forge.";
// In the order of `ResourceAmounts::amounts`, with which it is indexed. The leading space
// separates the word from its amount.
constexpr std::array<std::string_view, 4> kResourceWords = {" Alloy", " Iridium", " Plutonium",
                                                            " Uranium"};

// The fraction comes by value, so the constant stays as it is. Row 0 is the constant's own place;
// row 2 with a step of 0.042 moves y from 0.26 to 0.344.
RectFraction rowDown(RectFraction f, float step, int32_t row) {
    f.y += step * static_cast<float>(row);
    return f;
}

Vec2 pagePoint(const UiRect& page, Vec2 f) {
    return {page.x + f.x * page.width, page.y + f.y * page.height};
}

// `out` and `scratch` must be different strings, as the number is formatted into one and then
// appended to the other. Callers pass the shared `number` string.
void appendNumber(std::string& out, std::string& scratch, double value, int32_t decimals) {
    formatNumber(value, decimals, &scratch);
    out.append(scratch);
}

// `appendDecimal` takes an unsigned value, so the sign is written first and the magnitude after
// it.
void appendWhole(std::string& out, int64_t value) {
    if (value < 0) {
        out.push_back('-');
        value = -value;
    }
    appendDecimal(static_cast<uint64_t>(value), &out);
}

float lineThickness(const GameClient* client) {
    return std::max(kLineMinWidth, uiScale(client));
}

// The size word of an item's own tier: the grade names for the extended systems.
std::string_view itemSizeName(const ItemRecord& item) {
    // Goes by the item record itself, where `shipSystemSizeName` goes by the bay and a selected
    // tier.
    if (item.usesExtendedStats()) return systemTierName(item.tier());
    return kSystemSizeNames[static_cast<size_t>(item.tier())];
}

// The reactor's main stat with its fraction cut off. Given a record with a replacement already put
// in, it yields the output after the refit.
int32_t reactorOutput(const ShipRecord& ship) {
    return static_cast<int32_t>(
        computeItemStats(ship.shipSystems[static_cast<size_t>(kReactorBay)], ship.hullClass).main);
}

void drawSlotButton(GameClient* client, int32_t control, std::string_view label, bool selected) {
    // The cyan rim alone barely tells the chosen mode or variant from its steel neighbours; at
    // rest it also carries the highlight bar above it, as the field guide's current page does.
    ButtonState state = shipSystemsButtonState(client, control);
    // Only a button at rest is raised to the highlight. Hover, press and disabled keep their own
    // look, so a selected button still answers the pointer.
    if (selected && state == ButtonState::Normal) state = ButtonState::Highlighted;
    drawButton(client, shipSystemsLayoutRect(client, control), label,
               selected ? ButtonStyle::ChamferedCyan : ButtonStyle::ChamferedSteel, state,
               letterboxRect(client).height, 0.0f, false, 1.0f, {});
}

// --- Overview ------------------------------------------------------------------------------

void drawBayTile(GameClient* client, const ShipRecord& ship, int32_t bay) {
    ShipSystemsTexts& t = shipSystemsTexts();
    const UiRect tile = shipSystemsLayoutRect(client, bay);
    // Drawn without a label as the tile's ground; the icon and three lines of text are then placed
    // on it by fractions of the tile.
    drawShipSystemSlotButton(client, bay, {}, false);
    const ItemRecord& item = ship.shipSystems[static_cast<size_t>(bay)];
    // An item without a picture leaves the icon place empty and the texts where they are.
    if (const platform::GpuTexture* icon = itemIconTexture(client, item)) {
        const UiRect box = subRect(tile, kTileIconBox);
        // The largest square that fits the icon box, then centred in it. A tile of 400 by 100
        // pixels has a box of 104 by 88, so the side is 88 and 8 pixels stay free on the left and
        // the right.
        const float side =
            std::min(kTileIconBox.width * tile.width, kTileIconBox.height * tile.height);
        drawIconInRect(
            client,
            {box.x + 0.5f * (box.width - side), box.y + 0.5f * (box.height - side), side, side},
            icon);
    }
    drawTextInRect(client, shipSystemName(bay), tile, kTileName, TextStyle::Semibold14, kAccent,
                   TextAlign::Leading, false);
    drawTextInRect(client, systemItemTexts(item).name, tile, kTileItem, TextStyle::Regular12,
                   kBright, TextAlign::Leading, false);
    std::string& line = t.tileLines[static_cast<size_t>(bay)];
    line.clear();
    // An empty bay counts as 0 CU without asking for its stats; for a fitted item the fraction is
    // cut off by the cast below.
    const float units =
        item.present != 0 ? computeItemStats(item, ship.hullClass).capacityUnits : 0.0f;
    appendWhole(line, static_cast<int64_t>(units));
    line.append(" CU");
    line.append(kDot);
    line.append(rarityName(item.quality));
    line.push_back(' ');
    appendWhole(line, item.quality);
    drawTextInRect(client, line, tile, kTileLine, TextStyle::Regular12, kBody, TextAlign::Leading,
                   false);
}

void drawConnector(GameClient* client, const UiRect& page, int32_t bay) {
    const UiRect tile = shipSystemsLayoutRect(client, bay);
    // The left column's tiles reach right, the right column's left, toward the portrait.
    const bool leftColumn = bay == kShipSystemPropulsion || bay == kHullBay || bay == kSensorsBay;
    // Starts at the middle of the tile edge that faces the portrait, so a tile moved by the layout
    // takes its line along.
    const Vec2 from{leftColumn ? tile.x + tile.width : tile.x, tile.y + 0.5f * tile.height};
    const Vec2 to = pagePoint(page, leftColumn ? kLeftConnectorEnd : kRightConnectorEnd);
    drawLine2D(client, from, to, lineThickness(client), kLinkColour);
}

void drawOverview(GameClient* client, const UiRect& page, const ShipRecord& ship) {
    ShipSystemsTexts& t = shipSystemsTexts();
    const ShipStatSheet sheet = computeShipStatSheet(ship, kScreenPerformanceFlags);

    drawShipSystemsText(client, kOverviewTitleText, kOverviewTitle, TextStyle::Bold26, kAccent,
                        TextAlign::Leading);
    drawShipSystemsText(client, client->docked != 0 ? kSubtitleDocked : kSubtitleInFlight,
                        kOverviewSubtitle, TextStyle::Regular14, kBody, TextAlign::Leading);
    drawRectOutline2D(client, subRect(page, kEnergyBox), kBoxColour, 0.0f);
    drawShipSystemsText(client, kEnergyText, kEnergyHead, TextStyle::Semibold14, kAccent,
                        TextAlign::Leading);
    // All connectors are drawn before any tile, with a flush in between, so that no line crosses a
    // tile.
    for (int32_t bay = 0; bay < kShipSystemBayCount; ++bay)
        drawConnector(client, page, bay);
    // On a page of 1000 by 600 the height share gives 252 and the width share 360; the smaller
    // decides, and the radius is 0.48 * 252, about 121 pixels.
    const float radius =
        kRingRadius * std::min(kRingHeightShare * page.height, kRingWidthShare * page.width);
    drawRing(client, pagePoint(page, kRingCentre), radius, lineThickness(client), kRingColour,
             kRingSegments);
    // The picture is chosen by hull class together with the ship's four design digits, so ships of
    // one class can look different.
    drawIconInRect(client, subRect(page, kPortrait),
                   client->textures.slots[static_cast<size_t>(hullPictureSlot(
                       ship.hullClass, std::span<const uint8_t, 4>(ship.designDigits)))]);
    drawShipSystemsText(client, shipClass(ship.hullClass).name, kClassName, TextStyle::Semibold14,
                        kBright, TextAlign::Centre);
    t.extents.clear();
    appendNumber(t.extents, t.number, sheet.hullLength, 0);
    t.extents.append(kTimes);
    appendNumber(t.extents, t.number, sheet.hullWidth, 0);
    t.extents.append(" Rz");
    drawShipSystemsText(client, t.extents, kExtents, TextStyle::Regular14, kBody,
                        TextAlign::Centre);
    t.mass.clear();
    appendNumber(t.mass, t.number, ship.totalMass(), 0);
    t.mass.append(" t loaded");
    drawShipSystemsText(client, t.mass, kMassLine, TextStyle::Regular14, kMuted, TextAlign::Centre);

    // The energy box and the connectors lie under the tiles.
    flushAllLayers(client);
    for (int32_t bay = 0; bay < kShipSystemBayCount; ++bay)
        drawBayTile(client, ship, bay);

    drawRectOutline2D(client, subRect(page, kBand), kBoxColour, 0.0f);
    // `assign` drops the text of the previous draw; the following calls extend the line, so it has
    // to come first.
    t.capacityLine.assign("SYSTEM CAPACITY ");
    appendWhole(t.capacityLine, ship.systemBaysCapacityUse());
    t.capacityLine.append(" / ");
    appendWhole(t.capacityLine, hullCapacity(ship.hullClass));
    t.capacityLine.append(" CU");
    t.capacityLine.append(kWideDot);
    t.capacityLine.append("CARGO ");
    appendWhole(t.capacityLine, ship.cargoUnitsUsed());
    t.capacityLine.append(" / ");
    appendWhole(t.capacityLine, ship.freeCargoCapacity());
    t.capacityLine.append(" CU");
    drawShipSystemsText(client, t.capacityLine, kCapacityLine, TextStyle::Regular14, kBright,
                        TextAlign::Leading);
    t.reactorLine.assign("REACTOR LOAD ");
    appendNumber(t.reactorLine, t.number, ship.totalReactorLoad(), 0);
    t.reactorLine.append(" / ");
    // The output comes from the same record as the load, so the pair describes one state of the
    // ship.
    appendNumber(t.reactorLine, t.number, reactorOutput(ship), 0);
    t.reactorLine.append(" LOAD");
    t.reactorLine.append(kWideDot);
    t.reactorLine.append("POWER PRIORITY ");
    // A mode beyond the table shows the last name instead of reading past its end: mode 7 becomes
    // index 2, REPAIR.
    t.reactorLine.append(
        kModeNames[std::min<size_t>(client->powerPriority.mode, kModeNames.size() - 1)]);
    t.reactorLine.append(kWideDot);
    t.reactorLine.append("Refit at a faction Forge");
    drawShipSystemsText(client, t.reactorLine, kReactorLine, TextStyle::Regular14, kBody,
                        TextAlign::Leading);

    // Only the PROPULSION tile opens a card. It comes last because it takes the place of the
    // portrait and the texts below it.
    if (pointerIn(client, shipSystemsLayoutRect(client, kShipSystemPropulsion)))
        drawSystemItemCard(client, subRect(page, kHoverCard),
                           ship.shipSystems[static_cast<size_t>(kShipSystemPropulsion)]);
}

// --- Detail view ---------------------------------------------------------------------------

void drawItemPanel(GameClient* client, const UiRect& page, const ItemRecord& item, int hullClass) {
    ShipSystemsTexts& t = shipSystemsTexts();
    // The hull class goes into the stats, so the CU shown are those of the item fitted to this
    // ship.
    const ItemStats stats = computeItemStats(item, hullClass);
    const SystemItemTexts& texts = systemItemTexts(item);

    drawRectOutline2D(client, subRect(page, kShipSystemsItemBox), kBoxColour, 0.0f);
    drawIconInRect(client, subRect(page, kItemIcon), itemIconTexture(client, item));
    drawShipSystemsText(client, texts.name, kItemName, TextStyle::Semibold14,
                        toColor(rarityColour(item.quality)), TextAlign::Leading);
    t.sizeLine.assign(itemSizeName(item));
    t.sizeLine.append(kDot);
    t.sizeLine.append(rarityName(item.quality));
    t.sizeLine.push_back(' ');
    appendWhole(t.sizeLine, item.quality);
    t.sizeLine.append("/100");
    drawShipSystemsText(client, t.sizeLine, kSizeLine, TextStyle::Regular12, kBody,
                        TextAlign::Leading);
    // Labels and values come from the kept texts of the item and share the row number, so each
    // pair stays on one line.
    for (size_t r = 0; r < texts.statLines.size(); ++r) {
        const auto row = static_cast<int32_t>(r);
        drawShipSystemsText(client, texts.statLines[r].label, rowDown(kStatLabel, kStatStep, row),
                            TextStyle::Regular12, kBody, TextAlign::Leading);
        drawShipSystemsText(client, texts.statLines[r].value, rowDown(kStatValue, kStatStep, row),
                            TextStyle::Regular12, kBright, TextAlign::Trailing);
    }
    t.fitLine.assign("CU (FITTED) ");
    appendNumber(t.fitLine, t.number, stats.capacityUnits, 0);
    t.fitLine.append("  \xC2\xB7  ITEM MASS ");
    appendNumber(t.fitLine, t.number, stats.mass, 1);
    t.fitLine.append(" t");
    // A reactor supplies the LOAD budget instead of drawing on it, so its line ends with the mass.
    if (item.kind != kind::Reactor) {
        t.fitLine.append("  \xC2\xB7  REACTOR LOAD ");
        appendNumber(t.fitLine, t.number, stats.reactorLoad, 0);
        t.fitLine.append(" LOAD");
    }
    drawShipSystemsText(client, t.fitLine, kFitLine, TextStyle::Regular12, kBody,
                        TextAlign::Leading);

    drawShipSystemsText(client, kRollsText, kRollsHead, TextStyle::Semibold14, kAccent,
                        TextAlign::Leading);
    // Counts drawn rows, not parameters: with only parameters 0 and 2 active they fill rows 0 and
    // 1 without a gap. The name is looked up by parameter index, while the place and the kept
    // string go by row.
    int32_t row = 0;
    for (int i = 0; i < static_cast<int>(item.params.size()); ++i) {
        if (!item.isParamActive(i)) continue;
        std::string& value = t.rollValues[static_cast<size_t>(row)];
        value.clear();
        appendWhole(value, item.params[static_cast<size_t>(i)]);
        drawShipSystemsText(client, shipSystemRollName(item.kind, i),
                            rowDown(kRollName, kRollStep, row), TextStyle::Regular12, kBody,
                            TextAlign::Leading);
        drawShipSystemsText(client, value, rowDown(kRollValue, kRollStep, row),
                            TextStyle::Regular12, kBright, TextAlign::Trailing);
        ++row;
    }
}

void drawRefitPreview(GameClient* client, int32_t system, const ShipRecord& ship,
                      const ItemRecord& item) {
    ShipSystemsTexts& t = shipSystemsTexts();
    const ShipSystemsSelection& s = client->shipSystemsSelection;
    const int kind = system + kind::PropulsionSystem;
    // Must agree with `isGeneralControlEnabled`, where the third variant is live from the reactor
    // on; HULL has two.
    const int32_t variants = system == kHullBay ? 2 : 3;
    // A table is needed because the third variant's id is 28 and does not follow 10 and 11.
    constexpr std::array<int32_t, 3> kVariantControls = {kShipSystemsVariant0, kShipSystemsVariant1,
                                                         kShipSystemsVariant2};
    for (int32_t v = 0; v < variants; ++v)
        drawShipSystemSlotButton(client, kVariantControls[static_cast<size_t>(v)],
                                 shipSystemVariantName(kind, v), v == s.variant);
    drawShipSystemSlotButton(client, kShipSystemsTierDown, "<", false);
    drawShipSystemSlotButton(client, kShipSystemsTierUp, ">", false);
    drawShipSystemsText(client, shipSystemSizeName(system, s.tier), kRefitSize,
                        TextStyle::Regular12, kBright, TextAlign::Centre);

    // A copy with just the one bay exchanged, so the figures before and after come from the same
    // functions. Unlike the trial in `refitRefusal`, it neither pays the cost nor puts the old
    // item into the cargo.
    ShipRecord after = ship;
    after.shipSystems[static_cast<size_t>(system)] = item;
    drawShipSystemsText(client, kAfterRefitText, kAfterRefitHead, TextStyle::Semibold14, kAccent,
                        TextAlign::Leading);
    t.afterLine.assign("Cargo ");
    appendNumber(t.afterLine, t.number, after.freeCargoCapacity(), 0);
    // Both numbers are cargo capacity, first with the replacement and then as the ship is now, so
    // a bulkier item shows as a drop.
    t.afterLine.append(" CU (currently ");
    appendNumber(t.afterLine, t.number, ship.freeCargoCapacity(), 0);
    t.afterLine.append(")");
    t.afterLine.append(kDot);
    t.afterLine.append("Reactor load ");
    appendNumber(t.afterLine, t.number, after.totalReactorLoad(), 0);
    t.afterLine.append(" / ");
    appendNumber(t.afterLine, t.number, reactorOutput(after), 0);
    t.afterLine.append(" LOAD");
    drawShipSystemsText(client, t.afterLine, kAfterRefitLine, TextStyle::Regular14, kBody,
                        TextAlign::Leading);
    // The price is what recycling the item would yield, the same source `payFabrication` charges
    // from.
    const ResourceAmounts costs = recycleYield(item);
    t.costLine.clear();
    for (size_t r = 0; r < costs.amounts.size(); ++r) {
        // The separator goes before every entry but the first, so the line neither starts nor ends
        // with a dot.
        if (r > 0) t.costLine.append(kDot);
        appendWhole(t.costLine, costs.amounts[r]);
        t.costLine.append(kResourceWords[r]);
    }
    drawShipSystemsText(client, t.costLine, kCostLine, TextStyle::Regular14, kBright,
                        TextAlign::Leading);
    // Asked once and used for text and colour alike. An empty result means the refit would
    // succeed, which is also what makes FABRICATE live at a forge.
    const std::string_view refusal = refitRefusal(client);
    drawShipSystemsText(client, refusal.empty() ? kCompatibleText : refusal, kVerdictLine,
                        TextStyle::Regular14, refusal.empty() ? kBody : kWarning,
                        TextAlign::Leading);
    drawShipSystemSlotButton(client, kShipSystemsBrowse, kViewInstalled, false);
    // Changes only the label. Whether the button is live is decided by its control state, so it
    // can read FABRICATE & FIT and still be disabled by a refusal.
    const bool atForge = client->docked != 0 && isDockedAtForge(client);
    drawShipSystemSlotButton(client, kShipSystemsFabricate,
                             atForge ? kFabricateText : kForgeRequired, false);
}

// Shows two values at once: the target the player has set, as marker and percentage, and the split
// in force, as the filled part, which can lag behind the target.
void drawPrioritySlider(GameClient* client, int32_t system, const ShipStatSheet& sheet) {
    ShipSystemsTexts& t = shipSystemsTexts();
    const PowerPrioritySettings& power = client->powerPriority;
    const bool shields = system == kShieldsBay;
    const int32_t control = shields ? kShipSystemsShieldSlider : kShipSystemsCapacitorSlider;
    const int32_t target = shields ? power.shieldPriority : power.capacitorPriority;
    // Clamped, so the filled part can never be wider than the track.
    const float current =
        std::clamp(shields ? power.shieldSplit : power.capacitorSplit, 0.0f, 1.0f);

    drawShipSystemsText(client, kSliderHeadText, kSliderHead, TextStyle::Semibold14, kAccent,
                        TextAlign::Leading);
    t.targetLine.clear();
    appendWhole(t.targetLine, target);
    t.targetLine.append(kTargetSuffix);
    drawShipSystemsText(client, t.targetLine, kTargetLine, TextStyle::Regular14, kBody,
                        TextAlign::Leading);
    const UiRect slider = shipSystemsLayoutRect(client, control);
    drawRectOutline2D(client, slider, kTrackColour, 0.0f);
    drawRectOutline2D(client, {slider.x, slider.y, current * slider.width, slider.height},
                      kFillColour, 0.0f);
    const float marker = std::max(kMarkerMinWidth, kMarkerWidth * uiScale(client));
    // The target is a percentage: 75 on a slider at x 100 with width 200 puts the marker at 250.
    // It is centred there, so at 0 and 100 half of it stands out past the track.
    const float markerX = slider.x + static_cast<float>(target) * 0.01f * slider.width;
    drawRectOutline2D(client, {markerX - 0.5f * marker, slider.y, marker, slider.height}, kAccent,
                      0.0f);
    drawShipSystemsText(client, kFasterText, kFasterCaption, TextStyle::Regular12, kMuted,
                        TextAlign::Leading);
    drawShipSystemsText(client, kLargerText, kLargerCaption, TextStyle::Regular12, kMuted,
                        TextAlign::Trailing);
    t.figuresLine.clear();
    // These are the ship's figures from the stat sheet, not the item's base values shown in the
    // panel above.
    if (shields) {
        appendNumber(t.figuresLine, t.number, sheet.maxShields, 1);
        t.figuresLine.append(" SP");
        t.figuresLine.append(kDot);
        appendNumber(t.figuresLine, t.number, sheet.performance.shieldRecharge, 1);
        t.figuresLine.append(" SP/s recovery");
    } else {
        appendNumber(t.figuresLine, t.number, sheet.maxCapacitor, 1);
        t.figuresLine.append(" MJ");
        t.figuresLine.append(kDot);
        appendNumber(t.figuresLine, t.number, sheet.performance.capacitorRecharge, 1);
        t.figuresLine.append(" MJ/s charging");
    }
    drawShipSystemsText(client, t.figuresLine, kFiguresLine, TextStyle::Regular14, kBright,
                        TextAlign::Leading);
}

void drawInstalledControls(GameClient* client, int32_t system, const ShipRecord& ship) {
    drawShipSystemsText(client, kPowerPriorityText, kPriorityHead, TextStyle::Regular14, kAccent,
                        TextAlign::Leading);
    // Drawn for every system of this view, since the mode belongs to the whole ship and not to the
    // selected bay.
    for (int32_t m = 0; m < kShipSystemsModeCount; ++m)
        drawShipSystemSlotButton(client, kShipSystemsFirstMode + m,
                                 kModeNames[static_cast<size_t>(m)],
                                 m == client->powerPriority.mode);
    // Shields and capacitor are the two systems with a split to set; the others get a paragraph in
    // the same place.
    if (system == kShieldsBay || system == kCapacitorBay) {
        drawPrioritySlider(client, system, computeShipStatSheet(ship, kScreenPerformanceFlags));
    } else {
        const std::string_view text = system == kHullBay      ? kHullExplanation
                                      : system == kReactorBay ? kReactorExplanation
                                                              : kSensorsExplanation;
        // A paragraph: it wraps inside its box, unlike the page's one-line texts.
        drawTextInRect(client, text, shipSystemsContentRect(client), kExplanation,
                       TextStyle::Regular16, kBody, TextAlign::Leading, true);
    }
    drawShipSystemSlotButton(client, kShipSystemsBrowse, kBrowseReplacements, false);
}

// Reached for bays 1-5 only, as PROPULSION has left for its own screen before. The item panel is
// common to both modes and the lower half depends on `browsingReplacements`.
void drawDetail(GameClient* client, const UiRect& page, const ShipRecord& ship) {
    const ShipSystemsSelection& s = client->shipSystemsSelection;
    const int32_t system = s.system;
    const bool browsing = s.browsingReplacements != 0;
    // Taken once and handed to the panel and the preview, so the card, the figures after the refit
    // and the cost all describe the same item.
    const ItemRecord item =
        browsing ? refitPreviewItem(client) : installedSystemItem(client, system);

    drawShipOverviewTabs(client, kOverviewHeader, {});
    // The position follows the paging order and not the bay index, so the pager matches the
    // previous and next controls.
    drawPager(client, panelCornerButtonRect(page), shipSystemPageIndex(client), kPageCount, false,
              false);
    drawShipSystemsText(client, shipSystemName(system), kDetailTitle, TextStyle::Bold26, kAccent,
                        TextAlign::Leading);
    drawShipSystemsText(client, browsing ? kForgeStockSubtitle : kInstalledSubtitle,
                        kDetailSubtitle, TextStyle::Regular14, kBody, TextAlign::Leading);
    drawItemPanel(client, page, item, ship.hullClass);
    if (browsing)
        drawRefitPreview(client, system, ship, item);
    else
        drawInstalledControls(client, system, ship);
    drawShipSystemsText(client, system == kHullBay ? kHullFooter : kSystemFooter, kFooter,
                        TextStyle::Regular12, kMuted, TextAlign::Leading);
}

}  // namespace

// One set for the whole program, made at the first call. Each draw overwrites the lines, so a
// reference to one of them holds its text only until the next draw.
ShipSystemsTexts& shipSystemsTexts() {
    static ShipSystemsTexts texts;
    return texts;
}

// Name and stat lines are held under a key made from the item, so the overview tiles and the item
// panel share them. The function passed in fills the entry for this item.
const SystemItemTexts& systemItemTexts(const ItemRecord& item) {
    return keptItemTexts(shipSystemsTexts().items, keptItemKey(item), [&](SystemItemTexts& t) {
        t.name.assign(itemDisplayName(item));
        t.statLines = buildShipSystemStatLines(item);
    });
}

// For one-line texts placed by page fractions; the last argument turns wrapping off, so a
// paragraph has to call `drawTextInRect` itself.
void drawShipSystemsText(GameClient* client, std::string_view text, const RectFraction& fraction,
                         TextStyle style, const Color& colour, TextAlign align) {
    drawTextInRect(client, text, shipSystemsContentRect(client), fraction, style, colour, align,
                   false);
}

// The order sets the priority: a dead control never shows a press or hover, and a held one stays
// pressed even when the pointer has left its rectangle.
ButtonState shipSystemsButtonState(const GameClient* client, int32_t control) {
    if (!isShipSystemsControlEnabled(client, control)) return ButtonState::Disabled;
    if (client->shipSystemsPressed == control) return ButtonState::Pressed;
    return pointerIn(client, shipSystemsLayoutRect(client, control)) ? ButtonState::Hover
                                                                     : ButtonState::Normal;
}

// The uppercase text lives in a single shared string that the next call overwrites, so a view of
// it must not be kept.
void drawShipSystemSlotButton(GameClient* client, int32_t control, std::string_view label,
                              bool selected) {
    std::string& upper = shipSystemsTexts().label;
    uppercaseKeepingUnits(label, &upper);
    drawSlotButton(client, control, upper, selected);
}

// Passes the label on as given, for callers whose text must keep its own case.
void drawFittingSlotButton(GameClient* client, int32_t control, std::string_view label,
                           bool selected) {
    drawSlotButton(client, control, label, selected);
}

void drawSystemItemCard(GameClient* client, const UiRect& rect, const ItemRecord& item) {
    // The presence flag is set on a copy, so a record that is not marked present is still shown as
    // a card and the caller's item stays unchanged.
    ItemRecord shown = item;
    shown.present = 1;
    drawItemDataCard(client, rect, shown, kCardOutline);
}

void drawShipSystemsScreen(GameClient* client) {
    // A named local, so it lasts to the end of the function and covers the early returns as well
    // as the normal path.
    const UppercaseScope upper(client->textOverlay);
    if (isDockedWithoutShip(client)) {
        drawShipRequiredPlaceholder(client);
        return;
    }
    const UiRect page = shipSystemsContentRect(client);
    drawRectOutline2D(client, page, kPageColour, 0.0f);
    // Puts the page's ground down before anything is drawn on it, for the PROPULSION screen too.
    flushAllLayers(client);
    const int32_t system = client->shipSystemsSelection.system;
    if (system == kShipSystemPropulsion) {
        drawPropulsionScreen(client);
        return;
    }
    // Built after the PROPULSION branch, which does not use it, and anew at every draw, so a
    // change in the live state shows in the next one.
    ShipRecord ship;
    buildActiveShipRecord(client, ship);
    // Any selection outside 0-5 gives the overview, not only -1, so `drawDetail` can index the
    // bays without a test of its own.
    if (system < 0 || system >= kShipSystemBayCount)
        drawOverview(client, page, ship);
    else
        drawDetail(client, page, ship);
}

}  // namespace halcyra
