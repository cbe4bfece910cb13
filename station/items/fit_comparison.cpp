/*
 * Works out what a ship would be like with one candidate item fitted, without touching the real
 * ship or storage. fitComparison copies the ship into a current and a proposed record, takes the
 * candidate from its source, puts it in its destination and returns the replaced item to cargo.
 * Stat sheets of both records then feed the comparison rows, the blockers and the headline.
 * Blockers are reasons the fit cannot be made; notes only inform. An early refusal returns with a
 * blocker and no new rows.
 */
#include "station/items/fit_comparison.h"

#include <numbers>

#include "rules/item_rolls.h"
#include "rules/item_stats.h"
#include "rules/number_format.h"
#include "rules/ship_classes.h"
#include "rules/ship_performance.h"
#include "sim/flight/flight_model.h"

namespace halcyra {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// These kinds are refused outright, even when the record itself is valid.
bool isUnfittableKind(int k) {
    return k == kind::RetiredReinforcement || k == kind::RailgunSlugs || k == kind::BasicMissiles ||
           k == kind::DeadbandAccelerator || k == kind::ShipBlueprint || k == kind::FrequencyTuning;
}

// The timers of a live ship are not part of its fit.
void clearTimers(ShipRecord& ship) {
    ship.slotCooldowns.fill(0.0f);
    ship.overchargeTime = 0.0f;
    ship.phaseCloakTime = 0.0f;
}

// A ship system has one fixed bay, found by its kind's distance from PropulsionSystem, so the slot
// is ignored for it. For any other kind the slot must already have been checked, as it is used as
// an index here. The result refers into the ship passed in, so writing to it changes that ship.
ItemRecord& destinationOf(ShipRecord& ship, int k, int32_t slot) {
    if (isShipSystemKind(k))
        return ship.shipSystems[static_cast<size_t>(k - kind::PropulsionSystem)];
    return ship.fittedSlots[static_cast<size_t>(slot)];
}

std::string units(int64_t amount, std::string_view unit) {
    return formatNumberWithUnit(static_cast<double>(amount), unit, 0);
}

// Takes a source's stack or checks its entry; false (with the one blocker) when it changed.
bool takeFromSource(FitComparison& r, const PilotStorage& storage, const FitCandidate& candidate) {
    const ItemRecord& item = candidate.item;
    const int32_t at = candidate.sourceIndex;
    switch (candidate.source) {
        case kFitFromCargo: {
            // The stored count is capped at the list's limit, so the index check below also holds
            // for a record with too large a count.
            const int count = std::min<int>(r.proposed.cargoCount, kCargoStackLimit);
            // The index alone is not enough: the list may have shifted since the candidate was
            // picked, so the stack there must still be the same item.
            if (at < 0 || at >= count || !r.proposed.cargo[static_cast<size_t>(at)].sameAs(item)) {
                r.blockers.emplace_back("CARGO ITEM CHANGED");
                return false;
            }
            // Removed from the proposed ship only. This also frees an entry, so a replaced item
            // can go back into a cargo list that was full.
            r.proposed.removeCargoStack(at);
            return true;
        }
        case kFitFromVault: {
            const int count = std::min<int>(storage.vaultCount, kVaultStackLimit);
            if (at < 0 || at >= count || !storage.vault[static_cast<size_t>(at)].sameAs(item)) {
                r.blockers.emplace_back("VAULT ITEM CHANGED");
                return false;
            }
            // The vault is only read. The proposed ship gets the item as if it had been carried
            // over, and the note names the steps that takes.
            r.notes.emplace_back("WITHDRAW TO CARGO AT NEXUS \xC2\xB7 CARRY TO A FACTION FORGE");
            return true;
        }
        case kFitFromCarriedResources: {
            // The yield is in thousandths, as the carried counters are.
            const ResourceAmounts cost = recycleYield(item);
            // A shortage does not block the comparison; it only adds one note, however many of the
            // four resources fall short.
            bool lacking = false;
            for (size_t i = 0; i < 4; ++i) {
                const uint32_t need = cost.amounts[i];
                uint32_t& held = r.proposed.resources[i];
                lacking = lacking || held < need;
                // Stops at 0 because the counters are unsigned: 300 held against 500 needed leaves
                // 0, where a plain subtraction would wrap to a huge number.
                held = held < need ? 0u : static_cast<uint32_t>(held - need);
            }
            if (lacking)
                r.notes.emplace_back("INSUFFICIENT CARRIED RESOURCES \xC2\xB7 HYPOTHETICAL FIT");
            return true;
        }
        case kFitFromPurchase: {
            r.notes.emplace_back("PURCHASE TO CARGO \xC2\xB7 REFIT AT A FACTION FORGE");
            // Reckoned on the current ship, because the purchase lands in cargo before anything is
            // refitted. The sum is done in 64 bits and can be negative, in which case no note is
            // added.
            const int64_t need = static_cast<int64_t>(r.current.cargoUnitsUsed()) -
                                 r.current.freeCargoCapacity() + item.cargoUnits();
            if (need > 0)
                r.notes.push_back("PURCHASE NEEDS " + units(need, "CU") + " FREE IN CARGO FIRST");
            // Cargo is limited by its number of entries as well as by volume, so this can be noted
            // even when there is space enough.
            if (r.current.cargoCount >= kCargoStackLimit)
                r.notes.emplace_back("PURCHASE NEEDS AN AVAILABLE CARGO ITEM ENTRY");
            return true;
        }
        default:  // the forge stock, which needs nothing taken
            return true;
    }
}

// Runs once the proposed record is complete, including the replaced item in its cargo, since that
// item's volume counts too. Several blockers can be added in one pass.
void addBlockersOfTheFit(FitComparison& r, const ShipStatSheet& proposed, int32_t capacity) {
    const int hullClass = r.current.hullClass;
    if (!isRealHullClass(hullClass))
        r.blockers.emplace_back("SHIP CLASS EXCEEDS THIS FORGE'S SERVICES");
    const int64_t systemUse = r.proposed.systemBaysCapacityUse();
    // With a capacity of 100 and systems using 120, the text says 20 CU.
    if (capacity < systemUse)
        r.blockers.push_back("FITTING EXCEEDS HULL CAPACITY BY " +
                             units(systemUse - capacity, "CU"));
    // The load is widened before the subtraction so that the difference cannot overflow 32 bits.
    if (proposed.reactorOutput < proposed.reactorLoad)
        r.blockers.push_back("REACTOR LOAD EXCEEDS CAPACITY BY " +
                             units(int64_t{proposed.reactorLoad} - proposed.reactorOutput, "LOAD"));
    const int64_t cargoUse = r.proposed.cargoUnitsUsed();
    // Asked only when the systems fit by themselves; otherwise the excess is already reported
    // above. With a capacity of 100, systems of 80 and cargo of 35, only 20 is left for cargo and
    // the text asks for 15 CU.
    if (capacity >= systemUse && capacity - systemUse < cargoUse)
        r.blockers.push_back("FREE " + units(systemUse + cargoUse - capacity, "CU") +
                             " IN SHIP CARGO");
    // A general fallback, used only when no specific blocker explains why the record is invalid.
    if (r.blockers.empty() && !r.proposed.isValid())
        r.blockers.emplace_back("RESULTING SHIP FIT IS UNAVAILABLE");
}

// What a row reads of one side: the record, its sheet and the item in the destination.
struct ShipFigures {
    // These are references, so the records and sheets must outlive the figures; addRows uses them
    // only within its own call.
    const ShipRecord& ship;
    const ShipStatSheet& sheet;
    const ItemRecord& item;  // the replaced item or the candidate
    // The same for both sides, since fitting an item does not change the hull.
    int32_t capacity;
};

// Describes one row as data: the value function is called once with the current figures and once
// with the proposed ones. lowerIsBetter is set for rows such as mass or power draw, where a drop
// is an improvement.
struct ShipRowSpec {
    const char* label;
    const char* unit;
    int32_t decimals;
    bool lowerIsBetter;
    double (*value)(const ShipFigures&);
};

// The percentage of damage that still gets through, not the part held off: a factor of 0.75 gives
// 75, so lower is better in its rows.
double pointDefended(const ShipFigures& f, int damageKind) {
    return static_cast<double>(incomingDamageFactor(f.sheet.bonuses, damageKind)) * 100.0;
}

// Rows are added in the order of this table, and each unit must suit what its function returns.
const ShipRowSpec kShipRows[] = {
    {"MAXIMUM HULL", "HP", 1, false, [](const ShipFigures& f) { return double{f.sheet.maxHull}; }},
    {"NANITE REPAIR", "HP/s", 2, false,
     [](const ShipFigures& f) { return double{f.sheet.performance.hullRepair}; }},
    {"REPAIR CAPACITOR DRAW", "MJ/s", 2, true,
     [](const ShipFigures& f) {
         // Draw per point times points per second gives draw per second: 2 MJ per point at 3 HP/s
         // is 6 MJ/s.
         return double{f.sheet.performance.repairDrawPerPoint} * f.sheet.performance.hullRepair;
     }},
    {"SHIELD CAPACITY", "SP", 1, false,
     [](const ShipFigures& f) { return double{f.sheet.maxShields}; }},
    {"SHIELD RECHARGE", "SP/s", 2, false,
     [](const ShipFigures& f) { return double{f.sheet.performance.shieldRecharge}; }},
    {"SHIELD CAPACITOR DRAW", "MJ/s", 2, true,
     [](const ShipFigures& f) {
         return double{f.sheet.performance.shieldDrawPerPoint} * f.sheet.performance.shieldRecharge;
     }},
    {"CAPACITOR CAPACITY", "MJ", 1, false,
     [](const ShipFigures& f) { return double{f.sheet.maxCapacitor}; }},
    {"CAPACITOR RECHARGE", "MJ/s", 2, false,
     [](const ShipFigures& f) { return double{f.sheet.performance.capacitorRecharge}; }},
    {"REACTOR CAPACITY", "LOAD", 0, false,
     [](const ShipFigures& f) { return double(f.sheet.reactorOutput); }},
    {"REACTOR LOAD USED", "LOAD", 0, true,
     [](const ShipFigures& f) { return double(f.sheet.reactorLoad); }},
    {"FITTED SYSTEM SPACE", "CU", 0, true,
     [](const ShipFigures& f) { return double(f.ship.systemBaysCapacityUse()); }},
    {"FREE CARGO", "CU", 0, false,
     [](const ShipFigures& f) {
         // Can be negative when systems and cargo exceed the hull, so it is computed in signed 64
         // bits. A capacity of 100 with 80 in systems and 35 in cargo shows -15.
         return double(int64_t{f.capacity} - f.ship.systemBaysCapacityUse() -
                       f.ship.cargoUnitsUsed());
     }},
    {"ITEM MASS", "t", 1, true, [](const ShipFigures& f) { return double{itemMass(f.item)}; }},
    {"LOADED SHIP MASS", "t", 1, true,
     [](const ShipFigures& f) { return double{f.sheet.performance.mass}; }},
    {"CRUISE SPEED", "Rz/s", 1, false,
     [](const ShipFigures& f) { return double{computeShipTopSpeed(f.sheet.performance, false)}; }},
    {"ACCELERATION / BRAKING", "Rz/s\xC2\xB2", 2, false,
     [](const ShipFigures& f) {
         return double{computeShipAcceleration(f.sheet.performance, false)};
     }},
    {"TURN ACCELERATION", "\xC2\xB0/s\xC2\xB2", 2, false,
     [](const ShipFigures& f) {
         // The flight model's angles are in radians; this row and the next show degrees.
         return double{f.sheet.performance.turnAcceleration} * kDegreesPerRadian;
     }},
    {"MAXIMUM TURN RATE", "\xC2\xB0/s", 2, false,
     [](const ShipFigures& f) {
         return double{computeShipTurnRate(f.sheet.performance)} * kDegreesPerRadian;
     }},
    {"SENSOR RANGE", "Rz", 0, false,
     [](const ShipFigures& f) { return double{f.sheet.sensorRadius}; }},
    {"TARGET LOCK CAPACITY", "TARGETS", 0, false,
     [](const ShipFigures& f) { return double(f.ship.maxTargetLocks()); }},
    {"TARGET ACQUISITION", "s", 2, true,
     [](const ShipFigures& f) { return double{f.ship.targetAcquisitionTime()}; }},
    {"ALL WEAPONS DAMAGE RATE", "DP/s", 2, false,
     [](const ShipFigures& f) { return double{f.sheet.damageRate}; }},
    {"ALL WEAPONS CAP DRAW", "MJ/s", 2, true,
     [](const ShipFigures& f) { return double{f.sheet.weaponCapacitorDemand}; }},
    {"PROJECTILE DAMAGE TAKEN", "%", 1, true,
     [](const ShipFigures& f) { return pointDefended(f, 0); }},
    {"MISSILE DAMAGE TAKEN", "%", 1, true,
     [](const ShipFigures& f) { return pointDefended(f, 1); }},
};

// Like ShipRowSpec, but its functions read only the weapon's own figures.
struct WeaponRowSpec {
    const char* label;
    const char* unit;
    int32_t decimals;
    bool lowerIsBetter;
    double (*value)(const WeaponStats&);
};

const WeaponRowSpec kWeaponRows[] = {
    {"SLOT DAMAGE / SHOT", "DP", 1, false, [](const WeaponStats& w) { return double{w.damage}; }},
    {"SLOT FIRE RATE", "SHOTS/s", 2, false,
     [](const WeaponStats& w) { return double{weaponShotsPerSecond(w)}; }},
    {"SLOT RANGE", "Rz", 0, false, [](const WeaponStats& w) { return double{w.range}; }},
    {"SLOT PROJECTILE VELOCITY", "Rz/s", 0, false,
     [](const WeaponStats& w) { return double{w.velocity}; }},
    {"SLOT ACTIVATION COST", "MJ/SHOT", 2, true,
     [](const WeaponStats& w) { return double{w.capacitorPerShot}; }},
    {"SLOT GUIDANCE", "rad/s", 2, false, [](const WeaponStats& w) { return double{w.guidance}; }},
    {"SLOT SEEKER RANGE", "Rz", 0, false,
     [](const WeaponStats& w) { return double{w.seekerRange}; }},
};

// Adds every ship row, then the weapon rows when a weapon is involved. It needs both sheets
// computed from the finished records.
void addRows(FitComparison& r, const ShipStatSheet& before, const ShipStatSheet& after,
             int32_t capacity, const ItemRecord& candidate) {
    const ShipFigures current{r.current, before, r.replaced, capacity};
    const ShipFigures proposed{r.proposed, after, candidate, capacity};
    for (const ShipRowSpec& row : kShipRows)
        addStatComparisonRow(r.rows, row.label, row.unit, row.value(current), row.value(proposed),
                             row.decimals, row.lowerIsBetter);
    if (isShipSystemKind(candidate.kind)) return;
    // One weapon on either side is enough, so filling an empty slot with a weapon, or replacing a
    // weapon with another kind of item, still shows the weapon rows.
    if (!isWeaponKind(r.replaced.kind) && !isWeaponKind(candidate.kind)) return;
    // Each item is evaluated with the ship record it is fitted in, so the two sides may differ
    // through the ship as well as the item.
    const WeaponStats was = weaponStatsForShip(r.current, r.replaced);
    const WeaponStats will = weaponStatsForShip(r.proposed, candidate);
    for (const WeaponRowSpec& row : kWeaponRows)
        addStatComparisonRow(r.rows, row.label, row.unit, row.value(was), row.value(will),
                             row.decimals, row.lowerIsBetter);
}

// Speaks up only when repair appears or disappears. Going from 0 to 3 HP/s adds it and from 3 to 0
// removes it, while a change from 2 to 5 leaves the headline alone and shows only in the rows.
void setHeadline(FitComparison& r, const ShipStatSheet& before, const ShipStatSheet& after) {
    const bool had = before.performance.hullRepair > 0;
    const bool has = after.performance.hullRepair > 0;
    if (had == has) return;
    r.headlinePositive = has ? 1 : 0;
    r.headline = has ? "ADDS POWERED NANITE REPAIR" : "REMOVES POWERED NANITE REPAIR";
}

}  // namespace

