/*
 * Turns an item record into the label and value strings shown for it, and works out how much
 * height they need. `buildItemStatLines` picks the lines by kind, falls back on
 * `itemInfoCardLines` for kinds without a sheet of their own, and then adds load, storage and mass
 * where they apply. `itemCardTexts` keeps the result under the record, the active hull and whether
 * the knowledge is learned; `itemStatSheetHeight` measures those same kept lines, so a card is
 * sized from the text it will draw. The ship handling lines stand apart and format figures of a
 * whole ship.
 */
#include "station/items/item_stat_texts.h"

#include <algorithm>
#include <iterator>

#include "client/game_client.h"
#include "hud/modules/module_effects.h"
#include "render/ui/ui_layout.h"
#include "rules/item_rolls.h"
#include "rules/item_stats.h"
#include "rules/number_format.h"
#include "rules/ship_performance.h"
#include "rules/ship_record.h"
#include "sim/flight/flight_model.h"
#include "station/items/kept_item_texts.h"

namespace halcyra {

namespace {

// The sheet's header band as a share of the panel's content height.
constexpr float kSheetHeaderShare = 0.118f;

// The unit is appended exactly as given, so a caller that wants a space before it includes one, as
// " MJ" does and "%" does not.
std::string withUnit(double value, int decimals, std::string_view unit) {
    std::string text = formatNumber(value, decimals);
    text.append(unit);
    return text;
}

void add(std::vector<StatLine>& lines, std::string_view label, std::string value) {
    lines.push_back({std::string(label), std::move(value)});
}

// Tells whether the pilot's list holds a learned entry for what this item teaches. It is meant for
// knowledge kinds only: everything but a ship blueprint is looked up as type 2.
bool knowledgeLearned(const GameClient* client, const ItemRecord& item) {
    const PilotKnowledge& knowledge = client->pilotKnowledge;
    const uint8_t type = item.kind == kind::ShipBlueprint ? 1 : 2;
    const uint32_t target = item.knowledgeTarget();
    // The stored count is held to the size of the array, so a larger one cannot lead the loop past
    // its end.
    const size_t count = std::min<size_t>(knowledge.count, knowledge.entries.size());
    for (size_t i = 0; i < count; ++i) {
        const KnowledgeEntry& e = knowledge.entries[i];
        // Bit 0 of the flags marks an entry as learned. A matching entry without it does not end
        // the search, as a later one may still have it.
        if (e.type == type && e.target == target && (e.flags & 1) != 0) return true;
    }
    return false;
}

void addKnowledgeLines(const GameClient* client, const ItemRecord& item,
                       std::vector<StatLine>& lines) {
    if (item.kind == kind::FrequencyTuning)
        add(lines, "FREQUENCY", formatTerahertz(item.knowledgeTarget()));
    // For a knowledge item the first parameter is the number of copies in the stack.
    add(lines, "QUANTITY", withUnit(item.params[0], 0, " COPIES"));
    add(lines, "STACK CAPACITY", "100 COPIES");
    add(lines, "CU (STORAGE)", "1 CU");
    add(lines, "PILOT KNOWLEDGE",
        knowledgeLearned(client, item) ? "ALREADY LEARNED" : "NOT LEARNED");
    add(lines, "USE", "LEARN ONE COPY ANYWHERE");
}

void addWeaponLines(const ItemRecord& item, std::vector<StatLine>& lines) {
    // As fitted on a stock first hull with no module bonuses.
    static const ShipRecord kStockShip;
    // The stock ship and the empty bonuses stay the same on every call, so a weapon's figures here
    // depend on its record alone and two weapons can be compared whatever the pilot is flying.
    const WeaponStats w = weaponStats(kStockShip, item, ShipModuleBonuses{});
    add(lines, "DAMAGE", withUnit(w.damage, 1, " DP"));
    add(lines, "DAMAGE RATE", withUnit(damagePerSecond(w), 1, " DP/s"));
    // The interval is the time between shots in seconds, so 0.25 s reads as 4 shots a second.
    add(lines, "FIRE RATE", withUnit(1.0f / w.interval, 2, " SHOTS/s"));
    add(lines, "RANGE", withUnit(w.range, 0, " Rz"));
    add(lines, "VELOCITY", withUnit(w.velocity, 0, " Rz/s"));
    add(lines, "ACTIVATION COST", withUnit(w.capacitorPerShot, 1, " MJ/SHOT"));
    add(lines, "CAPACITOR DRAW", withUnit(weaponCapacitorDraw(w), 1, " MJ/s"));
    if (w.isMissile) {
        add(lines, "GUIDANCE", withUnit(w.guidance, 2, " rad/s"));
        add(lines, "SEEKER RANGE", withUnit(w.seekerRange, 0, " Rz"));
        add(lines, "BLAST RADIUS (INACTIVE)", withUnit(w.blast, 0, " Rz"));
    }
}

void addAmmoLines(const ItemRecord& item, std::vector<StatLine>& lines) {
    const std::string_view unit = item.kind == kind::BasicMissiles ? " MISSILES" : " ROUNDS";
    add(lines, "QUANTITY", withUnit(item.ammoCount(), 0, unit));
    add(lines, "STACK CAPACITY", withUnit(ammoStackCapacity(item.kind), 0, unit));
    add(lines, "FEED", "AUTOMATIC FROM CARGO");
}

// Toggled kinds are listed with a steady capacitor draw per second instead of a cost per
// activation.
bool isToggleKind(int k) {
    return k == kind::PhaseCloak || isAmmoFabricatorKind(k);
}

// The activated kinds that are not toggled: the pilot triggers them by hand.
bool isManualTriggerKind(int k) {
    return isAbilityModuleKind(k) && !isToggleKind(k);
}

// Called for manually triggered kinds only, so "NONE" means that such a module has no cost listed
// here. The fixed texts are literals: a cost changed in the rules does not reach them, whereas the
// blink thruster and EMP amounts are asked for on each call.
std::string activationCostText(const ItemRecord& item) {
    switch (item.kind) {
        case kind::WarpDrive:
        case 2:  // SHIELD SHUNT
            return "ALL REMAINING MJ";
        case 1:  // STASIS GENERATOR
            return "2 ALLOY";
        case 3:  // BLINK THRUSTERS
            return withUnit(capacitorRequirementForLevel(item.quality), 0, " MJ");
        case 27:  // MAGNETIC FIELD MINE DEPLOYMENT UNIT
            return "30% OF MAX CAPACITOR";
        case kind::EmergencyOverdrive:
            return "25 MJ";
        case kind::TargetingJammer:
            return "15% OF MAX CAPACITOR";
        default:
            if (isEmpKind(item.kind)) return withUnit(empCapacitorCost(item.kind), 0, " MJ");
            return "NONE";
    }
}

}  // namespace

// The order of the lines matters, because `drawItemEffectLines` places them by index with the
// first three along the top. A line inserted early moves the ones after it into other panels.
std::vector<StatLine> itemInfoCardLines(const GameClient* client, const ItemRecord& item) {
    std::vector<StatLine> lines;
    const int k = item.kind;
    if (k == kind::DeadbandAccelerator) {
        add(lines, "SYSTEM TYPE", "PASSIVE \xC2\xB7 SHIPBOUND");
        add(lines, "MISSILE VELOCITY", "+25%");
        add(lines, "FITTING", "PERMANENT SYSTEM BAY 12");
        add(lines, "ITEM MASS", "INCLUDED IN SHIP FRAME");
        return lines;
    }
    const bool toggle = isToggleKind(k);
    const bool manual = isManualTriggerKind(k);
    // A manual kind is by definition not a toggle, so at most one of the two flags is set and
    // whatever has neither reads as passive. The bytes \xC2\xB7 are a middle dot in UTF-8; the
    // space after them also ends the hex escape, which would otherwise take in a following hex
    // digit.
    add(lines, "SYSTEM TYPE",
        toggle   ? "ACTIVE \xC2\xB7 TOGGLE"
        : manual ? "MANUAL TRIGGER"
                 : "PASSIVE");
    // The cloak is a toggle kind too, so it has to be tested before the general toggle branch.
    // That branch is then left with the ammunition fabricators, whose cost is spread over the
    // cycle: 10 MJ every 5 s reads as 2 MJ/s. A passive module gets no line here, and its later
    // lines move up by one.
    if (k == kind::PhaseCloak) {
        add(lines, "CAPACITOR DRAW", withUnit(6.6666665f, 2, " MJ/s"));
    } else if (toggle) {
        add(lines, "CAPACITOR DRAW",
            withUnit(item.activationCost() / item.cycleSeconds(), 2, " MJ/s"));
    } else if (manual) {
        add(lines, "ACTIVATION COST", activationCostText(item));
    }
    // Fabricators show their cycle in the place where other modules show a cooldown, so there is
    // one timing line either way.
    if (isAmmoFabricatorKind(k)) {
        add(lines, "CYCLE", withUnit(item.cycleSeconds(), 1, " s"));
    } else {
        const float cooldown = itemCooldownSeconds(item);
        add(lines, "COOLDOWN", cooldown > 0.0f ? withUnit(cooldown, 1, " s") : "NONE");
    }
    // The jammer, the oracle and the fabricators get lines of their own and no EFFECT line. The
    // remaining kinds that come this far end with EFFECT, the label the grid gives its tallest
    // panel.
    if (k == kind::TargetingJammer) {
        add(lines, "BREAK TARGET LOCK", std::to_string(item.jammerBreakLockCount()));
        add(lines, "PREVENT TARGETING", withUnit(item.jammerBlockSeconds(), 1, " s"));
    } else if (k == kind::TargetingOracle) {
        add(lines, "EXTRA TARGET SLOTS", "+" + std::to_string(item.extraTargetSlots()));
        // The reduction is a fraction, so 0.15 is shown as 15%.
        add(lines, "LOCK TIME REDUCTION", withUnit(item.lockTimeReduction() * 100.0f, 0, "%"));
    } else if (isAmmoFabricatorKind(k)) {
        add(lines, "ROUNDS PER CYCLE", k == kind::MissileFabricator ? "1" : "5");
        add(lines, "CAP RESERVE", "25% \xC2\xB7 RESUME AT 50%");
    } else if (isEmpKind(k)) {
        add(lines, "RANGE", withUnit(empRange(k), 0, " Rz"));
        add(lines, "EFFECT", "INTERCEPTS SHOTS AND MISSILES");
    } else {
        add(lines, "EFFECT", describeModuleEffect(client, item));
    }
    return lines;
}

std::vector<StatLine> buildItemStatLines(const GameClient* client, const ItemRecord& record) {
    // `present` is set on a copy, so the sheet does not depend on the caller's flag and the
    // caller's record stays as it was.
    ItemRecord item = record;
    item.present = 1;
    std::vector<StatLine> lines;
    const int k = item.kind;
    if (isKnowledgeKind(k)) {
        addKnowledgeLines(client, item, lines);
        return lines;
    }
    const bool ammo = isAmmoKind(k);
    if (isShipSystemKind(k) || k == kind::NaniteRepair) {
        add(lines, "SIZE", std::string(systemSizeText(item)));
        std::vector<StatLine> system = buildShipSystemStatLines(item);
        // Appended rather than assigned, because the SIZE line is already in the list. The
        // fallback branch below can assign, as nothing has been added by then.
        std::move(system.begin(), system.end(), std::back_inserter(lines));
    } else if (isWeaponKind(k)) {
        addWeaponLines(item, lines);
    } else if (ammo) {
        addAmmoLines(item, lines);
    } else if (k == kind::MiningLasers) {
        add(lines, "YIELD", withUnit(miningLaserYieldPerCycle(item.quality), 0, " UNITS/CYCLE"));
        add(lines, "CYCLE", "20 s");
        add(lines, "RANGE", "1,125 Rz");
        add(lines, "CAPACITOR DRAW", "2 MJ/s");
    } else {
        lines = itemInfoCardLines(client, item);
    }
    // The closing lines have exceptions: a reactor shows no load, hull plating no storage size,
    // and ammunition only its storage size. The deadband accelerator is left out of load and
    // storage, and its information card already words its mass as part of the ship frame.
    const bool deadband = k == kind::DeadbandAccelerator;
    if (k != kind::Reactor && !ammo && !deadband)
        add(lines, "REACTOR LOAD", withUnit(item.reactorLoad, 0, " LOAD"));
    if (k != kind::HullPlating && !deadband)
        add(lines, "CU (STORAGE)", withUnit(item.cargoUnits(), 0, " CU"));
    if (isShipSystemKind(k)) {
        // Fitted size and mass are worked out for the active hull, so the same system can read
        // differently after a change of ship. This is why the hull is part of the key in
        // `itemCardTexts`.
        const ItemStats fitted = computeItemStats(item, client->activeShipClass);
        add(lines, "CU (FITTED)", withUnit(fitted.capacityUnits, 0, " CU"));
        add(lines, "ITEM MASS", withUnit(fitted.mass, 1, " t"));
    } else if (!ammo && !deadband) {
        add(lines, "ITEM MASS", withUnit(itemMass(item), 1, " t"));
    }
    return lines;
}

const ItemCardTexts& itemCardTexts(const GameClient* client, const ItemRecord& item) {
    // A popup shows up to six system cards and measures each before drawing it.
    thread_local KeptItemTexts<ItemCardTexts, 8> kept;
    const bool learned = isKnowledgeKind(item.kind) && knowledgeLearned(client, item);
    // The hull class takes the low bits and the learned flag the bit at 0x100, so the two stay
    // apart as long as classes are below 256. Learning an item while flying class 3 changes the
    // word from 0x003 to 0x103, which misses the kept entry and has the texts made again.
    const uint32_t context = client->activeShipClass | (learned ? 0x100u : 0u);
    return keptItemTexts(kept, keptItemKey(item, context), [&](ItemCardTexts& texts) {
        texts.name = itemDisplayName(item);
        // The entry may still hold the texts of the item it was used for before. Without this a
        // knowledge item, which gets no grade, would show the previous item's.
        texts.grade.clear();
        if (!isKnowledgeKind(item.kind)) {
            texts.grade.assign(rarityName(item.quality));
            texts.grade += " \xC2\xB7 ";
            texts.grade += std::to_string(item.quality);
            texts.grade += " / 100";
        }
        texts.statLines = buildItemStatLines(client, item);
    });
}

// Adds up pixels and converts at the end. With a panel content height of 800, a header of 94.4 and
// rows totalling 200 come to 294.4, which is about 0.49 of a rectangle 600 high. The result can be
// above 1 when the sheet is taller than the rectangle.
float itemStatSheetHeight(const GameClient* client, const ItemRecord& item, const UiRect& rect,
                          float widthFactor) {
    const PanelLayout panel = computePanelLayout(client);
    float height = kSheetHeaderShare * (panel.contentBottom - panel.contentTop);
    const float width = widthFactor * rect.width;
    for (const StatLine& line : itemCardTexts(client, item).statLines)
        height += statSheetRowHeight(client, line, width);
    return height / std::max(rect.height, 1.0f);
}

ShipHandlingLines formatShipHandlingLines(const ShipRecord& ship,
                                          const ShipPerformance& performance) {
    ShipHandlingLines out;
    const float top = computeShipTopSpeed(performance, false);
    const float acceleration = computeShipAcceleration(performance, false);
    out.values[0] = withUnit(top, 0, " Rz/s");
    out.values[1] = withUnit(acceleration, 1, " Rz/s\xC2\xB2");
    // Time to top speed is taken as speed over acceleration, so 300 at 60 gives 5 s. The floor of
    // 0.01 keeps a ship without acceleration from dividing by zero.
    out.values[2] = withUnit(top / std::max(acceleration, 0.01f), 1, " s");
    // The performance figures are in radians, and 180 over pi turns them into degrees: 1.5708
    // becomes 90.
    out.values[3] =
        withUnit(performance.turnAcceleration * 180.0f / 3.1415927f, 1, "\xC2\xB0/s\xC2\xB2");
    out.values[4] =
        withUnit(computeShipTurnRate(performance) * 180.0f / 3.1415927f, 1, "\xC2\xB0/s");
    out.values[5] = std::to_string(ship.freeCargoCapacity()) + " CU";
    out.values[6] = withUnit(ship.totalMass(), 1, " t");
    return out;
}

}  // namespace halcyra
