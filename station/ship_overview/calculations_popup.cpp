/*
 * Draws the ship overview's calculations popup: for one category, a panel of label and value rows
 * with data cards of that category's ship systems beside it, or the capacity chart for CARGO.
 * buildShipCalculationRows gathers one snapshot of the ship, then puts table rows before and after
 * the rows the overview list already has. drawShipCalculationsPopup rebuilds those rows on each
 * call, measures them to size the panel, then draws panel, title, rows and cards in that order.
 * Positions are fractions of the page's content rectangle, so the whole popup scales with it.
 */
#include "station/ship_overview/calculations_popup.h"

#include <algorithm>
#include <string_view>

#include "client/game_client.h"
#include "hud/modules/module_effects.h"
#include "render/pictures/geometry_batch.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "rules/item_stats.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "rules/ship_performance.h"
#include "station/active_ship_record.h"
#include "station/items/item_data_card.h"
#include "station/items/item_stat_texts.h"
#include "station/ship_overview/capacity_chart.h"
#include "station/ship_overview/ship_overview_panel.h"
#include "station/ship_overview/ship_overview_rows.h"
#include "station/ship_overview/ship_page_ink.h"

namespace halcyra {

namespace {

// What a breakdown row shows.
enum class Figure : uint8_t {
    FrameHp,
    PlatingHp,
    MaxHull,
    CapacitorBase,
    CapacitorCapacityTuning,
    ModuleCapacitor,
    CapacitorLoad,
    RechargeEfficiency,
    StabilizerMultiplier,
    CapacitorRecharge,
    CapacitorChargeTuning,
    // The one figure shown as words: appendBreakdownRows picks one of two texts and never asks
    // figureValue for it.
    ChargeRule,
    DriveCruise,
    ModuleCruise,
    Thrust,
    Torque,
    FrameMass,
    FitCargoMass,
    BaseTargetLocks,
    OracleBonus,
    TotalTargetLocks,
    MostTargetLocks,
    AcquisitionBase,
    OracleTimeReduction,
    GeneratorBase,
    ShieldCapacityTuning,
    ModuleShieldCapacity,
    ShieldRechargeBase,
    ShieldRechargeTuning,
    ModuleShieldRecharge,
};

// Whether a row goes before the category's own rows or after them.
enum class Place : uint8_t { Front, End };

// One table entry: which category shows the row, on which side of the list rows, and how its
// figure is printed. The unit is appended straight after the number, so it carries its own leading
// space where one is wanted, as " HP" does and "%" does not.
struct CalculationRowRule {
    int8_t category;
    Place place;
    std::string_view label;
    Figure figure;
    int8_t decimals;
    std::string_view unit;
};

// Every breakdown row, in the order each category shows its rows of one place.
constexpr CalculationRowRule kCalculationRows[] = {
    {kOverviewHull, Place::Front, "INTRINSIC FRAME", Figure::FrameHp, 1, " HP"},
    {kOverviewHull, Place::Front, "HULL PLATING", Figure::PlatingHp, 1, " HP"},
    {kOverviewHull, Place::Front, "TOTAL DURABILITY", Figure::MaxHull, 1, " HP"},
    {kOverviewEnergy, Place::Front, "CAPACITOR BASE", Figure::CapacitorBase, 1, " MJ"},
    {kOverviewEnergy, Place::Front, "CAPACITY TUNING", Figure::CapacitorCapacityTuning, 0, "%"},
    {kOverviewEnergy, Place::Front, "MODULE CAPACITY", Figure::ModuleCapacitor, 0, "%"},
    {kOverviewEnergy, Place::End, "CAPACITOR REACTOR LOAD", Figure::CapacitorLoad, 0, " LOAD"},
    {kOverviewEnergy, Place::End, "RECHARGE EFFICIENCY", Figure::RechargeEfficiency, 2,
     " MJ/s PER LOAD"},
    {kOverviewEnergy, Place::End, "STABILIZER MULTIPLIER", Figure::StabilizerMultiplier, 2,
     "\xC3\x97"},
    {kOverviewEnergy, Place::End, "BASE RECHARGE", Figure::CapacitorRecharge, 1, " MJ/s"},
    {kOverviewEnergy, Place::End, "CHARGE TUNING", Figure::CapacitorChargeTuning, 0, "%"},
    {kOverviewEnergy, Place::End, "CHARGE RULE", Figure::ChargeRule, 0, ""},
    {kOverviewPropulsion, Place::End, "DRIVE CRUISE", Figure::DriveCruise, 0, " Rz/s"},
    {kOverviewPropulsion, Place::End, "MODULE CRUISE", Figure::ModuleCruise, 0, "%"},
    {kOverviewPropulsion, Place::End, "THRUST", Figure::Thrust, 1, " kt\xC2\xB7Rz/s\xC2\xB2"},
    {kOverviewPropulsion, Place::End, "TORQUE", Figure::Torque, 2,
     " Mt\xC2\xB7Rz\xC2\xB2/s\xC2\xB2"},
    {kOverviewPropulsion, Place::End, "FRAME MASS", Figure::FrameMass, 1, " t"},
    {kOverviewPropulsion, Place::End, "FIT + CARGO MASS", Figure::FitCargoMass, 1, " t"},
    {kOverviewSensors, Place::Front, "BASE TARGET LOCKS", Figure::BaseTargetLocks, 0, " TARGETS"},
    {kOverviewSensors, Place::Front, "ORACLE BONUS", Figure::OracleBonus, 0, " TARGETS"},
    {kOverviewSensors, Place::Front, "TOTAL TARGET LOCKS", Figure::TotalTargetLocks, 0, " TARGETS"},
    {kOverviewSensors, Place::End, "MAXIMUM", Figure::MostTargetLocks, 0, " TARGETS"},
    {kOverviewSensors, Place::End, "ACQUISITION BASE", Figure::AcquisitionBase, 2, " s"},
    {kOverviewSensors, Place::End, "ORACLE TIME REDUCTION", Figure::OracleTimeReduction, 0, "%"},
    {kOverviewShields, Place::Front, "GENERATOR BASE", Figure::GeneratorBase, 1, " SP"},
    {kOverviewShields, Place::Front, "CAPACITY TUNING", Figure::ShieldCapacityTuning, 0, "%"},
    {kOverviewShields, Place::Front, "MODULE CAPACITY", Figure::ModuleShieldCapacity, 0, "%"},
    {kOverviewShields, Place::End, "RECHARGE BASE", Figure::ShieldRechargeBase, 1, " SP/s"},
    {kOverviewShields, Place::End, "RECHARGE TUNING", Figure::ShieldRechargeTuning, 0, "%"},
    {kOverviewShields, Place::End, "MODULE RECHARGE", Figure::ModuleShieldRecharge, 0, "%"},
};

// Counts each category's table rows at compile time, at most 3 in front and 6 at the end. ENERGY
// uses all 9, so one more row there stops the build. Raising a limit means checking the size of
// the row array too, as appendBreakdownRows indexes it without a check of its own.
constexpr bool everyCategoryFitsThePanel() {
    for (int32_t category = 0; category < kOverviewCategoryCount; ++category) {
        int32_t front = 0;
        int32_t end = 0;
        for (const CalculationRowRule& rule : kCalculationRows) {
            if (rule.category != category) continue;
            (rule.place == Place::Front ? front : end) += 1;
        }
        if (front > 3 || end > 6) return false;
    }
    return true;
}
static_assert(everyCategoryFitsThePanel());

// The SENSORS list's own lock count, which the breakdown's three lock rows replace.
constexpr std::string_view kListTargetLocksLabel = "Target locks";
// No sensor array locks more targets than this, whatever the oracles add.
constexpr int32_t kMostTargetLocks = 5;
// Replaces the rated text as soon as the cloak level is above zero, so a cloak at 0.1 already
// shows it.
constexpr std::string_view kCloakedRule = "CLOAKED \xC2\xB7 NO RECHARGE";
constexpr std::string_view kRatedRule = "RATED RECHARGE BEFORE DRAW";
// Bonuses and tunings are held as fractions and shown as percentages: 0.15 becomes "15%".
constexpr float kPercent = 100.0f;
// Takes tonnes to kilotonnes for the thrust row: 12500 is shown as 12.5.
constexpr float kKilotonnes = 1000.0f;
constexpr float kMegatonnes = 1000000.0f;

// The panel and the card column, as fractions of the page's content rectangle.
constexpr float kPanelWidth = 0.25f;
// Panel height without its rows. Rows start at 0.07 of the page height below the panel's top,
// which leaves 0.025 of it free under the last row.
constexpr float kPanelBaseHeight = 0.095f;
constexpr float kPanelTop = 0.16f;
// The 0.25 card width plus a gap of 0.01, so a wider card needs a larger offset or it runs under
// the panel.
constexpr float kPanelOffset = 0.26f;  // from the card column
constexpr float kRightColumn = 0.18f;  // SENSORS, WEAPONS and SHIELDS
constexpr float kLeftColumn = 0.28f;   // the others
// A fraction of the page height, unlike kTitleTop, which is a fraction of the panel's own height.
constexpr float kRowsTop = 0.07f;
constexpr float kTitleLeft = 0.045f;
constexpr float kTitleTop = 0.02f;
constexpr float kTitleWidth = 0.91f;
constexpr float kTitleHeight = 0.08f;  // of the content height
// Label and value columns are fractions of the panel width: labels run from 0.035 to 0.525 and
// values from 0.53 to 0.965, leaving equal margins of 0.035 at both sides.
constexpr float kLabelLeft = 0.035f;
constexpr float kLabelWidth = 0.49f;
constexpr float kValueLeft = 0.53f;
constexpr float kValueWidth = 0.435f;
constexpr float kCardWidth = 0.25f;
// The lowest page fraction a card may reach; calculationCardHeight cuts cards off here.
constexpr float kCardsEnd = 0.91f;
constexpr float kCardGap = 0.015f;
// The CARGO panel and the chart inside it.
constexpr RectFraction kCargoPanel{0.34f, 0.23f, 0.325f, 0.55f};
// Fractions of the cargo panel, not of the page.
constexpr RectFraction kCargoChart{0.05f, 0.045f, 0.9f, 0.91f};
constexpr std::string_view kTitleSuffix = " \xC2\xB7 CALCULATIONS";

// Fully opaque, so the page underneath does not show through the rows.
constexpr Color kPanelFill{0.025f, 0.035f, 0.048f, 1.0f};
// For text whose rectangle is already worked out in page coordinates and needs no further inset.
constexpr RectFraction kWholeBox{0.0f, 0.0f, 1.0f, 1.0f};

// Everything the breakdown rows read, gathered once per rebuild.
struct CalculationSource {
    ShipRecord record;
    ShipModuleBonuses bonuses;
    // Indexed by bay, the order gather fills it in and figureValue reads it by the k...Bay
    // constants.
    std::array<ItemStats, kShipSystemItemCount> systems;
    int32_t oracleSlots = 0;
    // A fraction; figureValue turns it into a percentage.
    float oracleReduction = 0.0f;
    bool cloaked = false;
};

// The record has to be built first, since the module bonuses and the oracle figures are both
// worked out from it.
void gather(const GameClient* client, CalculationSource& s) {
    buildActiveShipRecord(client, s.record);
    s.bonuses = computeModuleBonuses(s.record);
    ItemRecord item;
    for (int32_t bay = 0; bay < kShipSystemItemCount; ++bay)
        s.systems[static_cast<size_t>(bay)] =
            computeItemStats(clientShipSystemItem(client, item, bay), 0);
    // Oracles do not add up: the most extra slots and the largest time reduction are each taken on
    // their own, possibly from different modules. One with 2 slots and 0.10 beside one with 1 slot
    // and 0.30 gives 2 and 0.30. With no oracle fitted both stay at zero.
    for (const ItemRecord& item : s.record.fittedSlots) {
        if (item.present == 0 || item.kind != kind::TargetingOracle) continue;
        s.oracleSlots = std::max(s.oracleSlots, item.extraTargetSlotsForDetails());
        s.oracleReduction = std::max(s.oracleReduction, item.lockTimeReductionForDetails());
    }
    s.cloaked = client->phaseCloakLevel > 0.0f;
}

// Returns the figure already scaled to the unit its table row prints, so a change of scale here
// needs the matching unit there. The switch has no default, which lets compilers warn when a new
// Figure has no case.
float figureValue(const CalculationSource& s, Figure figure) {
    const ItemStats& capacitor = s.systems[kCapacitorBay];
    const ItemStats& drive = s.systems[kPropulsionBay];
    const ItemStats& shield = s.systems[kShieldBay];
    const ItemStats& sensors = s.systems[kSensorBay];
    const UpgradeBonuses& upgrades = s.bonuses.upgrades;
    const int hull = s.record.hullClass;
    switch (figure) {
        case Figure::FrameHp:
            return intrinsicFrameHp(hull);
        case Figure::PlatingHp:
            return s.systems[kPlatingBay].main;
        case Figure::MaxHull:
            // Taken from the record, not summed from the two rows above it.
            return s.record.maxHull;
        case Figure::CapacitorBase:
            return capacitor.main;
        case Figure::CapacitorCapacityTuning:
            return capacityTuningFactor(s.record.capacitorSplit) * kPercent;
        case Figure::ModuleCapacitor:
            return upgrades.capacitor * kPercent;
        case Figure::CapacitorLoad:
            return capacitor.reactorLoad;
        // A capacitor that loads nothing is rated per one load.
        case Figure::RechargeEfficiency:
            // The floor of 1 prevents a division by zero and also applies to loads below one: a
            // rate of 30 at load 12 gives 2.5, but at load 0.5 it gives 30, not 60.
            return capacitor.rate / std::max(capacitor.reactorLoad, 1.0f);
        case Figure::StabilizerMultiplier:
            return stabilizerRechargeMultiplier(s.bonuses.bestQuality[kind::QuantumStabilizer]);
        case Figure::CapacitorRecharge:
            return capacitor.rate;
        case Figure::CapacitorChargeTuning:
            return tuningFactor(s.record.capacitorSplit) * kPercent;
        case Figure::ChargeRule:
            return 0.0f;
        case Figure::DriveCruise:
            return drive.main;
        case Figure::ModuleCruise:
            return upgrades.speed * kPercent;
        case Figure::Thrust:
            return drive.rate / kKilotonnes;
        case Figure::Torque:
            return drive.torque / kMegatonnes;
        case Figure::FrameMass:
            return shipClassFrameMass(hull);
        case Figure::FitCargoMass:
            // Everything but the frame, so this row and FRAME MASS add up to the total: 120 t in
            // all with an 80 t frame shows 40 t.
            return s.record.totalMass() - shipClassFrameMass(hull);
        case Figure::BaseTargetLocks:
            return sensors.locks;
        case Figure::OracleBonus:
            return static_cast<float>(s.oracleSlots);
        case Figure::TotalTargetLocks:
            return static_cast<float>(s.record.maxTargetLocks());
        case Figure::MostTargetLocks:
            return static_cast<float>(kMostTargetLocks);
        case Figure::AcquisitionBase:
            return sensors.rate;
        case Figure::OracleTimeReduction:
            return s.oracleReduction * kPercent;
        case Figure::GeneratorBase:
            return shield.main;
        case Figure::ShieldCapacityTuning:
            return capacityTuningFactor(s.record.shieldSplit) * kPercent;
        case Figure::ModuleShieldCapacity:
            return upgrades.shields * kPercent;
        case Figure::ShieldRechargeBase:
            return shield.rate;
        case Figure::ShieldRechargeTuning:
            return tuningFactor(s.record.shieldSplit) * kPercent;
        case Figure::ModuleShieldRecharge:
            return upgrades.shieldRecharge * kPercent;
    }
    return 0.0f;
}

// Appends the table rows of one category and place at out.count, in table order. Rows are reused
// between calls, so label, primary and value must all be set on each one.
void appendBreakdownRows(const CalculationSource& source, int32_t category, Place place,
                         ShipCalculationRows& out) {
    for (const CalculationRowRule& rule : kCalculationRows) {
        if (rule.category != category || rule.place != place) continue;
        ShipStatRow& row = out.rows[static_cast<size_t>(out.count++)];
        row.label = rule.label;
        row.primary = false;
        if (rule.figure == Figure::ChargeRule) {
            row.value.assign(source.cloaked ? kCloakedRule : kRatedRule);
            continue;
        }
        // The number goes through the shared scratch string and is then copied, so each row's
        // string can reuse its own storage. A bonus of 0.15 arrives here as 15 and leaves as
        // "15%".
        formatNumber(static_cast<double>(figureValue(source, rule.figure)), rule.decimals,
                     &out.scratch);
        row.value.assign(out.scratch);
        row.value.append(rule.unit);
    }
}

// Chooses between the two card columns: true gives kRightColumn at 0.18, false gives kLeftColumn
// at 0.28. The panel moves along with the column, starting at 0.44 or 0.54 of the page width.
bool isCardColumnRight(int32_t category) {
    return category == kOverviewSensors || category == kOverviewWeapons ||
           category == kOverviewShields;
}

void drawCargoPanel(GameClient* client, const UiRect& page, const Color& accent) {
    // Pending page drawing has to go out first, or it could land on top of the opaque fill.
    flushAllLayers(client);
    const UiRect panel = subRect(page, kCargoPanel);
    drawRectOutline2D(client, panel, kPanelFill, 0.0f);
    drawRectOutline2D(client, panel, accent, 1.0f);
    drawCapacityAllocationBar(client, subRect(panel, kCargoChart));
}

// The data cards of the category's ship systems, down the column left of the panel.
void drawSystemCards(GameClient* client, int32_t category, const UiRect& page, float column,
                     const Color& accent) {
    const ShipOverviewRows rows = shipOverviewRowIds(client, category);
    float top = kPanelTop;
    for (int32_t r = 0; r < rows.count; ++r) {
        const int32_t id = rows.ids[static_cast<size_t>(r)];
        // Ids below the base are not ship systems and get no card; above it, the distance from the
        // base is the bay, so base + 2 means bay 2.
        if (id < kOverviewSystemRowBase) continue;
        ItemRecord item;
        clientShipSystemItem(client, item, id - kOverviewSystemRowBase);
        // Set before both the measuring and the drawing, so the two work from the same item.
        item.present = 1;
        const float height =
            calculationCardHeight(itemStatSheetHeight(client, item, page, kCardWidth), top);
        drawItemDataCard(client, subRect(page, column, top, kCardWidth, height), item, accent);
        // The next card starts below this one: a card 0.4 high at 0.16 puts the next at 0.575,
        // where at most 0.335 is left for it.
        top += height + kCardGap;
    }
}

}  // namespace

// Fills out with the front rows, the overview list's own rows, then the end rows. A category below
// zero or from kOverviewCargo upwards leaves it empty. Resetting the count is enough to reuse out,
// because readers stop at count.
void buildShipCalculationRows(const GameClient* client, int32_t category,
                              ShipCalculationRows& out) {
    out.count = 0;
    if (category < 0 || category >= kOverviewCargo) return;
    CalculationSource source;
    gather(client, source);
    appendBreakdownRows(source, category, Place::Front, out);
    buildShipStatList(client, category, true, out.list);
    for (int32_t i = 0; i < out.list.count; ++i) {
        ShipStatRow& listed = out.list.rows[static_cast<size_t>(i)];
        // Matched by label text, so renaming the row in the list without changing the constant
        // would bring the lock count back beside the breakdown's own.
        if (category == kOverviewSensors && listed.label == kListTargetLocksLabel) continue;
        ShipStatRow& row = out.rows[static_cast<size_t>(out.count++)];
        row.label = listed.label;
        row.primary = listed.primary;
        row.value.assign(listed.value);
    }
    appendBreakdownRows(source, category, Place::End, out);
}

// Limits a card to the space between its top and kCardsEnd, both in page fractions. From a top of
// 0.16, a sheet of 0.9 is cut to 0.75 while one of 0.4 keeps its height.
float calculationCardHeight(float sheetFraction, float topFraction) {
    return std::min(sheetFraction, kCardsEnd - topFraction);
}

// An unknown category draws nothing, and that check also keeps the index into the category names
// in range. CARGO has no rows and goes to its own panel.
void drawShipCalculationsPopup(GameClient* client, int32_t category) {
    if (category < 0 || category >= kOverviewCategoryCount) return;
    const UiRect page = shipPageContentRect(client);
    const Color accent = toColor(fitCategoryColour(category));
    if (category == kOverviewCargo) {
        drawCargoPanel(client, page, accent);
        return;
    }

    thread_local ShipCalculationRows rows;  // keeps its texts' capacity between frames
    buildShipCalculationRows(client, category, rows);
    const float width = kPanelWidth * page.width;
    std::array<float, kMaxShipCalculationRows> heights{};
    float rowsHeight = 0.0f;
    // Measured before anything is drawn, because the panel's height depends on the sum; the
    // heights are kept so the drawing loop places rows exactly as measured.
    for (int32_t i = 0; i < rows.count; ++i) {
        const ShipStatRow& row = rows.rows[static_cast<size_t>(i)];
        heights[static_cast<size_t>(i)] = statSheetRowHeight(client, row.label, row.value, width);
        rowsHeight += heights[static_cast<size_t>(i)];
    }
    // Panel height as a fraction of the page height: rows totalling 300 on a page 1000 high give
    // 0.095 + 0.3 = 0.395. The floor of 1 avoids dividing by zero on a collapsed page.
    const float m = kPanelBaseHeight + rowsHeight / std::max(page.height, 1.0f);
    const float column = isCardColumnRight(category) ? kRightColumn : kLeftColumn;
    const UiRect panel{page.x + (column + kPanelOffset) * page.width,
                       page.y + kPanelTop * page.height, width, m * page.height};

    flushAllLayers(client);  // the panel covers what the page drew
    drawRectOutline2D(client, panel, kPanelFill, 0.0f);
    drawRectOutline2D(client, panel, accent, 1.0f);

    thread_local std::string title;  // keeps its capacity between frames
    title.assign(kOverviewCategoryNames[static_cast<size_t>(category)]);
    title.append(kTitleSuffix);
    // The title box is relative to the panel, so dividing by m keeps its height fixed on the page
    // however many rows there are: at m = 0.395 it is about 0.203 of the panel, which is 80 on a
    // page 1000 high.
    drawTextInRect(client, title, panel, {kTitleLeft, kTitleTop, kTitleWidth, kTitleHeight / m},
                   TextStyle::Semibold14, accent, TextAlign::Leading, false);

    float y = panel.y + kRowsTop * page.height;
    for (int32_t i = 0; i < rows.count; ++i) {
        const ShipStatRow& row = rows.rows[static_cast<size_t>(i)];
        const float h = heights[static_cast<size_t>(i)];
        drawTextInRect(client, row.label, {panel.x + kLabelLeft * width, y, kLabelWidth * width, h},
                       kWholeBox, TextStyle::Regular12, kShipPageLabel, TextAlign::Leading, true);
        drawTextInRect(client, row.value, {panel.x + kValueLeft * width, y, kValueWidth * width, h},
                       kWholeBox, TextStyle::Regular12, kShipPageValue, TextAlign::Trailing, true);
        y += h;
    }

    drawSystemCards(client, category, page, column, accent);
}

}  // namespace halcyra