// Fills the caller's r and returns that same object. The ship and storage are const, so all
// changes fall on the copies in r.
FitComparison& fitComparison(FitComparison& r, const ShipRecord& currentShip,
                             const PilotStorage& storage, const FitCandidate& candidate) {
    // r may still hold an earlier comparison, so it is reset before anything is added.
    initFitComparisonState(r);
    r.current = currentShip;
    // Timers are cleared and power settled before the copy below, so both records start equal and
    // later differences come from the fit.
    clearTimers(r.current);
    advancePowerPriority(r.current, 0.0f);
    r.proposed = r.current;

    const ItemRecord& item = candidate.item;
    if (item.present == 0 || !item.isValid(true) || isUnfittableKind(item.kind)) {
        r.blockers.emplace_back("ITEM CANNOT BE FITTED");
        return r;
    }
    const int hullClass = r.current.hullClass;
    const int32_t slot = candidate.destinationSlot;
    // The range test stands before slotAcceptsItemKind and destinationOf, so neither is given a
    // slot outside the hull's slots. Ship systems skip the test, as their bay follows from their
    // kind.
    if (!isShipSystemKind(item.kind) && (slot < 0 || slot >= shipClass(hullClass).slotCount ||
                                         !slotAcceptsItemKind(hullClass, slot, item.kind))) {
        r.blockers.emplace_back("NO COMPATIBLE DESTINATION");
        return r;
    }
    const ItemRecord& before = destinationOf(r.current, item.kind, slot);
    // Copied only when something is there; otherwise replaced stays as the reset left it.
    if (before.present != 0) r.replaced = before;
    // Tested after replaced is filled in, so a refused comparison still shows which item holds the
    // slot.
    if (r.replaced.kind == kind::DeadbandAccelerator) {
        r.blockers.emplace_back("SHIPBOUND SLOT CANNOT BE REPLACED");
        return r;
    }
    // Must come before the replaced item is returned: with a full cargo list, taking the candidate
    // from cargo leaves exactly one free entry for it.
    if (!takeFromSource(r, storage, candidate)) return r;

    destinationOf(r.proposed, item.kind, slot) = item;
    // Replaced hull plating does not return to cargo, so it adds neither an entry nor a note.
    if (r.replaced.present != 0 && r.replaced.kind != kind::HullPlating) {
        if (r.proposed.cargoCount < kCargoStackLimit)
            r.proposed.cargo[r.proposed.cargoCount++] = r.replaced;
        else
            r.blockers.emplace_back("CARGO ITEM LIST IS FULL");
        r.notes.emplace_back(isShipSystemKind(item.kind)
                                 ? "REPLACED ITEM RETURNS TO CARGO"
                                 : "PREVIEW: REMOVE CURRENT ITEM TO CARGO BEFORE FITTING");
    }

    // Done again because the proposed ship's equipment has changed; the stat sheet below is read
    // from the settled record.
    advancePowerPriority(r.proposed, 0.0f);
    // Both sheets use the same flags, so the rows compare like with like.
    const ShipStatSheet was = computeShipStatSheet(r.current, kScreenPerformanceFlags);
    const ShipStatSheet will = computeShipStatSheet(r.proposed, kScreenPerformanceFlags);
    const int32_t capacity = hullCapacity(hullClass);
    addBlockersOfTheFit(r, will, capacity);
    // Rows are added even when the fit is blocked, so the figures can be seen beside the reasons
    // against it.
    addRows(r, was, will, capacity, item);
    setHeadline(r, was, will);
    return r;
}

}  // namespace halcyra
