/*
 * Gives item kind codes their names and sorts them into the groups that rules branch on. The code
 * itself is the index: names come from a table of 80 rows, and system variants from tables indexed
 * by code minus 32. The weapon predicates build on one another, from pulse and railgun up to gun,
 * weapon and hardpoint, so widening a lower one widens those above it. It is all constant data and
 * pure functions, and item_record.cpp uses the predicates to choose which checks a record must
 * pass.
 */
#pragma once
// The item kind catalogue: codes, names and the kind predicates every rule shares.

#include <array>
#include <cstdint>
#include <string_view>

namespace halcyra {

// Kind codes that rules name directly. Codes 0-53 stand in records; 54-75 name the fitted
// slots and 76-79 the resources, and never stand in a record.
namespace kind {
inline constexpr uint8_t WarpDrive = 0;
inline constexpr uint8_t ShieldShunt = 2;
inline constexpr uint8_t PointDefense = 4;
inline constexpr uint8_t OverchargeReactor = 6;
inline constexpr uint8_t RepairDroneBay = 7;
inline constexpr uint8_t TargetingOracle = 8;
inline constexpr uint8_t MiningResonator = 9;
inline constexpr uint8_t ReactiveArmor = 10;
inline constexpr uint8_t CapacitorLeech = 11;
inline constexpr uint8_t PhaseCloak = 12;
inline constexpr uint8_t MissileFabricator = 13;
inline constexpr uint8_t QuantumStabilizer = 14;
inline constexpr uint8_t SalvageConverter = 15;
inline constexpr uint8_t CadencePulseCannon = 16;
inline constexpr uint8_t ViperMissileRack = 17;
inline constexpr uint8_t SystemsUpgradeModule = 26;
inline constexpr uint8_t EmergencyOverdrive = 28;
inline constexpr uint8_t MiningLasers = 29;
inline constexpr uint8_t BallisticArmor = 30;
inline constexpr uint8_t EmpIII = 31;
inline constexpr uint8_t PropulsionSystem = 32;
inline constexpr uint8_t HullPlating = 33;
inline constexpr uint8_t Reactor = 34;
inline constexpr uint8_t Capacitor = 35;
inline constexpr uint8_t ShieldGenerator = 36;
inline constexpr uint8_t SensorArray = 37;
inline constexpr uint8_t RetiredReinforcement = 38;
inline constexpr uint8_t NaniteRepair = 39;
inline constexpr uint8_t KestrelRailgun = 40;
inline constexpr uint8_t RailgunSlugs = 41;
inline constexpr uint8_t EmpI = 46;
inline constexpr uint8_t BasicMissiles = 47;
inline constexpr uint8_t SlugReplicator = 48;
inline constexpr uint8_t TargetingJammer = 49;
inline constexpr uint8_t EmpII = 50;
inline constexpr uint8_t DeadbandAccelerator = 51;
inline constexpr uint8_t ShipBlueprint = 52;
inline constexpr uint8_t FrequencyTuning = 53;
inline constexpr uint8_t FirstSlotLabel = 54;
inline constexpr uint8_t FirstResourceName = 76;
// Lies past the catalogue, so it has no name; an absent record must carry it to pass
// ItemRecord::isValid.
inline constexpr uint8_t Empty = 255;
}  // namespace kind

inline constexpr int kItemKindCount = 54;  // codes that may stand in a record
inline constexpr int kItemKindCatalogueSize = 80;

// The position of a name is its code, so a name put in or taken out shifts the names of all later
// codes. A name missing at the end would still compile, since the array size is fixed.
inline constexpr std::array<std::string_view, kItemKindCatalogueSize> kItemKindCatalogue = {
    "WARP DRIVE",
    "STASIS GENERATOR",
    "SHIELD SHUNT",
    "BLINK THRUSTERS",
    "POINT DEFENSE",
    "GRAVITON ANCHOR",
    "OVERCHARGE REACTOR",
    "REPAIR DRONE BAY",
    "TARGETING ORACLE",
    "MINING RESONATOR",
    "REACTIVE ARMOR",
    "CAPACITOR LEECH",
    "PHASE CLOAK",
    "MISSILE FABRICATOR",
    "QUANTUM STABILIZER",
    "SALVAGE CONVERTER",
    "CADENCE PULSE CANNON",
    "VIPER MISSILE RACK",
    "FLICKER PULSE CANNON",
    "SURGE PULSE CANNON",
    "FARCAST PULSE LANCE",
    "TEMPEST PULSE REPEATER",
    "SWARM MISSILE HIVE",
    "ATLAS TORPEDO LAUNCHER",
    "PURSUIT MISSILE ARRAY",
    "CATACLYSM SIEGE POD",
    "SYSTEMS UPGRADE MODULE",
    "MAGNETIC FIELD MINE DEPLOYMENT UNIT",
    "EMERGENCY OVERDRIVE",
    "MINING LASERS",
    "BALLISTIC ARMOR",
    "EMP III",
    "PROPULSION SYSTEM",
    "HULL PLATING",
    "REACTOR",
    "CAPACITOR",
    "SHIELD GENERATOR",
    "SENSOR ARRAY",
    "RETIRED REINFORCEMENT",
    "NANITE REPAIR",
    "KESTREL RAILGUN",
    "BASIC RAILGUN SLUGS",
    "NEEDLE RAILGUN",
    "SIEGEBREAKER RAILGUN",
    "LONGSHOT RAIL LANCE",
    "ARCSTORM RAIL REPEATER",
    "EMP I",
    "BASIC MISSILES",
    "SLUG REPLICATOR",
    "TARGETING JAMMER",
    "EMP II",
    "DEADBAND MISSILE ACCELERATOR",
    "SHIP BLUEPRINT",
    "FREQUENCY TUNING",
    "UNIVERSAL 1",
    "UNIVERSAL 2",
    "UNIVERSAL 3",
    "UNIVERSAL 4",
    "UNIVERSAL 5",
    "UNIVERSAL 6",
    "UNIVERSAL 7",
    "UNIVERSAL 8",
    "UNIVERSAL 9",
    "UNIVERSAL 10",
    "UNIVERSAL 11",
    "UNIVERSAL 12",
    "UNIVERSAL 13",
    "UNIVERSAL 14",
    "UNIVERSAL 15",
    "UNIVERSAL 16",
    "UNIVERSAL 17",
    "UNIVERSAL 18",
    "UNIVERSAL 19",
    "UNIVERSAL 20",
    "UNIVERSAL 21",
    "UNIVERSAL 22",
    "ALLOY",
    "IRIDIUM",
    "PLUTONIUM",
    "DEPLETED URANIUM",
};

// Catalogue name of a code; empty for a code past the catalogue (255 included).
inline std::string_view itemKindName(int code) {
    // Negative codes are stopped before the cast, which would turn them into huge indexes.
    if (code < 0 || code >= kItemKindCatalogueSize) return {};
    return kItemKindCatalogue[static_cast<size_t>(code)];
}

// Eight entries match the eight values, 0 to 7, that ItemRecord::tier can return.
inline constexpr std::array<float, 8> kTierFactors = {0.5f, 1.0f, 1.5f,  2.5f,
                                                      4.0f, 8.0f, 12.0f, 16.0f};

// Ship-system kinds 32-37 and their variants.
inline constexpr bool isShipSystemKind(int k) {
    return k >= 32 && k <= 37;
}
// Indexed by kind minus 32: PROPULSION SYSTEM has 5 variants and HULL PLATING 2. A variant at or
// past its count fails ItemRecord::isConsistentSystem.
inline constexpr std::array<uint8_t, 6> kSystemVariantCounts = {5, 2, 3, 3, 3, 3};
inline constexpr int systemVariantCount(int k) {
    return isShipSystemKind(k) ? kSystemVariantCounts[static_cast<size_t>(k - 32)] : 0;
}

inline constexpr std::array<std::array<std::string_view, 5>, 6> kShipSystemVariantNames = {{
    {"Vector Drive", "Slipstream Drive", "Impulse Drive", "Pivot Drive", "Compact Drive"},
    {"Lattice Hull Plating", "Bulwark Hull Plating", "", "", ""},
    {"Dynamo Reactor", "Helix Reactor", "Kestrel Reactor", "", ""},
    {"Reservoir Capacitor", "Pulse Capacitor", "Trinity Capacitor", "", ""},
    {"Aegis Shield Generator", "Cascade Shield Generator", "Halo Shield Generator", "", ""},
    {"Horizon Sensors", "Surveyor Sensors", "Multiplex Sensors", "", ""},
}};

inline std::string_view shipSystemVariantName(int k, int variant) {
    // Bounded by the row width, not by the kind's variant count, so a variant let through stays
    // inside the array.
    if (!isShipSystemKind(k) || variant < 0 || variant >= 5) return {};
    return kShipSystemVariantNames[static_cast<size_t>(k - 32)][static_cast<size_t>(variant)];
}

// Code 17 sits amid the pulse codes but is a missile rack, hence the split test.
inline constexpr bool isPulseWeaponKind(int k) {
    return k == 16 || (k >= 18 && k <= 21);
}
// Code 41 is skipped because it is the slugs, which isAmmoKind claims.
inline constexpr bool isRailgunKind(int k) {
    return k == 40 || (k >= 42 && k <= 45);
}
inline constexpr bool isMissileWeaponKind(int k) {
    return k == 17 || (k >= 22 && k <= 25);
}
inline constexpr bool isGunWeaponKind(int k) {
    return isPulseWeaponKind(k) || isRailgunKind(k);
}
inline constexpr bool isWeaponKind(int k) {
    return isGunWeaponKind(k) || isMissileWeaponKind(k);
}
// The kinds whose first two parameter bytes hold a round count instead of rolls.
inline constexpr bool isAmmoKind(int k) {
    return k == 41 || k == 47;
}
inline constexpr bool isEmpKind(int k) {
    return k == 31 || k == 46 || k == 50;
}
inline constexpr bool isAmmoFabricatorKind(int k) {
    return k == 13 || k == 48;
}
inline constexpr bool isKnowledgeKind(int k) {
    return k == 52 || k == 53;
}
// A weapon or the MINING LASERS: what takes a hardpoint.
inline constexpr bool takesHardpoint(int k) {
    // These are also the module kinds that validModule allows to carry flag bit 0.
    return isWeaponKind(k) || k == kind::MiningLasers;
}

// Modules the pilot activates; every other kind is passive.
inline constexpr bool isAbilityModuleKind(int k) {
    // An explicit list, because the codes form no single range: all three EMP kinds and both ammo
    // fabricators are in it, while POINT DEFENSE (4) is passive.
    switch (k) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 6:
        case 7:
        case 12:
        case 13:
        case 27:
        case 28:
        case 31:
        case 46:
        case 48:
        case 49:
        case 50:
            return true;
        default:
            return false;
    }
}

