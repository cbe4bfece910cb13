/*
 * Turns the parameter bytes of an item record into the numbers the game uses. computeItemStats
 * handles ship systems: it rejects unusable records, sends nanite repair and sensor arrays to
 * their own helpers, and for the rest works out size, mass and load before a per-kind step adds to
 * or replaces them. Weapon formulas scale a base range by the roll and multiply it by a per-kind
 * profile. The remaining functions cover upgrade bonuses, cooldowns and module effects. They hold
 * no state, so a result depends only on the arguments and the constant tables.
 */
#include "rules/item_stats.h"

#include <algorithm>
#include <cmath>

#include "rules/ship_classes.h"

namespace halcyra {

namespace {

// Per-kind bases, indexed PROPULSION SYSTEM .. SENSOR ARRAY.
constexpr std::array<float, 6> kCuBase = {12, 12, 10, 6, 8, 2};
constexpr std::array<float, 6> kMassBase = {24, 36, 20, 8, 12, 0.2f};
constexpr std::array<float, 6> kLoadBase = {54, 0, 0, 16, 30, 12};

// Extended PROPULSION SYSTEM tables by variant.
constexpr std::array<float, 5> kDriveCu = {12, 12.96f, 16, 12, 6};
constexpr std::array<float, 5> kDriveMass = {24, 26, 34, 22, 12};
constexpr std::array<float, 5> kDriveLoad = {54, 54, 80, 62, 30};
// The extended tables share one index, the variant, and entry 0 is the plain drive. Entry 1 of
// kDriveCu, 12.96, already contains the 1.08 variant surcharge that computeItemStats applies to
// other items.
constexpr std::array<float, 5> kDriveCruise = {1, 1.18f, 0.9f, 0.85f, 0.9f};
constexpr std::array<float, 5> kDriveThrust = {1, 0.82f, 1.45f, 0.85f, 0.8f};
constexpr std::array<float, 5> kDriveTorque = {1, 0.85f, 0.9f, 1.6f, 0.8f};

// These rows are indexed by variant with no check beyond the systemVariantCount test in
// computeItemStats, so a kind that gains a variant needs a longer row here first.
constexpr std::array<float, 3> kReactorW = {1, 0.85f, 0.72f};
constexpr std::array<float, 3> kCapacitorW = {1, 0.75f, 0.68f};
constexpr std::array<float, 3> kCapacitorX = {1, 1.5f, 1.385f};
constexpr std::array<float, 3> kShieldW = {1, 0.8f, 0.72f};
constexpr std::array<float, 3> kShieldY = {1, 1.45f, 0.85f};
constexpr std::array<float, 3> kShieldZ = {1, 1.1f, 0.55f};
constexpr std::array<float, 3> kSensorK = {12000, 11200, 9600};
constexpr std::array<float, 3> kSensorR = {12, 9, 18};
constexpr std::array<double, 3> kSensorS = {1, 0.8, 1.25};

ItemStats naniteRepairStats(const ItemRecord& item) {
    // The level comes from params[1], and clamping makes an out-of-range byte act as level 1 or 3.
    // Level 2 gives 5 units, mass 20, load 45 and main 5.
    const int level = std::clamp<int>(item.params[1], 1, 3);
    const float l = static_cast<float>(level);
    ItemStats s;
    s.capacityUnits = l + 3;
    s.mass = (l * 50 + 100) * 0.1f;
    s.reactorLoad = l * 10 + 25;
    s.main = l * 2.5f;
    s.drawPerPoint = 2;
    return s;
}

// Takes the tier factor t and the load, size and mass factors m4, m5 and m6 already worked out by
// computeItemStats. Without the extended bit, the tier matters only through the tier 0 penalty,
// and rate and locks are fixed at 2.
ItemStats sensorArrayStats(const ItemRecord& item, float t, int v, float m4, float m5, float m6) {
    const bool e = item.extendedBit();
    const float q0 = paramFactor(item.params[0]);
    const float q1 = paramFactor(item.params[1]);
    float j = 1;
    // Tier 0 halves the range whether or not the item is extended. For other extended tiers, each
    // doubling of t adds 0.15 to the multiplier.
    if (item.tier() == 0) {
        j = 0.5f;
    } else if (e) {
        j = std::log2(t) * 0.15f + 1;
    }
    ItemStats s;
    s.main = q0 * kSensorK[v] * j;
    if (e) {
        // Dividing by q1 means a better roll gives a smaller rate. A third parameter of 85 or more
        // adds one lock, so variant 2 can reach 4.
        s.rate = (v == 1 ? 1.25f : 2.0f) / q1;
        float locks = (v == 2 ? 3.0f : 2.0f) + (item.params[2] >= 85 ? 1.0f : 0.0f);
        s.locks = std::clamp(locks, 2.0f, 4.0f);
    } else {
        s.rate = 2;
        s.locks = 2;
    }
    // Size grows with the square of range: twice the range costs four times the units before
    // rounding up. This part runs in double, and narrowing it could move the rounded result.
    const double ratio = static_cast<double>(s.main) / 12000.0;
    s.capacityUnits = static_cast<float>(
        std::ceil(static_cast<double>(m5) * (ratio * ratio * 2.0) * kSensorS[v]));
    s.mass = m6 * (s.capacityUnits * 0.5f * 0.2f);
    // Keeps a tier factor below 1 from lowering the load of an extended array.
    const float tx = e ? std::fmax(t, 1.0f) : 1.0f;
    s.reactorLoad = std::ceil(std::sqrt(tx) * (m4 * (q0 * kSensorR[v])));
    return s;
}

}  // namespace

// An inactive parameter, stored as 0, would come out slightly negative; the clamp makes it equal
// to a roll of 1.
float unitParamQuality(int p) {
    return std::clamp((static_cast<float>(p) - 1.0f) / 99.0f, 0.0f, 1.0f);
}

float unitQualityByte(int q) {
    return std::clamp((static_cast<float>(q) - 35.0f) / 65.0f, 0.0f, 1.0f);
}

ItemStats computeItemStats(const ItemRecord& item, int hullClass) {
    if (item.present == 0) return {};
    // Tested before the 0x80 flag because stock nanite repair records are built without setting
    // it.
    if (item.kind == kind::NaniteRepair) return naniteRepairStats(item);
    if (!isShipSystemKind(item.kind) || (item.flags & 0x80) == 0) return {};
    const int v = item.variant();
    // Guards the variant tables below, which are indexed by v unchecked.
    if (v >= systemVariantCount(item.kind)) return {};

    const float t = kTierFactors[static_cast<size_t>(item.tier())];
    const size_t k = static_cast<size_t>(item.kind - 32);
    const auto& p = item.params;
    const float m4 = efficiencyFactor(p[4]);
    const float m5 = efficiencyFactor(p[5]);
    const float m6 = efficiencyFactor(p[6]);

    if (item.kind == kind::SensorArray) return sensorArrayStats(item, t, v, m4, m5, m6);

    // Averages the factors of the active parameters among the first four. Inactive ones are
    // skipped because their stored 0 would count as 0.7 and drag the mean down.
    float sum = 0;
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        if (item.isParamActive(i)) {
            sum += paramFactor(p[static_cast<size_t>(i)]);
            ++count;
        }
    }
    const float qBar = count > 0 ? sum / static_cast<float>(count) : 1.0f;
    const float tc = t;  // the sensor array, whose Tc is 1, has returned above
    const float vFactor = (v >= 1 && item.kind != kind::HullPlating) ? 1.08f : 1.0f;

