#pragma once
// A ship's handling, pools and recharge rates, derived from its record whenever needed
// (every frame for the own ship). Nothing here allocates.

#include <array>
#include <cstdint>

#include "rules/item_stats.h"
#include "rules/ship_record.h"

namespace halcyra {

struct ShipModuleBonuses {
    UpgradeBonuses upgrades;
    float overdriveSpeed = 0;
    float overdriveThrust = 0;
    std::array<uint8_t, kItemKindCount> bestQuality{};
    float reactiveArmorFactor = 1;
    float ballisticArmorFactor = 1;
    uint32_t salvageConverterQuality = 0;
};

struct ShipPerformance {
    float mass = 1;
    float thrust = 0;
    float cruiseSpeed = 0;
    float turnRate = 0;
    float turnAcceleration = 0;
    float hullRepair = 0;
    float shieldDrawPerPoint = 1;
    float repairDrawPerPoint = 2;
    float reserved0 = 0;
    uint8_t powerMode = 0;
    uint8_t engineLevel = 0;
    uint8_t agilityLevel = 0;
    float speedFactor = 1;
    float speedBonus = 0;
    float capacitorRecharge = 15;
    float shieldRecharge = 5;
    float topSpeedBase = 285;
    float agility = 1;
    float drawSize = 56;
    uint8_t hullClass = 0;
    int32_t designIndex = 0;
    float hullRadius = 0;
    uint8_t shieldsArmed = 1;
    uint8_t shieldsClear = 1;
    uint8_t overdriveActive = 0;
    float speedMultiplier = 1;
    float boostMultiplier = 1;
    float overdriveSpeedFactor = 1;
    float overdriveThrustFactor = 1;
    float turnLevelFactor = 0.12f;
    float reserved1 = 0;
    float handlingScale = 1;
};

struct WeaponStats {
    bool isWeapon = false;
    bool isMissile = false;
    float damage = 0;
    float interval = 0;
    float velocity = 0;
    float range = 0;
    float capacitorPerShot = 0;
    float guidance = 0;
    float seekerRange = 0;
    float blast = 0;
};

// Shots a second of a weapon: 0 unless the stats are a weapon's with a shot interval.
float weaponShotsPerSecond(const WeaponStats& stats);

struct ShipStatSheet {
    ShipModuleBonuses bonuses;
    ShipPerformance performance;
    std::array<WeaponStats, kFittedSlotCount> weapons{};
    float hullLength = 0;
    float hullWidth = 0;
    float hullDepth = 0;
    float coverageDiameter = 0;
    float maxShields = 0;
    float maxHull = 0;
    float maxCapacitor = 0;
    float sensorRadius = 0;
    float damageRate = 0;
    float weaponCapacitorDemand = 0;
    int32_t reactorLoad = 0;
    int32_t reactorOutput = 0;
    int32_t fittedCount = 0;
    int32_t slotCount = 0;
    int32_t weaponCount = 0;
    int32_t hardpointCount = 0;
    int32_t freeCapacity = 0;
};

// The flags word of `buildShipPerformance`: byte 1 suppresses capacitor recharge, byte 2
// is shieldsArmed and byte 3 shieldsClear. Screens and previews pass these.
inline constexpr uint32_t kScreenPerformanceFlags = 0x01010000u;

ShipModuleBonuses computeModuleBonuses(const ShipRecord& ship);
ShipPerformance buildShipPerformance(const ShipRecord& ship, const ShipModuleBonuses& bonuses,
                                     uint32_t flags);
ShipPerformance computeShipPerformance(const ShipRecord& ship, uint32_t flags);
float computeShipTopSpeed(const ShipPerformance& perf, bool boost);
float computeShipTurnRate(const ShipPerformance& perf);
void advancePowerPriority(ShipRecord& ship, float dt);
ShipStatSheet computeShipStatSheet(const ShipRecord& ship, uint32_t flags);

// Detection range of a ship: 4400 in escort mode or inside the alien wreckage field,
// otherwise the radius of its sensor array bay.
float shipDetectionRange(const ItemRecord& sensorBay, bool escortOrWreckageField);

WeaponStats weaponStats(const ShipRecord& ship, const ItemRecord& item,
                        const ShipModuleBonuses& bonuses);
WeaponStats weaponStatsForShip(const ShipRecord& ship, const ItemRecord& item);
float weaponCapacitorDraw(const WeaponStats& w);
float damagePerSecond(const WeaponStats& w);
// kind 0 projectiles, 1 missiles: the share of a hit that reaches the ship.
float incomingDamageFactor(const ShipModuleBonuses& bonuses, int damageKind);

}  // namespace halcyra