// Zero for a kind that is not ammunition. ItemRecord::isValid accepts a count equal to the
// capacity, so 200 missiles pass and 201 fail.
inline constexpr int ammoStackCapacity(int k) {
    return k == kind::BasicMissiles ? 200 : k == kind::RailgunSlugs ? 1000 : 0;
}

// Whether parameter i of a system kind and variant carries a rolled value.
constexpr bool isSystemParamActive(int k, int variant, int i) {
    // Parameter 7 is never active, and the early tests settle 4 to 6, so the switch sees only 0 to
    // 3. HULL PLATING of variant 0 ends with 0, 1, 2, 5 and 6 active; variant 1 keeps 0, 5 and 6.
    if (!isShipSystemKind(k) || i < 0 || i >= 7) return false;
    if (i == 5 || i == 6) return true;
    if (i == 4) return k != kind::HullPlating && k != kind::Reactor;
    switch (k) {
        case kind::PropulsionSystem:
            // Parameter 2 is left out here; ItemRecord::isParamActive adds it for drives without
            // the extended bit.
            return i == 0 || i == 1 || i == 3;
        case kind::HullPlating:
            return i == 0 || ((i == 1 || i == 2) && variant == 0);
        case kind::Reactor:
        case kind::Capacitor:
            return i == 0 || i == 1;
        default:  // SHIELD GENERATOR, SENSOR ARRAY
            // Parameter 3 stays inactive for both kinds, so together with 4 to 6 they have six
            // active parameters.
            return i <= 2;
    }
}

}  // namespace halcyra