    ItemStats s;
    // Mass is taken from the rounded size, so the order matters. A variant 0 capacitor with tier
    // factor 1 and active rolls of 100 has qBar 1.3 and efficiency factors of 0.9: 7.02 rounds up
    // to 8 units, mass is 9.6 and load 18.72 becomes 19.
    s.capacityUnits = std::ceil(m5 * ((kCuBase[k] * tc) * qBar) * vFactor);
    s.mass = s.capacityUnits / kCuBase[k] * kMassBase[k] * m6;
    s.reactorLoad = std::ceil(std::sqrt(tc) * kLoadBase[k] * qBar * m4);

    const float q0 = paramFactor(p[0]);
    const float q1 = paramFactor(p[1]);
    switch (item.kind) {
        case kind::PropulsionSystem: {
            const float log2t = std::log2(t);
            const float q3 = paramFactor(p[3]);
            // Extended drives replace the three shared figures. Their size factor is twice as
            // steep in p[5], falling to 0.8 at 100 where m5 falls to 0.9, and mass is spread over
            // the rounded-up table size. Cruise drops as the tier factor rises, while thrust and
            // torque grow.
            if (item.extendedBit()) {
                s.capacityUnits = std::ceil((1.2f - static_cast<float>(p[5]) * 0.004f) *
                                            ((kDriveCu[v] * t) * qBar));
                s.mass = s.capacityUnits * kDriveMass[v] / std::ceil(kDriveCu[v]) * m6;
                s.reactorLoad = std::ceil(std::sqrt(t) * kDriveLoad[v] * qBar * m4);
                s.main = 300.0f / (log2t * 0.08f + 1.0f) * kDriveCruise[v] * q0;
                s.rate = std::pow(t, 0.8f) * 29727.002f * kDriveThrust[v] * q1;
                s.torque = std::pow(t, 1.25f) * 1321200.25f * kDriveTorque[v] * q3;
                s.turnRate = 0;
            } else {
                // Without the extended bit, any non-zero variant uses one set of multipliers, and
                // parameter 2 sets a turn rate, which extended drives leave at 0.
                const bool alt = v != 0;
                const float q2 = paramFactor(p[2]);
                s.main = 300.0f / (log2t * 0.08f + 1.0f) * (alt ? 1.18f : 1.0f) * q0;
                s.rate = std::pow(t, 0.8f) * 29727.002f * (alt ? 0.82f : 1.0f) * q1;
                s.turnRate = 2.4f / (log2t * 0.12f + 1.0f) * (alt ? 0.9f : 1.0f) * q2;
                s.torque = std::pow(t, 1.25f) * 1321200.25f * (alt ? 0.85f : 1.0f) * q3;
            }
            break;
        }
        case kind::HullPlating:
            s.main = q0 * (t * 135.0f * (v == 1 ? 1.6f : 1.0f));
            // Only variant 0 repairs. Variant 1 trades that for 1.6 times the main value and
            // leaves rate and draw at 0.
            if (v == 0) {
                s.rate = std::sqrt(t) * 1.5f * q1;
                s.drawPerPoint = efficiencyFactor(p[2]) * 2.0f;
            }
            // A hull class swaps the tier-based size for one based on hull area. Mass was computed
            // earlier and keeps the tier-based size. Variant 0 pays one more unit after rounding.
            if (hullClass != 0) {
                const double cu = std::ceil(hullAreaFactor(hullClass) * 3.0 / 4587.004482746124 *
                                            static_cast<double>(m5)) +
                                  (v == 0 ? 1.0 : 0.0);
                s.capacityUnits = static_cast<float>(cu);
            }
            break;
        case kind::Reactor:
            s.main = q0 * (t * 660.0f * kReactorW[v]);
            s.mass = s.mass / q1;
            if (v == 1) s.mass = s.mass * 0.6f;
            // Size is rounded a second time here, so 12 units become 6.24 and then 7, while mass
            // is scaled directly and not recomputed from the new size.
            if (v == 2) {
                s.capacityUnits = std::ceil(s.capacityUnits * 0.52f);
                s.mass = s.mass * 0.52f;
            }
            break;
        case kind::Capacitor:
            s.main = q0 * (t * 180.0f * kCapacitorW[v]);
            if (v == 2) {
                s.capacityUnits = std::ceil(s.capacityUnits * 0.5f);
                s.mass = s.mass * 0.5f;
                s.reactorLoad = std::ceil(s.reactorLoad * 0.65f);
            }
            // Must come after the variant 2 cut, since recharge is based on the reduced load. The
            // 1.385 multiplier against the 0.65 cut leaves variant 2 at about 0.9 of the plain
            // recharge, before rounding.
            s.rate = q1 * (s.reactorLoad * 0.375f * kCapacitorX[v]);
            break;
        case kind::ShieldGenerator:
            s.main = q0 * (t * 120.0f * kShieldW[v]);
            s.rate = std::sqrt(t) * 4.0f * kShieldY[v] * q1;
            s.drawPerPoint = efficiencyFactor(p[2]) * (kShieldZ[v] * 1.25f);
            break;
        default:
            break;
    }
    return s;
}

