#pragma once
// The figures behind every item: ship-system stats, weapon formulas, upgrade bonuses and
// the per-kind module formulas. Every float step is one single-precision operation in a
// fixed order: the server computes the same bits and compares them.

#include <array>
#include <cstdint>

#include "rules/item_record.h"

namespace halcyra {

struct ItemStats {
    float capacityUnits = 0;
    float mass = 0;
    float reactorLoad = 0;
    float main = 0;
    float rate = 0;
    float locks = 0;
    float drawPerPoint = 0;
    float turnRate = 0;
    float torque = 0;
};

// hullClass 0 means none; 1-21 gives HULL PLATING its hull-sized capacity units.
ItemStats computeItemStats(const ItemRecord& item, int hullClass);

// Parameter factor q(p), efficiency factor m(p) and unit qualities.
inline float paramFactor(uint8_t p) {
    return static_cast<float>(p) * 0.006f + 0.7f;
}
inline float efficiencyFactor(uint8_t p) {
    return 1.1f - static_cast<float>(p) * 0.002f;
}
float unitParamQuality(int p);  // (p - 1) / 99 clamped to 0..1
float unitQualityByte(int q);   // (q - 35) / 65 clamped to 0..1

struct WeaponKindProfile {
    float damage = 1, velocity = 1, range = 1, interval = 1, capacitor = 1, guidance = 1,
          seeker = 1, blast = 1;
};
WeaponKindProfile weaponKindProfile(int kind);

float gunDamage(int kind, uint8_t p);
float gunVelocity(int kind, uint8_t p);
float gunRange(int kind, uint8_t p);
float gunFireInterval(int kind, uint8_t p);
float gunCapacitorPerShot(int kind, uint8_t p);
float missileDamage(int kind, uint8_t p);
float missileSpeed(int kind, uint8_t p);
float missileRange(int kind, uint8_t p);
float missileCycleSeconds(int kind, uint8_t p);
float missileCapacitorPerLaunch(int kind, uint8_t p);
float missileGuidance(int kind, uint8_t p);
float missileBlastValue(int kind, uint8_t p);

struct UpgradeBonuses {
    float shields = 0;           // code 1
    float fireSpeed = 0;         // code 2
    float capacitor = 0;         // code 3
    float boostBonus = 0;        // code 4
    float speed = 0;             // code 5
    float shieldRecharge = 0;    // code 6
    bool emergencyWarp = false;  // code 7
};
UpgradeBonuses upgradeModuleBonuses(const ItemRecord& item);
UpgradeBonuses sumUpgradeBonuses(std::span<const ItemRecord> slots);

inline constexpr std::array<uint8_t, kItemKindCount> kModuleBaseReactorLoads = {
    28, 34, 30, 22, 24, 36, 40, 32, 20, 26, 30, 25, 38, 42, 35, 18, 44, 52,
    34, 72, 56, 48, 45, 82, 58, 76, 48, 46, 62, 48, 38, 46, 0,  0,  0,  0,
    0,  0,  0,  0,  54, 0,  42, 88, 70, 58, 8,  0,  28, 46, 20, 0,  0,  0};
int moduleReactorLoad(int kind, int quality);

// Cooldown of an active module of a kind at a quality byte.
float kindCooldownSeconds(int kind, int quality);
// The own ship's cooldown of a module: TARGETING JAMMER reads the fitted jammer of that
// quality; every other kind is `kindCooldownSeconds`.
float moduleCooldownSeconds(std::span<const ItemRecord> fittedSlots, int kind, int quality);

float empCooldownSeconds(int kind, int quality);
float empCapacitorCost(int kind);
float empRange(int kind);
int miningLaserYieldPerCycle(int quality);
float stabilizerRechargeMultiplier(int quality);
float reflectMultiplier(int quality);
float hitReductionFactor(int quality);
float moduleBoostOutput(uint8_t p);
float capacityTuningFactor(float x);
float tuningFactor(float x);
// BLINK THRUSTERS capacitor need of a quality byte.
float capacitorRequirementForLevel(int quality);

}  // namespace halcyra
