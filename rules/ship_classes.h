/*
 * Holds the hull data as parallel arrays that share one index, the class number, with an unused
 * row at 0 so that no lookup has to subtract one. Callers go through the small accessors, which
 * clamp the class before indexing and so cannot leave the tables. A new class needs a row in each
 * array, a higher class count and a look at the range tests for mining hulls and gunships.
 */
#pragma once
// The 21 hull classes: the class catalogue and the per-class physical tables. Every lookup
// treats a class outside 1-21 (0 included) as class 1, VIPER.

#include <array>
#include <cstdint>
#include <string_view>

namespace halcyra {

// This is the highest class number, not the size of the tables, which have one row more because of
// row 0.
inline constexpr int kHullClassCount = 21;

// The rows below fill this struct by position, so moving or inserting a field shifts the values of
// every row.
struct ShipClass {
    std::string_view name;
    std::string_view role;
    // Counts all ordinary slots, hardpoints included. The stat sheet takes the lowest slots as
    // hardpoints: VIPER has 8 slots, with 0-2 as hardpoints and 3-7 as the rest.
    uint8_t slotCount;
    uint8_t hardpointCount;
    uint16_t reactorBase;
    // For mining hulls resourceHoldLimit reads this in thousands, so GRIT's 100 allows 100000;
    // other classes get a fixed limit there.
    uint16_t holdValue;
    // Used for top speed only when the ship has no positive cruise speed from its propulsion.
    float topSpeedBase;
    // Enters the turn rate only when none could be derived from torque and inertia.
    float agility;
    float shieldBase;
    float capacitorBase;
    float platingBase;
    float drawSize;
    uint8_t tier;
    float constant;
};

// Row 0 is never selected: class 0 reads row 1.
inline constexpr std::array<ShipClass, 22> shipClassTable = {{
    {"RETIRED HULL", "UNAVAILABLE", 10, 4, 1320, 50, 285, 1, 100, 125, 100, 56, 0, 12000},
    {"VIPER", "STRIKER", 8, 3, 660, 35, 330, 1.16f, 72, 110, 78, 49, 1, 12000},
    {"BASTION", "BULWARK", 10, 3, 980, 48, 242, 0.82f, 165, 145, 185, 64, 1, 12000},
    {"ROOK", "VANGUARD", 9, 4, 840, 45, 288, 1.02f, 112, 135, 118, 56, 1, 12000},
    {"SHADE", "SPECTER", 8, 3, 760, 55, 345, 1.22f, 78, 158, 82, 48, 2, 12000},
    {"JAVELIN", "LANCER", 9, 4, 920, 42, 274, 0.96f, 98, 142, 106, 55, 2, 12000},
    {"AEGIS", "WARDEN", 11, 3, 1140, 58, 252, 0.88f, 178, 176, 162, 63, 2, 12000},
    {"MORDANT", "PROSPECTOR", 12, 3, 1060, 70, 236, 0.8f, 126, 165, 152, 62, 3, 12000},
    {"ARBITER", "COMMAND FRIGATE", 13, 4, 1320, 62, 265, 0.94f, 152, 205, 168, 62, 3, 12000},
    {"KESTREL", "STRIKE GUNSHIP", 9, 4, 1100, 45, 660, 1.16f, 72, 110, 78, 85, 2, 12000},
    {"HARROW", "ASSAULT GUNSHIP", 9, 4, 1250, 50, 576, 1.02f, 112, 135, 118, 90, 2, 12000},
    {"LONGBOW", "LANCE GUNSHIP", 10, 4, 1400, 55, 548, 0.96f, 98, 142, 106, 95, 2, 12000},
    {"FALCHION", "COMMAND GUNSHIP", 11, 5, 1550, 60, 530, 0.94f, 152, 205, 168, 100, 2, 12000},
    {"DREADLANCE", "SIEGE GUNSHIP", 12, 5, 1750, 65, 484, 0.82f, 165, 145, 185, 105, 2, 12000},
    {"GRIT", "MINING TUG", 11, 3, 1000, 100, 190, 0.72f, 35, 180, 260, 70, 2, 12000},
    {"HOPPER", "ORE CARRIER", 11, 3, 1150, 135, 175, 0.67f, 40, 210, 340, 80, 2, 12000},
    {"DERRICK", "EXTRACTION RIG", 11, 4, 1300, 170, 160, 0.62f, 45, 240, 430, 90, 2, 12000},
    {"CRUCIBLE", "MOBILE REFINERY", 11, 4, 1450, 210, 145, 0.57f, 50, 270, 540, 100, 2, 12000},
    {"MOTHERLODE", "MINING FACTORY", 12, 5, 1600, 250, 130, 0.52f, 55, 300, 680, 110, 2, 12000},
    {"DEADBAND SALVO", "MISSILE BATTLESHIP", 17, 5, 2400, 90, 420, 0.9f, 650, 420, 480, 125, 4,
     12000},
    {"WAYFARER", "WORN CIVILIAN SHUTTLE", 5, 2, 330, 25, 220, 1, 36, 55, 39, 49, 0, 12000},
    {"SCRAP RAIDER", "PIRATE RUNABOUT", 5, 2, 330, 25, 220, 1, 36, 55, 39, 49, 0, 12000},
}};

// The outline box of a hull and how much of it is solid. Length times width times fill is the
// area, so VIPER covers 100 * 100 * 0.4587, about 4587; depth turns that into the volume behind
// hullCapacity.
struct HullDimensions {
    float length;  // along the nose axis, Rz
    float width;   // across it, Rz
    float depth;
    float fill;
};

// Physical tables by class; row 0 repeats class 1 and is never read.
inline constexpr std::array<HullDimensions, 22> kHullDimensions = {{
    {100, 100, 20, 0.45870045f},
    {100, 100, 20, 0.45870045f},
    {110.9476f, 108.2619f, 22, 0.6184081f},
    {110.0437f, 109.5673f, 20, 0.49565744f},
    {109.1544f, 105.3159f, 18, 0.46110162f},
    {120.1091f, 108.019f, 20, 0.45916373f},
    {118.88691f, 110, 22, 0.52524424f},
    {112.818214f, 110, 22, 0.5101338f},
    {148.3257f, 101.4669f, 20, 0.5285023f},
    {150, 73.48482f, 20, 0.48784956f},
    {150, 56.649586f, 20, 0.5969144f},
    {180, 55.39618f, 20, 0.521175f},
    {180, 57.713417f, 20, 0.661488f},
    {180, 56.30609f, 20, 0.7291792f},
    {150, 82.62923f, 28, 0.7049957f},
    {157.8003f, 119.5696f, 30, 0.72421956f},
    {173.25096f, 125, 32, 0.71352965f},
    {148.48486f, 125, 36, 0.67355615f},
    {180, 119.79679f, 40, 0.73716587f},
    {175, 101.43033f, 20, 0.5895269f},
    {80, 80, 24, 0.556673f},
    {80, 80, 32, 0.5562095f},
}};

inline constexpr std::array<float, 22> kFrameMass = {
    200,        200,        240.2278f,  241.14377f, 229.91385f, 259.48132f, 265.05298f, 273.8031f,
    301.00275f, 302.22223f, 335.22458f, 368.7608f,  410.363f,   441.6352f,  310.3175f,  377.36252f,
    438.9899f,  511.7284f,  584.4669f,  589.8638f,  140,        140};

inline constexpr std::array<float, 22> kDriveBase = {
    537,       537,        642.7466f,  628.504f,  592.8731f,  668.9808f, 703.1068f, 685.6385f,
    783.637f,  793.7222f,  868.35754f, 934.5784f, 1046.8383f, 1103.154f, 692.6391f, 803.711f,
    901.8308f, 1019.0617f, 1136.2926f, 1604.154f, 270,        270};

// Hit points of the bare frame, which advancePowerPriority adds to those of the plating: a VIPER
// has 864 on top of whatever its plating gives.
inline constexpr std::array<float, 22> kIntrinsicFrameHp = {
    864,        864,        2049.2307f, 1307.0769f, 908.3077f,  1174.1538f, 1794.4615f, 1683.6923f,
    1860.9231f, 864,        1307.0769f, 1174.1538f, 1860.9231f, 2049.2307f, 2880,       3766.1538f,
    4763.077f,  5981.5386f, 7532.3076f, 5316.923f,  180,        180};

// A class byte mapped into 1-21: anything else reads class 1.
constexpr int clampHullClass(int c) {
    // Both 0 and 22 come out as 1, so the result can index any of the tables above.
    return c >= 1 && c <= kHullClassCount ? c : 1;
}
// For callers that must tell a real class from the class 1 fallback, such as the inertia and
// outline code, which skips the shape for an unknown class.
constexpr bool isRealHullClass(int c) {
    return c >= 1 && c <= kHullClassCount;
}
// GRIT to MOTHERLODE. resourceHoldLimit indexes the table without clamping once this holds, so the
// range must stay inside the table.
inline bool isMiningHullClass(int c) {
    return c >= 14 && c <= 18;
}
// KESTREL to DREADLANCE. Like the mining test, this relies on the group's classes having
// consecutive numbers.
inline bool isGunshipHullClass(int c) {
    return c >= 9 && c <= 13;
}

// The reference points into a constant table and stays valid for the whole run.
inline const ShipClass& shipClass(int c) {
    return shipClassTable[clampHullClass(c)];
}
inline const HullDimensions& hullDimensions(int c) {
    return kHullDimensions[clampHullClass(c)];
}
inline float shipClassFrameMass(int c) {
    return kFrameMass[clampHullClass(c)];
}
inline float intrinsicFrameHp(int c) {
    return kIntrinsicFrameHp[clampHullClass(c)];
}
inline float shipClassDriveBase(int c) {
    return kDriveBase[clampHullClass(c)];
}

double hullAreaFactor(int c);
int32_t hullCapacity(int c);
uint32_t resourceHoldLimit(int c);
int nearestScaleStep(float x);

}  // namespace halcyra