// Values follow the field order of WeaponKindProfile. Kinds 42 to 45 share the rows of 18 to 21,
// and only 22 to 25 change guidance, seeker and blast. Any other kind gets all ones, which leaves
// the base formulas unscaled.
WeaponKindProfile weaponKindProfile(int k) {
    switch (k) {
        case 18:
        case 42:
            return {0.68f, 1.15f, 0.85f, 0.68f, 0.72f, 1, 1, 1};
        case 19:
        case 43:
            return {1.7f, 0.88f, 0.9f, 1.65f, 1.7f, 1, 1, 1};
        case 20:
        case 44:
            return {1.15f, 1.3f, 1.55f, 1.25f, 1.2f, 1, 1, 1};
        case 21:
        case 45:
            return {0.82f, 0.98f, 0.72f, 0.55f, 0.82f, 1, 1, 1};
        case 22:
            return {0.55f, 1.18f, 0.82f, 0.5f, 0.62f, 1.15f, 0.9f, 0.65f};
        case 23:
            return {2.2f, 0.7f, 1.1f, 2.2f, 2, 0.65f, 0.85f, 1.55f};
        case 24:
            return {0.78f, 1.5f, 1.05f, 0.8f, 0.9f, 1.45f, 1.5f, 0.7f};
        case 25:
            return {1.55f, 0.8f, 1.45f, 1.5f, 1.6f, 0.85f, 1.2f, 1.8f};
        default:
            return {};
    }
}

