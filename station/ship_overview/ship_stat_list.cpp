/*
 * Builds the label and value rows that describe one category of the active ship. A constant table
 * says which rows a category has, in what order and which are primary; each names a value that one
 * switch turns into text with its unit. Each build makes the ship record and its stat sheet once,
 * then writes the chosen rows from those and from the client's live pools. The strings belong to
 * the caller's list and are cleared, not replaced, so they can be reused from build to build.
 */
#include "station/ship_overview/ship_stat_list.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "rules/cargo_rules.h"
#include "rules/fitting_rules.h"
#include "rules/item_kinds.h"
#include "rules/item_texts.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "rules/ship_performance.h"
#include "sim/flight/flight_model.h"
#include "station/active_ship_record.h"
#include "station/ship_overview/ship_overview_rows.h"

namespace halcyra {

namespace {

// Each value needs a case in writeValue; without one its row would show a label and an empty
// figure.
enum class StatValue : uint8_t {
    Durability,
    NaniteRepair,
    RepairDraw,
    ProjectileResist,
    MissileResist,
    LoadedMass,
    HullSize,
    CapacitorCharge,
    CapacitorRecharge,
    ReactorLoad,
    WeaponDemand,
    ShieldDraw,
    PowerPriority,
    MaxCruise,
    Acceleration,
    TurnRate,
    FullSpeedStop,
    TurnAcceleration,
    OptionalBays,
    ActiveModules,
    PassiveModules,
    ModuleReactorLoad,
    SensorRange,
    TargetLocks,
    Acquisition,
    SensorCoverage,
    Hardpoints,
    DamageRate,
    RailgunSlugs,
    Missiles,
    ShieldStrength,
    ShieldRecharge,
    ShieldDiameter,
    ShieldState,
    CapacityPreference,
    FreeSpace,
    HoldCapacity,
    OccupiedCargo,
    EmptyReservations,
};

// Label and value are separate because one value can serve two categories: WeaponDemand is "Weapon
// demand" under ENERGY and "Capacitor demand" under WEAPONS.
struct StatRowRule {
    int8_t category;
    bool primary;
    std::string_view label;
    StatValue value;
};

// Every row of every category, primary rows first within a category.
constexpr StatRowRule kStatRows[] = {
    {kOverviewHull, true, "Durability", StatValue::Durability},
    {kOverviewHull, true, "Nanite repair", StatValue::NaniteRepair},
    {kOverviewHull, false, "Capacitor draw", StatValue::RepairDraw},
    {kOverviewHull, false, "Projectile resist", StatValue::ProjectileResist},
    {kOverviewHull, false, "Missile resist", StatValue::MissileResist},
    {kOverviewHull, false, "Loaded mass", StatValue::LoadedMass},
    {kOverviewHull, false, "Length / width / depth", StatValue::HullSize},
    {kOverviewEnergy, true, "Current capacitor charge", StatValue::CapacitorCharge},
    {kOverviewEnergy, true, "Capacitor recharge rate", StatValue::CapacitorRecharge},
    {kOverviewEnergy, true, "Reactor load", StatValue::ReactorLoad},
    {kOverviewEnergy, false, "Weapon demand", StatValue::WeaponDemand},
    {kOverviewEnergy, false, "Shield recharge cost", StatValue::ShieldDraw},
    {kOverviewEnergy, false, "Power priority", StatValue::PowerPriority},
    {kOverviewPropulsion, true, "Max cruise", StatValue::MaxCruise},
    {kOverviewPropulsion, true, "Acceleration", StatValue::Acceleration},
    {kOverviewPropulsion, true, "Turn rate", StatValue::TurnRate},
    {kOverviewPropulsion, false, "Full-speed stop", StatValue::FullSpeedStop},
    {kOverviewPropulsion, false, "Turn acceleration", StatValue::TurnAcceleration},
    {kOverviewPropulsion, false, "Loaded mass", StatValue::LoadedMass},
    {kOverviewSystemModules, true, "Optional bays", StatValue::OptionalBays},
    {kOverviewSystemModules, false, "Active modules", StatValue::ActiveModules},
    {kOverviewSystemModules, false, "Passive modules", StatValue::PassiveModules},
    {kOverviewSystemModules, false, "Reactor load", StatValue::ModuleReactorLoad},
    {kOverviewSensors, true, "Range", StatValue::SensorRange},
    {kOverviewSensors, true, "Target locks", StatValue::TargetLocks},
    {kOverviewSensors, true, "Acquisition", StatValue::Acquisition},
    {kOverviewSensors, false, "Coverage diameter", StatValue::SensorCoverage},
    {kOverviewWeapons, true, "Hardpoints", StatValue::Hardpoints},
    {kOverviewWeapons, true, "Damage rate", StatValue::DamageRate},
    {kOverviewWeapons, true, "Capacitor demand", StatValue::WeaponDemand},
    {kOverviewWeapons, false, "Railgun slugs", StatValue::RailgunSlugs},
    {kOverviewWeapons, false, "Missiles", StatValue::Missiles},
    {kOverviewShields, true, "Strength", StatValue::ShieldStrength},
    {kOverviewShields, true, "Recharge", StatValue::ShieldRecharge},
    {kOverviewShields, true, "Diameter", StatValue::ShieldDiameter},
    {kOverviewShields, false, "Capacitor draw", StatValue::ShieldDraw},
    {kOverviewShields, false, "State", StatValue::ShieldState},
    {kOverviewShields, false, "Capacity preference", StatValue::CapacityPreference},
    {kOverviewCargo, true, "Free space", StatValue::FreeSpace},
    {kOverviewCargo, true, "Hold capacity", StatValue::HoldCapacity},
    {kOverviewCargo, false, "Occupied cargo", StatValue::OccupiedCargo},
    {kOverviewCargo, false, "Empty reservations", StatValue::EmptyReservations},
};

// Counts the table's rows per category while compiling. buildShipStatList stores rows without a
// bounds check and relies on this; HULL, with seven rows, needs the most room.
constexpr bool everyCategoryFitsTheList() {
    for (int32_t category = 0; category < kOverviewCategoryCount; ++category) {
        int32_t rows = 0;
        for (const StatRowRule& rule : kStatRows)
            rows += rule.category == category ? 1 : 0;
        if (rows > kMaxShipStatRows) return false;
    }
    return true;
}
static_assert(everyCategoryFitsTheList());

// Indexed by the power priority mode, so the order matters.
constexpr std::array<std::string_view, 3> kPowerModeNames = {"COMBAT", "DEFENSE", "REPAIR"};
constexpr float kDegreesPerRadian = 180.0f / 3.1415927f;
// The stop time never divides by a smaller acceleration than this.
constexpr float kLeastStopAcceleration = 0.01f;

// What one rebuild of the list reads: the record, its stat sheet and the live pools.
struct StatSource {
    // Holds references to the record and sheet that buildShipStatList keeps as locals, so it must
    // not outlive that call.
    const GameClient* client;
    const ShipRecord& ship;
    const ShipStatSheet& sheet;
};

// Formats into scratch and then appends, so a value can be put together from several pieces, as
// the hull size is. The two strings must be different ones, or the text would be appended to
// itself.
void appendFixed(std::string& out, std::string& scratch, float value, int32_t decimals) {
    formatNumber(static_cast<double>(value), decimals, &scratch);
    out.append(scratch);
}

void appendCount(std::string& out, int64_t value) {
    // appendDecimal takes an unsigned number, so the sign is written first: -12 becomes "-" and
    // then 12.
    if (value < 0) {
        out.push_back('-');
        value = -value;
    }
    appendDecimal(static_cast<uint64_t>(value), &out);
}

void appendCountPair(std::string& out, int64_t a, int64_t b) {
    appendCount(out, a);
    out.append(" / ");
    appendCount(out, b);
}

void appendPair(std::string& out, std::string& scratch, float a, float b) {
    formatValuePair(static_cast<double>(a), static_cast<double>(b), &scratch);
    out.append(scratch);
}

// Capacity units held by empty ammunition stacks: the room they keep for the next fill.
int64_t emptyReservationUnits(const ShipRecord& ship) {
    int64_t units = 0;
    // The stored count is held to the stack limit, so a larger one does not lead past the cargo
    // array.
    for (int i = 0; i < std::min<int>(ship.cargoCount, kCargoStackLimit); ++i) {
        const ItemRecord& stack = ship.cargo[static_cast<size_t>(i)];
        if (stack.present != 0 && stack.isEmptyAmmoStack()) units += stack.cargoUnits();
    }
    return units;
}

// Active and passive together make up the modules listed under SYSTEM MODULES.
struct ModuleCounts {
    int32_t active = 0;
    int32_t passive = 0;
    int64_t reactorLoad = 0;
};

ModuleCounts systemModuleCounts(const ShipRecord& ship) {
    ModuleCounts counts;
    // Goes by the category's own row list, so these figures always agree with the modules the page
    // shows.
    const ShipOverviewRows rows = shipOverviewRowIds(ship, kOverviewSystemModules);
    for (int32_t r = 0; r < rows.count; ++r) {
        const int32_t id = rows.ids[static_cast<size_t>(r)];
        // A system row's id is 1000 or more and would index far outside the fitted slots. The
        // category leads with no systems at present; this keeps the loop right if it is given
        // some.
        if (id >= kOverviewSystemRowBase) continue;
        const ItemRecord& item = ship.fittedSlots[static_cast<size_t>(id)];
        if (isAbilityModuleKind(item.kind))
            ++counts.active;
        else
            ++counts.passive;
        counts.reactorLoad += item.reactorLoad;
    }
    return counts;
}

// Appends to out and does not clear it; the caller does that. Current charge, hull and shields
// come from the live entity and their maxima from the client, while rates and sizes come from the
// stat sheet.
void writeValue(const StatSource& s, StatValue value, std::string& out, std::string& scratch) {
    const ShipStatSheet& sheet = s.sheet;
    const ShipPerformance& perf = sheet.performance;
    // Entity 0 is read as the pilot's own ship.
    const ZoneEntity& own = s.client->entities[0];
    const ShipMaxima& maxima = s.client->shipMaxima;
    const ShipClass& hull = shipClass(s.ship.hullClass);
    switch (value) {
        case StatValue::Durability:
            appendPair(out, scratch, own.hull, maxima.maxHull);
            out.append(" HP");
            break;
        case StatValue::NaniteRepair:
            appendFixed(out, scratch, perf.hullRepair, 1);
            out.append(" HP/s");
            break;
        case StatValue::RepairDraw:
            // Draw per point times points per second: 2 MJ for each point at 5 HP/s shows 10.0
            // MJ/s. The shield draw is worked out the same way.
            appendFixed(out, scratch, perf.repairDrawPerPoint * perf.hullRepair, 1);
            out.append(" MJ/s");
            break;
        case StatValue::ProjectileResist:
        case StatValue::MissileResist: {
            const int damageKind = value == StatValue::ProjectileResist ? 0 : 1;
            // The factor is the share of damage that gets through, so the resistance is what
            // remains: a factor of 0.85 shows 15.0%.
            appendFixed(out, scratch,
                        (1.0f - incomingDamageFactor(sheet.bonuses, damageKind)) * 100.0f, 1);
            out.append("%");
            break;
        }
        case StatValue::LoadedMass:
            appendFixed(out, scratch, perf.mass, 1);
            out.append(" t");
            break;
        case StatValue::HullSize:
            appendFixed(out, scratch, sheet.hullLength, 0);
            out.append(" / ");
            appendFixed(out, scratch, sheet.hullWidth, 0);
            out.append(" / ");
            appendFixed(out, scratch, sheet.hullDepth, 0);
            out.append(" Rz");
            break;
        case StatValue::CapacitorCharge:
            appendPair(out, scratch, own.capacitor, maxima.maxCapacitor);
            out.append(" MJ");
            break;
        case StatValue::CapacitorRecharge:
            appendFixed(out, scratch, perf.capacitorRecharge, 1);
            out.append(" MJ/s");
            break;
        case StatValue::ReactorLoad:
            // The whole ship's load against the reactor's output; the SYSTEM MODULES row further
            // down adds up only the listed modules.
            appendFixed(out, scratch, static_cast<float>(sheet.reactorLoad), 0);
            out.append(" / ");
            appendFixed(out, scratch, static_cast<float>(sheet.reactorOutput), 0);
            out.append(" LOAD");
            break;
        case StatValue::WeaponDemand:
            appendFixed(out, scratch, sheet.weaponCapacitorDemand, 1);
            out.append(" MJ/s");
            break;
        case StatValue::ShieldDraw:
            appendFixed(out, scratch, perf.shieldRecharge * perf.shieldDrawPerPoint, 1);
            out.append(" MJ/s");
            break;
        case StatValue::PowerPriority:
            // A mode past the last name shows REPAIR instead of reading outside the table.
            out.append(kPowerModeNames[std::min<size_t>(s.client->powerPriority.mode,
                                                        kPowerModeNames.size() - 1)]);
            break;
        case StatValue::MaxCruise:
            appendFixed(out, scratch, computeShipTopSpeed(perf, false), 0);
            out.append(" Rz/s");
            break;
        case StatValue::Acceleration:
            appendFixed(out, scratch, computeShipAcceleration(perf, false), 1);
            // The two bytes are the UTF-8 form of the superscript two.
            out.append(" Rz/s\xC2\xB2");
            break;
        case StatValue::TurnRate:
            // The flight rules work in radians: 0.5 rad/s shows as about 28.6 degrees per second.
            appendFixed(out, scratch, computeShipTurnRate(perf) * kDegreesPerRadian, 1);
            // The bytes are a UTF-8 degree sign. A hex escape runs on through any hex digits after
            // it, so the character that follows must not be a digit or a letter from a to f; the
            // slash ends it.
            out.append(" \xC2\xB0/s");
            break;
        case StatValue::FullSpeedStop: {
            // Uses the same speed and acceleration as the Max cruise and Acceleration rows, so the
            // three agree: 120 Rz/s at 40 gives 3.0 s. With no acceleration at all the least value
            // applies, and 120 / 0.01 gives 12000 s, a finite figure.
            const float acceleration =
                std::max(computeShipAcceleration(perf, false), kLeastStopAcceleration);
            appendFixed(out, scratch, computeShipTopSpeed(perf, false) / acceleration, 1);
            out.append(" s");
            break;
        }
        case StatValue::TurnAcceleration:
            appendFixed(out, scratch, perf.turnAcceleration * kDegreesPerRadian, 1);
            out.append(" \xC2\xB0/s\xC2\xB2");
            break;
        case StatValue::OptionalBays:
            // The total leaves out the hardpoints: a class with nine slots, four of them
            // hardpoints, has five optional bays.
            appendCountPair(out, occupiedSystemBays(s.ship), hull.slotCount - hull.hardpointCount);
            break;
        case StatValue::ActiveModules:
            // This row and the two after it each count the modules afresh, which keeps every case
            // independent of the order in which rows are written.
            appendCount(out, systemModuleCounts(s.ship).active);
            break;
        case StatValue::PassiveModules:
            appendCount(out, systemModuleCounts(s.ship).passive);
            break;
        case StatValue::ModuleReactorLoad:
            formatNumber(static_cast<double>(systemModuleCounts(s.ship).reactorLoad), 0, &scratch);
            out.append(scratch);
            out.append(" LOAD");
            break;
        case StatValue::SensorRange:
            formatNumber(std::round(static_cast<double>(sheet.sensorRadius)), 0, &scratch);
            out.append(scratch);
            out.append(" Rz");
            break;
        case StatValue::TargetLocks:
            appendCount(out, s.ship.maxTargetLocks());
            break;
        case StatValue::Acquisition:
            appendFixed(out, scratch, s.ship.targetAcquisitionTime(), 2);
            out.append(" s");
            break;
        case StatValue::SensorCoverage:
            // Doubles the unrounded radius, so it may differ from twice the Range row: a radius of
            // 150.4 is rounded to 150 there, while 300.8 is formatted here.
            appendFixed(out, scratch, 2.0f * sheet.sensorRadius, 0);
            out.append(" Rz");
            break;
        case StatValue::Hardpoints:
            appendCountPair(out, countFittedWeapons(s.ship.fittedSlots, s.ship.hullClass),
                            hull.hardpointCount);
            break;
        case StatValue::DamageRate:
            appendFixed(out, scratch, sheet.damageRate, 1);
            out.append(" DP/s");
            break;
        case StatValue::RailgunSlugs:
            appendCount(out, cargoAmmoRounds(s.ship, kind::RailgunSlugs));
            break;
        case StatValue::Missiles:
            appendCount(out, cargoAmmoRounds(s.ship, kind::BasicMissiles));
            break;
        case StatValue::ShieldStrength:
            appendPair(out, scratch, own.shields, maxima.maxShields);
            out.append(" SP");
            break;
        case StatValue::ShieldRecharge:
            appendFixed(out, scratch, perf.shieldRecharge, 1);
            out.append(" SP/s");
            break;
        case StatValue::ShieldDiameter:
            appendFixed(out, scratch, sheet.coverageDiameter, 0);
            out.append(" Rz");
            break;
        case StatValue::ShieldState:
            // Shields that are not armed read OFF even when clearance is also awaited; BLOCKED is
            // for armed shields still waiting.
            out.append(s.client->shieldsArmed == 0               ? "OFF"
                       : s.client->shieldsAwaitingClearance != 0 ? "BLOCKED"
                                                                 : "ON");
            break;
        case StatValue::CapacityPreference:
            appendCount(out, s.client->powerPriority.shieldPriority);
            out.append("%");
            break;
        case StatValue::FreeSpace:
            // freeCargoCapacity is the figure the Hold capacity row shows, so the units in use
            // still have to come off. A hold of 100 with 110 in use shows 0, not -10.
            appendCount(out, std::max(0, s.ship.freeCargoCapacity() - s.ship.cargoUnitsUsed()));
            out.append(" CU");
            break;
        case StatValue::HoldCapacity:
            appendCount(out, s.ship.freeCargoCapacity());
            out.append(" CU");
            break;
        case StatValue::OccupiedCargo:
            // Takes out the room kept by empty ammunition stacks, which has its own row: 60 units
            // used with 15 of them reserved shows 45 here and 15 there, and free space still
            // counts all 60 as taken.
            appendCount(out, s.ship.cargoUnitsUsed() - emptyReservationUnits(s.ship));
            out.append(" CU");
            break;
        case StatValue::EmptyReservations:
            appendCount(out, emptyReservationUnits(s.ship));
            out.append(" CU");
            break;
    }
}

// Bytes of the stat sheet's flags word: escort mode, cloaked, shields armed, shields clear.
uint32_t statSheetFlags(const GameClient* client) {
    // Each flag is the lowest bit of its own byte. The last one is inverted, being set while no
    // clearance is awaited, so armed and clear shields with nothing else give 0x01010000.
    uint32_t flags = client->escortMode != 0 ? 1u : 0u;
    if (client->phaseCloakLevel > 0.0f) flags |= 1u << 8;
    if (client->shieldsArmed != 0) flags |= 1u << 16;
    if (client->shieldsAwaitingClearance == 0) flags |= 1u << 24;
    return flags;
}

}  // namespace

// Without details only the primary rows are written: HULL gives two rows, or seven with them. They
// keep the table's order, so the primary rows lead.
void buildShipStatList(const GameClient* client, int32_t category, bool withDetails,
                       ShipStatList& out) {
    // Set before the category is checked, so a category outside the range leaves an empty list and
    // not the previous one. Rows past the count keep old text, so readers must go by the count.
    out.count = 0;
    if (category < 0 || category >= kOverviewCategoryCount) return;
    ShipRecord record;
    buildActiveShipRecord(client, record);
    // Worked out once for the whole list, so all rows of a build describe the same moment.
    const ShipStatSheet sheet = computeShipStatSheet(record, statSheetFlags(client));
    const StatSource source{client, record, sheet};
    for (const StatRowRule& rule : kStatRows) {
        if (rule.category != category || (!rule.primary && !withDetails)) continue;
        ShipStatRow& row = out.rows[static_cast<size_t>(out.count++)];
        row.label = rule.label;
        row.primary = rule.primary;
        // Needed because writeValue appends; without it last build's text would stay in front.
        // Clearing a string leaves its storage in place for the next value.
        row.value.clear();
        writeValue(source, rule.value, row.value, out.scratch);
    }
}

}  // namespace halcyra
