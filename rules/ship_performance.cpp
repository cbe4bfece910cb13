/*
 * Derives a ship's handling, power and weapon figures from its record. computeModuleBonuses
 * condenses the fitted slots into one value, which the performance, weapon and damage functions
 * then read, so a caller needing several figures computes it once and passes it on. The system
 * bays have fixed places: 0 propulsion, 1 plating, 2 reactor, 3 capacitor, 4 shield and 5 sensors.
 * Only advancePowerPriority changes the record; the stat sheet copies the maxima it stored there,
 * so it must have run for them to be current.
 */
#include "rules/ship_performance.h"

#include <algorithm>
#include <cmath>

#include "rules/fitting_rules.h"
#include "rules/hull_shapes.h"
#include "rules/ship_classes.h"

namespace halcyra {

namespace {

float armorFactor(uint8_t quality) {
    // The share of damage let through: 0.8 at quality 35 or below, 0.64 at 61 and 0.4 at 100.
    return 1.0f -
           (0.2f + 0.4f * std::clamp((static_cast<float>(quality) - 35.0f) / 65.0f, 0.0f, 1.0f));
}

bool hasDeadbandAccelerator(const ShipRecord& ship) {
    return std::any_of(ship.fittedSlots.begin(), ship.fittedSlots.end(),
                       [](const ItemRecord& i) { return i.isValidDeadbandAccelerator(); });
}

}  // namespace

float weaponShotsPerSecond(const WeaponStats& stats) {
    // Written as a negated comparison so that a NaN interval also gives 0, as zero and negative
    // ones do.
    if (!stats.isWeapon || !(stats.interval > 0.0f)) return 0.0f;
    return 1.0f / stats.interval;
}

ShipModuleBonuses computeModuleBonuses(const ShipRecord& ship) {
    ShipModuleBonuses b;
    b.upgrades = sumUpgradeBonuses(ship.fittedSlots);
    for (const ItemRecord& item : ship.fittedSlots) {
        if (item.present == 0) continue;
        if (item.kind == kind::EmergencyOverdrive) {
            // Several overdrives add up here, each giving 0.15 to 0.5 speed and 0.3 to 1 thrust.
            b.overdriveSpeed += 0.15f + 0.35f * unitParamQuality(item.params[0]);
            b.overdriveThrust += 0.3f + 0.7f * unitParamQuality(item.params[1]);
        }
        // The kind is an index into bestQuality, so one beyond the table must be skipped.
        if (item.kind < kItemKindCount) {
            b.bestQuality[item.kind] = std::max(b.bestQuality[item.kind], item.quality);
            // The last converter in slot order sets this value, whereas bestQuality keeps the
            // highest.
            if (item.kind == kind::SalvageConverter) b.salvageConverterQuality = item.quality;
        }
        // Plates multiply, so each works on what the others let through: two at quality 35 give
        // 0.8 * 0.8 = 0.64.
        if (item.kind == kind::ReactiveArmor) b.reactiveArmorFactor *= armorFactor(item.quality);
        if (item.kind == kind::BallisticArmor) b.ballisticArmorFactor *= armorFactor(item.quality);
    }
    return b;
}

ShipPerformance buildShipPerformance(const ShipRecord& ship, const ShipModuleBonuses& bonuses,
                                     uint32_t flags) {
    ShipPerformance p;
    const ItemStats propulsion = computeItemStats(ship.shipSystems[0], 0);
    const ItemStats plating = computeItemStats(ship.shipSystems[1], 0);
    const ItemStats capacitor = computeItemStats(ship.shipSystems[3], 0);
    const ItemStats shield = computeItemStats(ship.shipSystems[4], 0);

    p.mass = ship.totalMass();
    p.thrust = propulsion.rate;
    p.cruiseSpeed = propulsion.main;

    float inertia = 0;
    if (isRealHullClass(ship.hullClass)) {
        const CollisionShape hull = placedClassOutline(ship.hullClass, 0.0f);
        const float ey = hull.maxY - hull.minY;
        const float ex = hull.maxX - hull.minX;
        // The inertia of a uniform rectangle about its centre: mass 300 and a 100 by 100 outline
        // give 500000, so a torque of 1000000 yields a turn rate of 2.
        inertia = p.mass * (ey * ey + ex * ex) / 12.0f;
    }
    // An unknown class leaves the inertia at 0, and the floor of 1 keeps the division defined.
    p.turnRate = propulsion.torque / std::max(inertia, 1.0f);
    p.turnAcceleration = p.turnRate;

    p.powerMode = ship.powerMode;
    p.hullRepair = plating.rate;
    p.repairDrawPerPoint = plating.drawPerPoint;
    for (const ItemRecord& item : ship.fittedSlots) {
        if (item.present == 0 || item.kind != kind::NaniteRepair) continue;
        const ItemStats nanite = computeItemStats(item, 0);
        const float r = nanite.main;
        const float w = nanite.drawPerPoint;
        // Averages the energy per point, weighted by repair rate: 10 HP/s at 2 MJ with 5 HP/s at 5
        // MJ gives 3 MJ. It needs the old hullRepair, so the addition has to follow it.
        p.repairDrawPerPoint = (p.hullRepair * p.repairDrawPerPoint + r * w) / (p.hullRepair + r);
        p.hullRepair += r;
    }

    p.shieldDrawPerPoint = shield.drawPerPoint;
    p.speedFactor = 1;
    p.speedBonus = 0;

    // Any bit set in the second-lowest byte of the flags stops the capacitor from recharging.
    if (((flags >> 8) & 0xFF) != 0) {
        p.capacitorRecharge = 0;
    } else {
        const uint8_t stabilizer = bonuses.bestQuality[kind::QuantumStabilizer];
        // A stabilizer counts from quality 35, where it gives 1.325, up to 1.65 at 100; below that
        // the factor is 1.
        const float m = stabilizer >= 35 ? static_cast<float>(stabilizer) * 0.005f + 1.15f : 1.0f;
        // Recharge falls as the split rises, from 1.5 times at 0 to 0.5 times at 1, while
        // advancePowerPriority enlarges the store. A split of 0.5 leaves both at their base.
        p.capacitorRecharge =
            (1.5f - std::clamp(ship.capacitorSplit, 0.0f, 1.0f)) * capacitor.rate * m;
    }
    p.shieldRecharge = (1.5f - std::clamp(ship.shieldSplit, 0.0f, 1.0f)) * shield.rate *
                       (bonuses.upgrades.shieldRecharge + 1.0f);

    const ShipClass& row = shipClass(ship.hullClass);
    p.topSpeedBase = row.topSpeedBase;
    p.agility = row.agility;
    p.drawSize = row.drawSize;
    p.hullClass = ship.hullClass;
    // Read only by the fallback formula in computeShipTurnRate, where VIPER and KESTREL gain less
    // from each agility level.
    p.turnLevelFactor = (ship.hullClass == 1 || ship.hullClass == 9) ? 0.03f : 0.12f;
    p.designIndex = ship.designIndex();
    p.hullRadius = hullClassRadius(ship.hullClass, p.designIndex);

    // The two top bytes of the flags; the cast drops the bits above the one wanted.
    p.shieldsArmed = static_cast<uint8_t>(flags >> 16);
    p.shieldsClear = static_cast<uint8_t>(flags >> 24);
    p.speedMultiplier = bonuses.upgrades.speed + 1.0f;

    for (int n = 0; n < kFittedSlotCount; ++n) {
        const ItemRecord& item = ship.fittedSlots[static_cast<size_t>(n)];
        // An overdrive counts as running only while its slot's cooldown reads above 52.
        if (item.present == 0 || item.kind != kind::EmergencyOverdrive ||
            !(ship.slotCooldowns[static_cast<size_t>(n)] > 52.0f))
            continue;
        const float a = unitParamQuality(item.params[0]);
        const float b = unitParamQuality(item.params[1]);
        p.overdriveActive = 1;
        p.boostMultiplier = (0.35f * a + 0.15f + 1.0f) * (bonuses.upgrades.boostBonus + 1.0f);
        p.overdriveSpeedFactor = 0.35f * a + 0.15f + 1.0f;
        p.overdriveThrustFactor = 0.7f * b + 0.3f + 1.0f;
        // The first running overdrive in slot order decides, so a second one adds nothing here,
        // unlike in computeModuleBonuses.
        break;
    }
    return p;
}

ShipPerformance computeShipPerformance(const ShipRecord& ship, uint32_t flags) {
    return buildShipPerformance(ship, computeModuleBonuses(ship), flags);
}

float computeShipTopSpeed(const ShipPerformance& perf, bool boost) {
    float base = perf.topSpeedBase;
    bool boosting = boost;
    if (perf.cruiseSpeed > 0) {
        // With working propulsion a boost also needs a running overdrive; without it the caller's
        // request is enough.
        boosting = boost && perf.overdriveActive != 0;
        // Doubled because the final formula halves the speed again: with neutral factors and no
        // boost the result is cruiseSpeed itself.
        base = 2.0f * perf.cruiseSpeed;
    }
    float d = base * (1.0f + 0.1f * static_cast<float>(perf.engineLevel)) * perf.speedMultiplier;
    // A speed of 100 with a multiplier of 1.5 rises to about 186.8.
    if (boosting) d = d + d * 0.5789474f * perf.boostMultiplier;
    // The flat bonus is added before halving, so 10 raises the result by 5 under neutral factors.
    return (d + perf.speedBonus) * perf.speedFactor * 0.5f * perf.handlingScale;
}

float computeShipTurnRate(const ShipPerformance& perf) {
    // The rate from torque and inertia wins; the class formula below serves a ship without one. It
    // caps the level at 10, where a VIPER reaches about 1.57.
    if (perf.turnRate > 0) return perf.turnRate;
    const float k = perf.hullClass > 8 ? 1.0f : 1.15f;
    const float level = static_cast<float>(std::min<int>(perf.agilityLevel, 10));
    return (level * perf.turnLevelFactor + 1.0f) * 3.612f * perf.agility * k * 0.25f;
}

void advancePowerPriority(ShipRecord& ship, float dt) {
    const ShipModuleBonuses bonuses = computeModuleBonuses(ship);
    // Limits the change so that a full swing from 0 to 1 takes three seconds. With dt 0.3 and
    // priority 80, a split of 0.5 moves to 0.6. A negative dt is not allowed, since std::clamp
    // needs its lower bound to be no higher than its upper.
    const float step = dt / 3.0f;
    ship.shieldSplit +=
        std::clamp(static_cast<float>(ship.shieldPriority) * 0.01f - ship.shieldSplit, -step, step);
    ship.capacitorSplit += std::clamp(
        static_cast<float>(ship.capacitorPriority) * 0.01f - ship.capacitorSplit, -step, step);
    const ItemStats shield = computeItemStats(ship.shipSystems[4], 0);
    const ItemStats capacitor = computeItemStats(ship.shipSystems[3], 0);
    const ItemStats plating = computeItemStats(ship.shipSystems[1], 0);
    // Uses the split just moved: 0 gives 0.75 of the base capacity and 1 gives 1.25. The matching
    // change in recharge is in buildShipPerformance.
    ship.maxShields = (std::clamp(ship.shieldSplit, 0.0f, 1.0f) * 0.5f + 0.75f) * shield.main *
                      (bonuses.upgrades.shields + 1.0f);
    ship.maxCapacitor = (std::clamp(ship.capacitorSplit, 0.0f, 1.0f) * 0.5f + 0.75f) *
                        capacitor.main * (bonuses.upgrades.capacitor + 1.0f);
    ship.maxHull = plating.main + intrinsicFrameHp(ship.hullClass);
    // Must follow the new maxima. Current values are trimmed to them, but a growing maximum adds
    // no points.
    ship.shields = std::clamp(ship.shields, 0.0f, ship.maxShields);
    ship.capacitor = std::clamp(ship.capacitor, 0.0f, ship.maxCapacitor);
    ship.hull = std::clamp(ship.hull, 0.0f, ship.maxHull);
}

ShipStatSheet computeShipStatSheet(const ShipRecord& ship, uint32_t flags) {
    ShipStatSheet sheet;
    sheet.bonuses = computeModuleBonuses(ship);
    sheet.performance = buildShipPerformance(ship, sheet.bonuses, flags);
    if (isRealHullClass(ship.hullClass)) {
        const CollisionShape hull = placedClassOutline(ship.hullClass, 0.0f);
        sheet.hullLength = hull.maxX - hull.minX;
        sheet.hullWidth = hull.maxY - hull.minY;
    }
    // Unlike the outline above, the depth falls back to class 1 for an unknown class.
    sheet.hullDepth = hullDimensions(ship.hullClass).depth;
    sheet.coverageDiameter = 2.0f * sheet.performance.hullRadius;
    sheet.maxShields = ship.maxShields;
    sheet.maxHull = ship.maxHull;
    sheet.maxCapacitor = ship.maxCapacitor;
    sheet.sensorRadius = computeItemStats(ship.shipSystems[5], 0).main;
    sheet.reactorLoad = static_cast<int32_t>(ship.totalReactorLoad());
    sheet.reactorOutput = static_cast<int32_t>(computeItemStats(ship.shipSystems[2], 0).main);
    for (const ItemRecord& item : ship.fittedSlots)
        if (item.present != 0) ++sheet.fittedCount;
    const ShipClass& row = shipClass(ship.hullClass);
    sheet.slotCount = row.slotCount;
    sheet.hardpointCount = row.hardpointCount;
    sheet.weaponCount = ship.countWeaponItems();
    sheet.freeCapacity = ship.freeCargoCapacity();

    const int c = ship.hullClass;
    for (int n = 0; n < kFittedSlotCount; ++n) {
        const ItemRecord& item = ship.fittedSlots[static_cast<size_t>(n)];
        const int k = item.kind;
        // Slot 16, the last of the DEADBAND SALVO's 17, is kept for the accelerator: no other kind
        // counts there, and the accelerator counts in no other slot.
        const bool reservedBay = c == 19 && n == 16;
        bool counted = false;
        if (k == kind::DeadbandAccelerator) {
            counted = reservedBay;
        } else if (!reservedBay && classCanFitKind(c, k) && n < row.slotCount) {
            if (n < row.hardpointCount) {
                // A hardpoint accepts a kind when their type bits overlap; the slots after the
                // hardpoints take only kinds that need none.
                counted = (hardpointTypeMask(c, n) & weaponMountTypeBits(k)) != 0;
            } else {
                counted = !takesHardpoint(k);
            }
        }
        if (!counted) continue;
        const WeaponStats w = weaponStats(ship, item, sheet.bonuses);
        sheet.weapons[static_cast<size_t>(n)] = w;
        // Items that are not weapons carry no usable interval, so this test must come before the
        // divisions.
        if (w.isWeapon) {
            sheet.damageRate += w.damage / w.interval;
            sheet.weaponCapacitorDemand += w.capacitorPerShot / w.interval;
        }
    }
    return sheet;
}

WeaponStats weaponStats(const ShipRecord& ship, const ItemRecord& item,
                        const ShipModuleBonuses& bonuses) {
    WeaponStats w;
    // Anything that is not a fitted weapon returns the default values, so callers check isWeapon
    // before using the rest.
    if (item.present == 0 || !isWeaponKind(item.kind)) return w;
    const int k = item.kind;
    const auto& p = item.params;
    w.isWeapon = true;
    w.isMissile = isMissileWeaponKind(k);
    if (!w.isMissile) {
        w.velocity = gunVelocity(k, p[1]);
        w.range = gunRange(k, p[2]);
        w.capacitorPerShot = gunCapacitorPerShot(k, p[4]);
        // The bonus raises the rate of fire, so it divides the interval: 2 seconds with 0.25
        // becomes 1.6.
        w.interval = gunFireInterval(k, p[3]) / (bonuses.upgrades.fireSpeed + 1.0f);
        w.damage = gunDamage(k, p[0]);
    } else {
        // The accelerator makes missiles a quarter faster and leaves their range as it is.
        const float f = hasDeadbandAccelerator(ship) ? 1.25f : 1.0f;
        w.velocity = missileSpeed(k, p[1]) * f;
        w.range = missileRange(k, p[2]);
        w.capacitorPerShot = missileCapacitorPerLaunch(k, p[4]);
        // The base interval runs from 10 seconds at quality 0 to 5 at quality 1.
        w.interval = (10.0f - unitParamQuality(p[3]) * 5.0f) / (bonuses.upgrades.fireSpeed + 1.0f);
        w.damage = missileDamage(k, p[0]);
    }
    if (ship.overchargeTime > 0) w.damage = w.damage * 1.2f;
    // The cap comes after the overcharge, so 900 becomes 1080 and then 1000.
    w.damage = std::min(1000.0f, w.damage);
    if (w.isMissile) {
        const WeaponKindProfile profile = weaponKindProfile(k);
        // Scaled before limiting, so a raw value of 1 drops to 0.55 and is lifted to 0.75.
        w.guidance = std::clamp(missileGuidance(k, p[5]) * 0.55f, 0.75f, 4.0f);
        w.seekerRange = (unitParamQuality(p[6]) * 4950.0f + 2550.0f) * profile.seeker;
        w.blast = missileBlastValue(k, p[7]);
    }
    return w;
}

WeaponStats weaponStatsForShip(const ShipRecord& ship, const ItemRecord& item) {
    // Scans the fitted slots on every call; a loop over many weapons should compute the bonuses
    // once and use weaponStats.
    return weaponStats(ship, item, computeModuleBonuses(ship));
}

float weaponCapacitorDraw(const WeaponStats& w) {
    return w.isWeapon ? w.capacitorPerShot / w.interval : 0.0f;
}

float damagePerSecond(const WeaponStats& w) {
    return w.isWeapon ? w.damage / w.interval : 0.0f;
}

float incomingDamageFactor(const ShipModuleBonuses& bonuses, int damageKind) {
    float factor = 1.0f;
    if (damageKind == 0) factor = bonuses.reactiveArmorFactor;
    if (damageKind == 1) factor = bonuses.ballisticArmorFactor;
    // Point defence works on every damage kind, from quality 35 up: it removes 12 percent there
    // and 25 at 100. On top of an armour factor of 0.8, the latter gives 0.6.
    const uint8_t quality = bonuses.bestQuality[kind::PointDefense];
    if (quality < 35) return factor;
    return factor * (1.0f - (static_cast<float>(quality) * 0.002f + 0.05f));
}

float shipDetectionRange(const ItemRecord& sensorBay, bool escortOrWreckageField) {
    if (escortOrWreckageField) return 4400.0f;
    return computeItemStats(sensorBay, 0).main;
}

float ShipRecord::targetAcquisitionTime() const {
    float best = 0;
    for (const ItemRecord& item : fittedSlots)
        if (item.present != 0 && item.kind == kind::TargetingOracle)
            best = std::max(best, item.lockTimeReduction());
    return std::max(0.1f, (1.0f - best) * computeItemStats(shipSystems[5], 0).rate);
}

int ShipRecord::maxTargetLocks() const {
    // Without a sensor array there are no locks, whatever oracles are fitted.
    if (shipSystems[5].present == 0) return 0;
    int extra = 0;
    for (const ItemRecord& item : fittedSlots)
        if (item.present != 0 && item.kind == kind::TargetingOracle)
            extra = std::max(extra, item.extraTargetSlots());
    const int locks = extra + static_cast<int>(computeItemStats(shipSystems[5], 0).locks);
    // The largest oracle bonus joins the sensor's own count, up to five: 4 locks and 3 extra give
    // 5.
    return std::min(locks, 5);
}

}  // namespace halcyra