float gunDamage(int k, uint8_t p) {
    const float q = unitParamQuality(p);
    const WeaponKindProfile w = weaponKindProfile(k);
    // The divisor makes a roll of 45 the reference point: q is 44/99, the quotient is 1, and
    // damage is 3, or 30 for railguns, times the profile.
    return (q * 48.0f + 24.0f) / 45.333336f * (w.damage * (isRailgunKind(k) ? 30.0f : 3.0f));
}

float gunVelocity(int k, uint8_t p) {
    const float q = unitParamQuality(p);
    const WeaponKindProfile w = weaponKindProfile(k);
    if (isRailgunKind(k)) return (q * 0.5625f + 0.75f) * 6000.0f * w.velocity;
    return (q * 720.0f + 840.0f) * 0.7f * w.velocity;
}

float gunRange(int k, uint8_t p) {
    const float q = unitParamQuality(p);
    const WeaponKindProfile w = weaponKindProfile(k);
    if (isRailgunKind(k)) return (q * 0.5625f + 0.75f) * 4000.0f * w.range;
    return (q * 1750.0f + 1650.0f) * w.range;
}

float gunFireInterval(int k, uint8_t p) {
    const float q = unitParamQuality(p);
    const WeaponKindProfile w = weaponKindProfile(k);
    // Railguns meet the same reference: at roll 45 the bracket is 1, giving 5 seconds times the
    // profile interval.
    if (isRailgunKind(k)) return (1.25f - q * 0.5625f) * 5.0f * w.interval;
    const float c = w.interval * 1.8181818f;
    // n is the slow end at roll 1, capped at 0.6666667, and c * 0.2 is the fast end at roll 100.
    // The last divisor makes a profile interval of 1 come out at 0.5 seconds for roll 45.
    const float n = std::fmin(0.6666667f, c * 0.52f);
    return ((c * 0.2f - n) * q + n) * 0.5f / 0.5319865f;
}

float gunCapacitorPerShot(int k, uint8_t p) {
    const float q = unitParamQuality(p);
    const WeaponKindProfile w = weaponKindProfile(k);
    const float b = isRailgunKind(k) ? w.capacitor * 10.0f : w.capacitor;
    // Cost falls as the roll rises, and the divisor again makes roll 45 the point where the cost
    // equals b.
    return (18.0f - q * 11.0f) * b / 13.111111f;
}

