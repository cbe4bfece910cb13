#pragma once
// Every picture the client shows: loaded once at start-up into fixed slots, read by role or index.
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "rules/ship_classes.h"

namespace halcyra::platform {
struct GpuTexture;
}

namespace halcyra {

struct GameClient;

// Single pictures, one slot each, in their relative load order.
enum SinglePicture : int {
    PicPlayerShip,
    PicEnemyShip,
    PicEnemyGeneral,
    PicDeepSpaceBackground,
    PicTitleScreenAction,
    PicScaffoldModulesOpen,
    PicScaffoldEquipmentOpen,
    PicStationDebris,
    PicAlienWreckage,
    PicShieldUpgrade,
    PicWeaponUpgrade,
    PicSeekerMissile,
    PicMagneticMineGreen,
    PicMagneticMineRed,
    PicUpgradeDock,
    PicStarbase,
    PicNexus,
    PicFrigateBlueprint,
    PicLootContainer,
    PicNavConsole,
    PicNavSlider,
    PicJettisonContainer,
    PicCasinoOrbital,
    PicZoneChartScroll,
    PicInkScrollButton,
    PicAnchorSeal,
    PicTradingOutpost,
    PicMiningDepot,
    PicTrainingStation,
    PicTurretBase,
    PicTurretArm,
    PicBurstWallet,
    PicDeadbandSalvo,
    PicWayfarer,
    PicScrapRaider,
    PicBreakersYard,
    PicDeadRelay,
    PicInventoryCargoBackdrop,
    PicForgeConsole,
    PicEscortFreighterSheet,
    PicEscortStartPlanet,
    PicEscortDestinationPlanet,
    PicCasinoDealers,
    kSinglePictureCount
};
static_assert(kSinglePictureCount == 43);

// Pictures of each faction, in slot order.
enum FactionPicture : int {
    FactionCapitalForge,
    FactionSystemBackground,
    FactionBase,
    FactionShipFirst,  // 7 ship pictures: interceptor, gunship, cruiser, miner, drone, boss, turret
    FactionPopulationFirst = FactionShipFirst + 7,  // 12 population pictures
    kFactionPictureCount = FactionPopulationFirst + 12
};
static_assert(kFactionPictureCount == 22);

inline constexpr int kFactionCount = 6;
inline constexpr int kSpecialistIconCount = 8;
inline constexpr int kItemIconCount = 54;
inline constexpr int kCoreKindFirst = 32;
inline constexpr int kCoreKindCount = 6;
inline constexpr int kCoreVariantSlots = 5;
inline constexpr int kShipSystemIconCount = 8;
inline constexpr int kResourceIconCount = 4;
inline constexpr int kAsteroidSheetCount = 5;
inline constexpr int kUpgradeIconCount = 10;
inline constexpr int kModularShipCount = 81;
inline constexpr int kTextureAssetCount = 371;

inline constexpr const char* kFactionFolders[kFactionCount] = {"anchor", "vigil",  "ember",
                                                               "drift",  "chorus", "null_reach"};

// Flat slot numbering of the catalogue's groups.
inline constexpr int kSlotSingles = 0;
inline constexpr int kSlotSpecialists = kSlotSingles + kSinglePictureCount;
inline constexpr int kSlotItemIcons = kSlotSpecialists + kSpecialistIconCount;
inline constexpr int kSlotCoreVariants = kSlotItemIcons + kItemIconCount;
inline constexpr int kSlotShipSystems = kSlotCoreVariants + kCoreKindCount * kCoreVariantSlots;
inline constexpr int kSlotShipClasses = kSlotShipSystems + kShipSystemIconCount;
inline constexpr int kSlotResources = kSlotShipClasses + kHullClassCount;
inline constexpr int kSlotFactions = kSlotResources + kResourceIconCount;
inline constexpr int kSlotAsteroids = kSlotFactions + kFactionCount * kFactionPictureCount;
inline constexpr int kSlotUpgrades = kSlotAsteroids + kAsteroidSheetCount;
inline constexpr int kSlotModularShips = kSlotUpgrades + kUpgradeIconCount;
inline constexpr int kTextureSlotCount = kSlotModularShips + kModularShipCount;

constexpr int singleSlot(SinglePicture picture) {
    return kSlotSingles + picture;
}
constexpr int specialistSlot(int i) {
    return kSlotSpecialists + i;
}
constexpr int itemIconSlot(int kind) {
    return kSlotItemIcons + kind;
}
constexpr int coreVariantSlot(int kind, int variant) {
    return kSlotCoreVariants + (kind - kCoreKindFirst) * kCoreVariantSlots + variant;
}
constexpr int shipSystemSlot(int i) {
    return kSlotShipSystems + i;
}
constexpr int shipClassSlot(int hullClass) {
    return kSlotShipClasses + hullClass - 1;
}
constexpr int resourceSlot(int i) {
    return kSlotResources + i;
}
constexpr int factionSlot(int faction, int picture) {
    return kSlotFactions + faction * kFactionPictureCount + picture;
}
constexpr int asteroidSlot(int sheet) {
    return kSlotAsteroids + sheet;
}
constexpr int upgradeSlot(int i) {
    return kSlotUpgrades + i;
}
constexpr int modularShipSlot(int b, int w, int n, int t) {
    return kSlotModularShips + 27 * (b - 1) + 9 * (w - 1) + 3 * (n - 1) + (t - 1);
}
// The escort route's pictures, in the faction style of the zone's background index (an index
// above the last faction's reads as the last): the freighter is the faction's heavy cargo hull,
// the depot's structures its mining refinery.
constexpr int escortFactionStyle(int background) {
    return background < 0 ? 0 : background < kFactionCount ? background : kFactionCount - 1;
}
constexpr int escortFreighterSlot(int background) {
    return factionSlot(escortFactionStyle(background), FactionPopulationFirst + 2);
}
constexpr int escortDepotStructureSlot(int background) {
    return factionSlot(escortFactionStyle(background), FactionPopulationFirst + 8);
}
// A hull's picture: its class picture, or for a class outside 1-21 the modular hull of its four
// design digits, each read as at most 2.
constexpr int hullPictureSlot(int hullClass, std::span<const uint8_t, 4> design) {
    if (isRealHullClass(hullClass)) return shipClassSlot(hullClass);
    const auto digit = [design](size_t i) { return (design[i] < 2 ? design[i] : 2) + 1; };
    return modularShipSlot(digit(0), digit(1), digit(2), digit(3));
}

// One step of the start-up load: a file into a slot (with its mip limit, 0 = the full chain), or a
// second reference to an earlier slot.
struct TextureLoadStep {
    std::string path;  // relative to the assets folder; empty for a shared slot
    int slot = 0;
    int mipLimit = 0;
    int sharedFrom = -1;
};

// The whole load plan, in order.
const std::vector<TextureLoadStep>& textureLoadPlan();

// The picture files, in load order (each once).
std::vector<std::string> textureAssetPaths();

struct TextureCatalog {
    TextureCatalog() = default;
    TextureCatalog(const TextureCatalog&) = delete;
    TextureCatalog& operator=(const TextureCatalog&) = delete;
    ~TextureCatalog();
    void releaseAll();

    std::array<platform::GpuTexture*, kTextureSlotCount> slots{};
};

// The core kind variants in use: kind 32 five, 33 two, 34-37 three.
int coreVariantCount(int kind);

// The item icon of a kind; null above 53.
platform::GpuTexture* itemIconTexture(const GameClient* client, int kind);

// Which of the four resource sprites a zone object of `objectKind` is drawn with (0 alloy, 1
// iridium, 2 plutonium, 3 depleted uranium); -1 for a kind drawn without a sprite.
int zoneObjectSpriteIndex(const GameClient* client, int objectKind);

// Loads every picture of the plan, then starts the audio engine; false at the first picture that
// fails, with the start-up error text set.
bool loadTextureCatalog(GameClient* client);
bool loadTextureCatalog(GameClient* client, const std::filesystem::path& assetsFolder);

}  // namespace halcyra