float missileDamage(int k, uint8_t p) {
    return (unitParamQuality(p) * 90.0f + 60.0f) * weaponKindProfile(k).damage;
}
float missileSpeed(int k, uint8_t p) {
    return (unitParamQuality(p) * 90.0f + 150.0f) * weaponKindProfile(k).velocity;
}
float missileRange(int k, uint8_t p) {
    return (unitParamQuality(p) * 5100.0f + 3900.0f) * weaponKindProfile(k).range;
}
float missileCycleSeconds(int, uint8_t p) {
    // The kind is ignored: roll 1 takes 10 seconds and roll 100 takes 5 for any launcher.
    return 10.0f - unitParamQuality(p) * 5.0f;
}
float missileCapacitorPerLaunch(int k, uint8_t p) {
    return (30.0f - unitParamQuality(p) * 17.0f) * 0.33333334f * weaponKindProfile(k).capacitor;
}
float missileGuidance(int k, uint8_t p) {
    return (unitParamQuality(p) * 3.1000001f + 1.7f) * weaponKindProfile(k).guidance;
}
float missileBlastValue(int k, uint8_t p) {
    return (unitParamQuality(p) * 46.0f + 46.0f) * weaponKindProfile(k).blast;
}

namespace {
// Parameters are read as three pairs of code and roll: 0 with 1, 2 with 3, 4 with 5. Bonuses are
// added to what b already holds, so repeated codes stack: two shield pairs at roll 100 give 0.4.
// Code 7 is a switch that ignores its roll, and unknown codes add nothing.
void addUpgradePairs(UpgradeBonuses& b, const ItemRecord& item) {
    for (int pair = 0; pair < 3; ++pair) {
        const int code = item.params[static_cast<size_t>(pair * 2)];
        const float u = unitParamQuality(item.params[static_cast<size_t>(pair * 2 + 1)]);
        switch (code) {
            case 1:
                b.shields += u * 0.1f + 0.1f;
                break;
            case 2:
                b.fireSpeed += u * 0.25f + 0.05f;
                break;
            case 3:
                b.capacitor += u * 0.10000001f + 0.05f;
                break;
            case 4:
                b.boostBonus += u * 0.1f + 0.1f;
                break;
            case 5:
                b.speed += u * 0.10000001f + 0.05f;
                break;
            case 6:
                b.shieldRecharge += u * 0.1f + 0.1f;
                break;
            case 7:
                b.emergencyWarp = true;
                break;
            default:
                break;
        }
    }
}
}  // namespace

UpgradeBonuses upgradeModuleBonuses(const ItemRecord& item) {
    UpgradeBonuses b;
    if (item.kind == kind::SystemsUpgradeModule) addUpgradePairs(b, item);
    return b;
}

// Adds up the modules of all present slots with no upper limit on the total.
UpgradeBonuses sumUpgradeBonuses(std::span<const ItemRecord> slots) {
    UpgradeBonuses b;
    for (const ItemRecord& item : slots) {
        if (item.present != 0 && item.kind == kind::SystemsUpgradeModule) addUpgradePairs(b, item);
    }
    return b;
}

int moduleReactorLoad(int k, int quality) {
    if (k < 0 || k >= kItemKindCount) return 0;
    const float b = kModuleBaseReactorLoads[static_cast<size_t>(k)];
    // Quality adds up to 28 percent to the base and the result is cut to a whole number. Kind 0
    // goes from 28 to 35, since 35.84 is truncated.
    return static_cast<int>(b * unitQualityByte(quality) * 0.28f + b);
}

// Some kinds use the raw quality, others the 35..100 scale, so the slopes are not comparable. Kind
// 0 at quality 100 takes 52 seconds and kind 27 takes 45. A kind with no case returns 0.
float kindCooldownSeconds(int k, int quality) {
    const float q = static_cast<float>(quality);
    switch (k) {
        case 0:
            return 70.0f - 0.18f * q;
        case 1:
            return 120.0f;
        case 2:
            return 45.0f - 0.12f * q;
        case 6:
            return 65.0f - 0.15f * q;
        case 7:
            return 50.0f - 0.12f * q;
        case 12:
            return 55.0f - 0.12f * q;
        case 27:
            return 60.0f - 15.0f * unitQualityByte(quality);
        case 28:
            return 60.0f;
        case 31:
        case 46:
        case 50:
            return empCooldownSeconds(k, quality);
        default:
            return 0.0f;
    }
}

float moduleCooldownSeconds(std::span<const ItemRecord> fittedSlots, int k, int quality) {
    if (k == kind::TargetingJammer) {
        // The cooldown depends on the jammer's own parameter, which the quality byte alone does
        // not give. If two fitted jammers share a quality, the first in slot order decides; with
        // no match the general table is used.
        for (const ItemRecord& item : fittedSlots) {
            if (item.present != 0 && item.kind == kind::TargetingJammer && item.quality == quality)
                return item.jammerCooldownSeconds();
        }
    }
    return kindCooldownSeconds(k, quality);
}

float empCooldownSeconds(int k, int quality) {
    const float q = unitQualityByte(quality);
    if (k == kind::EmpI) return 8.0f - 2.0f * q;
    if (k == kind::EmpII) return 5.0f - 2.0f * q;
    return 2.0f - 1.5f * q;
}

float empCapacitorCost(int k) {
    return k == kind::EmpI ? 25.0f : k == kind::EmpII ? 30.0f : 35.0f;
}
float empRange(int k) {
    return k == kind::EmpI ? 600.0f : k == kind::EmpII ? 800.0f : 1000.0f;
}

int miningLaserYieldPerCycle(int quality) {
    const int q = std::clamp(quality, 35, 100);
    // Integer division rounds the gain down: quality 35 gives 10, 50 gives 19 and 100 gives 50.
    return (40 * q - 1400) / 65 + 10;
}

float stabilizerRechargeMultiplier(int quality) {
    // Below quality 35 the multiplier is neutral; at 35 it jumps to 1.325 and climbs to 1.65 at
    // 100.
    return quality < 35 ? 1.0f : static_cast<float>(quality) * 0.005f + 1.15f;
}

float reflectMultiplier(int quality) {
    return quality < 35 ? 0.0f : static_cast<float>(quality) / 12.0f + 2.0f;
}

float hitReductionFactor(int quality) {
    // The result multiplies down from 1: quality 35 leaves 0.88 and quality 100 leaves 0.75.
    return quality < 35 ? 1.0f : 1.0f - (static_cast<float>(quality) * 0.002f + 0.05f);
}

float moduleBoostOutput(uint8_t p) {
    return unitParamQuality(p) * 0.35f + 0.15f;
}
// Rises from 0.75 to 1.25 while tuningFactor falls from 1.5 to 0.5; both are 1 at the midpoint
// 0.5.
float capacityTuningFactor(float x) {
    return std::clamp(x, 0.0f, 1.0f) * 0.5f + 0.75f;
}
float tuningFactor(float x) {
    return 1.5f - std::clamp(x, 0.0f, 1.0f);
}

float capacitorRequirementForLevel(int quality) {
    // The halving is integer division, so quality 35 needs 70 - 17 = 53. The cap of 55 holds up to
    // quality 31 and the floor of 20 is reached at 100.
    return static_cast<float>(std::clamp(70 - quality / 2, 20, 55));
}

// Module formulas that read one record.

int ItemRecord::extraTargetSlots() const {
    // Splits the quality into thirds for 1, 2 or 3 slots. A quality of exactly 1 makes k 3, and
    // the cap keeps that from becoming 4.
    const int k = static_cast<int>(3.0f * paramQuality(0));
    return k < 2 ? k + 1 : 3;
}

float ItemRecord::lockTimeReduction() const {
    return paramQuality(1) * 0.45f + 0.15f;
}
float ItemRecord::jammerCooldownSeconds() const {
    return 120.0f - paramQuality(0) * 60.0f;
}

int ItemRecord::jammerBreakLockCount() const {
    // Same scheme in fifths: 0.5 gives k = 2 and so 3 locks, and a full 1 stays at 5.
    const int k = static_cast<int>(5.0f * paramQuality(1));
    return k < 4 ? k + 1 : 5;
}

float ItemRecord::jammerBlockSeconds() const {
    return paramQuality(2) * 4.0f + 1.0f;
}

float ItemRecord::activationCost() const {
    // Parameter 1 lowers the cost and parameter 0 shortens the cycle in cycleSeconds. Going from
    // quality 0 to 1, a fabricator drops from 12 to 7 and from 8 to 4 seconds; other kinds drop
    // from 4 to 2 and from 5 to 2 seconds.
    if (kind == kind::MissileFabricator) return 12.0f - paramQuality(1) * 5.0f;
    return 4.0f - paramQuality(1) * 2.0f;
}

float ItemRecord::cycleSeconds() const {
    if (kind == kind::MissileFabricator) return 8.0f - paramQuality(0) * 4.0f;
    return 5.0f - paramQuality(0) * 3.0f;
}

}  // namespace halcyra
