/*
 * Compile-time tables that tie each picture file to its size in texels, its painter and two small
 * arguments for that painter. Sizes flow one way: a drawn length passes through worldSpriteTexels
 * or worldExtentTexels into texelsFor, or goes there directly, and the rounded result lands in a
 * row of kPictures; sizes not derived from a drawn length are plain numbers. Single, Motif and
 * Accent values enter the rows through u8, while the other painters take bare numbers whose
 * meaning depends on Art. The order of the picture rows, the faction folders and the sound files
 * carries meaning, so a new entry has to go in the right place.
 */
#pragma once
// Every picture and sound the client loads at start-up, with the pixel size it is drawn at
// and the painter that draws it. The client refuses to start when any one is missing, so the
// list is complete: 371 pictures and six sounds.

#include <array>
#include <cstdint>
#include <string_view>

namespace halcyra::assetgen {

// Which painter draws a picture; `a` and `b` of the entry are its arguments.
enum class Art : uint8_t {
    // Rows of this kind pass the Single value through u8 as `a` and leave `b` at 0.
    Single,         // a = Single
    // The only painter whose two arguments are both enum values. Its rows are all 256 x 256, and
    // there is exactly one for each Motif.
    Icon,           // a = Motif, b = Accent
    // The table holds rows 2 to 9 only, the eight specialists. The plain and the elite raider come
    // in as Single::EnemyShip and Single::EnemyGeneral. The specialists take the elite size, 152 x
    // 120, because one of them can be the elite.
    Generic,        // a = generic raider row: 0 plain, 1 elite, 2 + specialist
    // By the file names the order is hull, energy, propulsion, modules, sensors, weapons, shields,
    // cargo. It is not the order of Accent: sensors are 4 here but 3 there, so the two numberings
    // must not be exchanged.
    SystemIcon,     // a = ship system 0-7
    // Variants restart at 0 for each kind: kind 32 has five, kind 33 has two and kinds 34 to 37
    // have three each, 19 rows in all.
    CoreVariant,    // a = core kind 32-37, b = variant
    // Counted from 1, unlike the other numbered arguments that start at 0. Classes 1-8 lie in
    // frigates, 9-13 in gunships, 14-18 in mining-ships, 19 in special-ships, and 20 and 21 in
    // scrap-ships.
    ClassShip,      // a = hull class 1-21
    // The order is alloy, iridium, plutonium, depleted uranium, as the file names show.
    Resource,       // a = resource 0-3
    // The entity type also decides the size: 0-6 take kFactionShipTexels, 7-19 go through
    // structureTexels, and 20 is a fixed 2048. Each faction has 21 such pictures, 126 in all. The
    // six forges open the table, apart from the other twenty of their faction.
    Faction,        // a = faction 0-5, b = entity type 0-20 (20 = capital forge)
    // One per faction, in the folder systems and not in factions, and always 2048 x 1152. Each one
    // stands directly before the base picture of its faction in the load order.
    Background,     // a = faction 0-5
    // `a` is the number at the end of the file name. The sheets are 2048 square whatever the rocks
    // measure on screen, since their drawn size comes from the server.
    AsteroidSheet,  // a = sheet 0-4
    // Upgrades 0-8 are kept at kUndrawnTexels. Only number 9, the nanite repair icon, has the full
    // 256 x 256.
    UpgradeIcon,    // a = upgrade 0-9
    // The file name's four digits, each 1 to 3, read as a number in base 3, with t changing
    // fastest. ship_b2_w3_n1_t2 gives 27 + 18 + 0 + 1 = 46. The 81 rows run from 0 to 80, which
    // fits the 8-bit argument. To go back, t - 1 is the remainder of a / 3.
    ModularShip,    // a = 27(b-1) + 9(w-1) + 3(n-1) + (t-1)
};

// Pictures that are one of a kind, each used by exactly one row of kPictures. Rows name the value
// instead of its number, so the order here need not follow the load order. A new value needs a row
// of its own and a higher kPictureCount.
enum class Single : uint8_t {
    // Only loaded, so it gets kUndrawnTexels; the large hull pictures are the ClassShip and
    // ModularShip rows.
    PlayerShip,
    // 112 x 84 texels, from the plain raider size of 45.6 x 33.6.
    EnemyShip,
    // 152 x 120 texels, the same constants that size the eight specialists.
    EnemyGeneral,
    // Has the 2048 x 1152 of the faction backgrounds but a painter value of its own, as it belongs
    // to no faction.
    DeepSpace,
    // Sized exactly like the 1920 x 1080 window that the drawn sizes are based on.
    TitleScreen,
    // The size, 1536 x 1024, is part of the atlas layout: its tile rectangles are counted in
    // texels, so another size would move every tile.
    ScaffoldModules,
    // 1254 is not a multiple of 4 because it is an authored size that does not pass through
    // texelsFor. Rounding it would shift the tile rectangles, which are counted in texels.
    ScaffoldEquipment,
    // A fixed 512, since the drawn size arrives from the server and there is no constant to derive
    // it from.
    StationDebris,
    // Fixed at 512 for the same reason as the debris.
    AlienWreckage,
    // Sized for the peak of the pulse, 25 + 2 = 27: 2 * 27 / 0.86 * 1.05 is about 65.9, which
    // becomes 66 and then 68 texels. Sizing it for 25 would leave it short of texels at each peak.
    ShieldOrb,
    // Uses the same size 27 as the shield orb, so both come to 68 x 68.
    WeaponOrb,
    // The two sides are rounded up separately: 34.2 becomes 36 and 17.1 becomes 20. The texels are
    // therefore not exactly two to one although the drawn shape is; the drawn size sets the
    // proportions on screen.
    SeekerMissile,
    // Size 22 gives about 53.7 pixels, rounded up to 56 texels.
    MineGreen,
    // Kept at the size of the green mine, 56 x 56; a change to one mine's size belongs in both
    // rows.
    MineRed,
    UpgradeDock,
    // Keeps its authored 1024 x 1024, as one of the large stations.
    Starbase,
    // Sized by its half-width in world units and not by a sprite size: 2 * 600 * 1.05 = 1260,
    // already a multiple of 4, so nothing is added.
    Nexus,
    FrigateBlueprint,
    // Size 56 gives about 136.7 pixels, hence 140 x 140 texels.
    LootContainer,
    // 424 x 532 texels, the shape of the companion's panel. The reasons are given at
    // kNavConsoleWidth and kNavConsoleHeight.
    NavConsole,
    // Its size is a share of the panel's width, so it follows when the panel's 0.39 changes, but
    // only if that factor is changed in its own constants too.
    NavSlider,
    // Same size as the loot container, 140 x 140, with a picture of its own.
    JettisonContainer,
    QirksOrbital,
    // Authored at 1600 x 900, the proportions of a 1920 x 1080 window.
    ZoneChartScroll,
    // Never drawn, so 128 x 128 is enough; it still has to be in the list, because a missing file
    // stops the client.
    InkScrollButton,
    AnchorSeal,
    Outpost,
    // The half-width of 450 gives 945 pixels, rounded up to 948 texels. The largest place it is
    // drawn at decides the size, not the usual one.
    MiningDepot,
    // 2 * 440 * 1.05 = 924, which is a multiple of 4 and stays as it is.
    TrainingStation,
    // 2 * 115 * 1.05 = 241.5, which goes to 242 and then to 244 texels.
    TurretBase,
    // A picture apart from the base and larger than it: its half-width is 210 world units against
    // 115, so 441 pixels become 444 texels.
    TurretArm,
    // Stands among the item icons in the load order and shares their 256 x 256, but has a painter
    // value here because it is no Motif.
    BurstWallet,
    BreakersYard,
    // The only one of the two qirk-sites pictures with a derived size: 2 * 400 * 1.05 = 840
    // texels. The breakers' yard has a fixed 1024.
    DeadRelay,
    InventoryBackdrop,
    ForgeConsole,
    // Of the pictures named escort in the table this one has the full 512 x 512; the two planets
    // are never drawn and have 128.
    FreighterSheet,
    StartPlanet,
    DestinationPlanet,
    // The last value, 39, so there are forty one-of-a-kind pictures.
    DealerSheet,
};

// Item icon motifs: one per icon file, grouped by family so related items share a look.
enum class Motif : uint8_t {
    // The motif alone does not fix the colour: each row also names an Accent. Warp drive, blink
    // thrusters and boost thruster are the three rows that use Propulsion.
    WarpDrive,
    StasisGenerator,
    ShieldShunt,
    BlinkThrusters,
    PointDefense,
    GravitonAnchor,
    OverchargeReactor,
    RepairDrone,
    TargetingOracle,
    MiningResonator,
    // Its file name ends in _v2, so a path cannot be built from the motif's name; the table spells
    // out every path for that reason.
    ReactiveArmor,
    // Not the raider of the same name: this is component_capacitor_leech.png, while
    // specialist_capacitor_leech.png is a Generic row with `a` = 6.
    CapacitorLeech,
    PhaseCloak,
    MissileFabricator,
    QuantumStabilizer,
    SalvageConverter,
    // First of five pulse motifs. All of them, like the missile and rail motifs below, take the
    // Weapons accent.
    PulseCadence,
    PulseFlicker,
    PulseSurge,
    PulseFarcast,
    PulseTempest,
    // Shares its name with the first frigate; the folders, components and frigates, keep the two
    // files apart.
    MissileViper,
    MissileSwarm,
    MissileAtlasTorpedo,
    MissilePursuit,
    MissileCataclysm,
    // The name kestrel occurs three times in the table: this railgun, a core of kind 34 and
    // gunship class 9. Only folder and prefix tell the files apart.
    RailKestrel,
    RailNeedle,
    RailSiegebreaker,
    RailLongshot,
    RailArcstorm,
    // The two ammunition icons lie in the folder ammunition, not in components, but are drawn by
    // the same Icon painter.
    BasicSlugs,
    BasicMissiles,
    // Stands for component_magnetic_mine_deployer.png; the mines it belongs with are the Single
    // values MineGreen and MineRed, which are world pictures and not icons.
    MineDeployer,
    BoostThruster,
    MiningLaser,
    BallisticArmor,
    // The rows list the three in the opposite order, III, II, I. That is harmless because rows
    // refer to motifs by name, but their order in the table is the load order and must stay.
    EmpI,
    EmpII,
    EmpIII,
    // Late in this enum but early in the table, where it and the targeting jammer come before the
    // specialists. The enum is grouped for the painter and the table for loading.
    SlugReplicator,
    TargetingJammer,
    // Its file lies directly in the assets folder, without a components prefix. With the value 42
    // it closes the list of 43 motifs.
    FrequencyTuning,
};

// Accent colour families of icons.
enum class Accent : uint8_t { Hull, Energy, Propulsion, Sensors, Shields, Weapons, Other };

// One row of kPictures. The rows are written as braced lists, which reject narrowing: an argument
// above 255 or a size above 65535 stops the build instead of wrapping. Nothing links the path to
// the arguments, so a row copied for a new picture needs both changed by hand.
struct AssetSpec {
    // A view of a string literal, which lives as long as the program, so a row owns no memory and
    // can be a compile-time constant.
    std::string_view path;  // relative to the assets folder
    // Width and height of the file in texels, not the size on screen. The two may differ, as for
    // the raiders or the battleship; the largest value in the table is 2048.
    uint16_t width;
    uint16_t height;
    // Decides how the next two members are read: the same 2 is a different thing for a Resource, a
    // Faction or an UpgradeIcon row.
    Art art;
    // The main argument, in the range that Art lists for the painter.
    uint8_t a;
    // Has a meaning for Icon, CoreVariant and Faction only; in rows of every other kind it is 0.
    uint8_t b;
};

// An enum class does not convert to a number by itself, so the rows need this cast. There is one
// overload for each enum that serves as an argument; any other enum passed to u8 fails to compile,
// which a bare static_cast in the rows would not catch.
constexpr uint8_t u8(Single s) {
    return static_cast<uint8_t>(s);
}
// Used for the first argument of Icon rows. The largest motif is 42, well within 8 bits.
constexpr uint8_t u8(Motif m) {
    return static_cast<uint8_t>(m);
}
// Used for the second argument of Icon rows. Because both arguments end up as plain bytes, a
// swapped motif and accent would still compile, so their order in the row matters.
constexpr uint8_t u8(Accent c) {
    return static_cast<uint8_t>(c);
}

// Sets the length of kPictures, so it changes together with the rows. With too many rows the build
// stops, but a shorter list would compile and leave entries with an empty path at the end. The
// static_assert after the table repeats the number and has to change as well.
inline constexpr int kPictureCount = 371;

// World sprite sizes are given at this zoom: a size n is drawn n / 0.86 world units wide.
inline constexpr double kReferenceZoom = 0.86;
// The missile battleship's picture is a portrait (nose at the top) of this width over height;
// the client draws it at that ratio.
inline constexpr double kBattleshipAspect = 0.5883792;

// A picture is as large as the client ever draws it and no larger: a texel beyond that is decoded,
// uploaded and held at start-up without ever reaching the screen. Drawn sizes are those of a
// 1920 x 1080 window (the world's scale is the camera zoom times the window height over 1080, the
// interface is laid out in fractions of the window: a larger window magnifies every picture alike).
//
// Some keep the size they are authored at: those drawn as large or larger (capital forges, the
// large stations, the title screen, the chart scroll, the interface icons at up to about 300
// pixels); those whose size is not a matter of drawn size (the nebula backgrounds are sampled only
// at mip level 5, the 64 x 36 texels of 2048 x 1152; the tile rectangles of the scaffold atlases
// and the gutters of the limited-chain sheets are counted in texels); and those drawn at a size the
// server sends (asteroid sheets, wrecks and debris, at radii of up to 650 world units).

// Pixels per world unit at the closest camera zoom on a 1080-pixel-high window.
inline constexpr double kClosestWorldScale = 1.05;

// Texels for a drawn length in pixels: never fewer, and a multiple of 4, so the first two mip
// levels halve it without a remainder.
constexpr uint16_t texelsFor(double pixels) {
    // The cast cuts off the fraction: 200.23 becomes 200.
    const int whole = static_cast<int>(pixels);
    // Adds one only if a fraction was cut off, so 200.23 gives 201 while exactly 1260 stays 1260.
    // This is a round-up that works in a constant expression, where std::ceil can be used only
    // from C++23 on.
    const int atLeast = whole < pixels ? whole + 1 : whole;
    // Adding 3 before the whole-number division rounds up to the next multiple of 4: 201 gives 204
    // / 4 * 4 = 204, and 484 stays 484. A length of 0 stays 0. The result has to fit in 16 bits,
    // so lengths above 65532 would wrap in the cast.
    return static_cast<uint16_t>((atLeast + 3) / 4 * 4);
}
// A world sprite of size n: drawn n / 0.86 world units to each side of its centre.
constexpr uint16_t worldSpriteTexels(double size) {
    // The factor 2 turns the distance from the centre into a full width, and the closest zoom
    // gives the largest size on screen. For size 82 that is 2 * 82 / 0.86 * 1.05, about 200.2,
    // hence 204 texels.
    return texelsFor(2 * size / kReferenceZoom * kClosestWorldScale);
}
// A world picture drawn `halfExtent` world units to each side of its centre.
constexpr uint16_t worldExtentTexels(double halfExtent) {
    // No division by kReferenceZoom here, since the argument is already in world units. Passing a
    // sprite size by mistake would make the picture too small by the factor 0.86.
    return texelsFor(2 * halfExtent * kClosestWorldScale);
}

// Faction ships (entity types 0-6) are largest with the large-shape flag: size 82.
inline constexpr uint16_t kFactionShipTexels = worldSpriteTexels(82);
// Faction structures (entity types 7-19) are drawn at their selection-ring size.
inline constexpr double kStructureSizes[13] = {104.49, 133.65, 170.1, 47.25,  58.05,  72.9, 87.36,
                                               98.56,  117.6,  85.12, 120.96, 136.64, 201.6};
// Accepts entity types 7 to 19 only. The faction ships below 7 and the capital forge, type 20,
// have no entry in kStructureSizes; since the rows are evaluated at compile time, such a type in
// the table stops the build.
constexpr uint16_t structureTexels(int entityType) {
    // Type 7 is the first of the thirteen sizes: 104.49 gives about 255.1 pixels and 256 texels.
    // Type 19, the base, is the last: 201.6 gives about 492.3 and 496 texels.
    return worldSpriteTexels(kStructureSizes[entityType - 7]);
}
// Machine raiders: size 45.6 x 33.6, the elite 61 x 48; a specialist can be the elite.
inline constexpr uint16_t kRaiderWidth = worldSpriteTexels(45.6);
inline constexpr uint16_t kRaiderHeight = worldSpriteTexels(33.6);
// About 149.0 pixels, just below 149, give 149 and then 152 texels. Nine rows use it: the general
// and the eight specialists.
inline constexpr uint16_t kEliteRaiderWidth = worldSpriteTexels(61);
// About 117.2 pixels give 118 and then 120 texels.
inline constexpr uint16_t kEliteRaiderHeight = worldSpriteTexels(48);
// Ship pictures are largest in the ship details portrait: 94 % of the height of a rectangle 0.6 of
// the page high, and the page is 855 pixels high while the hangar's ship list is shown. The
// portrait keeps a picture's proportions: the VIPER's is 113.8 x 112.5 world units, the
// battleship's turned a quarter and that much longer than wide.
inline constexpr double kPortraitPixels = 0.94 * 0.6 * 855.12;
// 0.94 * 0.6 * 855.12 is about 482.3, which gives 483 and then 484 texels. It is the side of the
// square ship pictures, all 81 modular ones included, so a small change here changes the decoded
// size of about a hundred files.
inline constexpr uint16_t kPortraitTexels = texelsFor(kPortraitPixels);
// Slightly wider than high: 482.3 * 113.8 / 112.5 is about 487.9, hence 488 texels beside a height
// of 484. The unrounded portrait length goes in, so the rounding happens once.
inline constexpr uint16_t kViperPortraitWidth = texelsFor(kPortraitPixels * 113.8 / 112.5);
// The portrait height limits the short side, because the picture lies on its side there. The long
// side is 482.3 / 0.5883792, about 819.7, hence 820 texels. With a width of 484 the file's ratio
// is about 0.590, close to the drawn one.
inline constexpr uint16_t kBattleshipPortraitHeight =
    texelsFor(kPortraitPixels / kBattleshipAspect);
// The NAV panel: 0.39 x 0.462 of the window height on the main display, the larger; the companion's
// is 0.8002853 as wide as high, and the picture keeps that shape (the main display stretches it).
// Its throttle knob: 0.23 x 0.092 of the panel's width.
inline constexpr double kNavConsoleAspect = 0.8002853;
// 0.39 * 1080 = 421.2 pixels, which give 422 and then 424 texels.
inline constexpr uint16_t kNavConsoleWidth = texelsFor(0.39 * 1080);
// Divides the rounded width, 424, and not 421.2, so that the ratio belongs to the file's real
// width: 424 / 0.8002853 is about 529.8, hence 532 texels.
inline constexpr uint16_t kNavConsoleHeight = texelsFor(kNavConsoleWidth / kNavConsoleAspect);
// The height follows from the companion's shape, not from the main display's 0.462, so this makes
// sure that the main display still gets a texel for each pixel: 532 against 498.96. If the width
// or the aspect changes and the panel comes out too low, the build stops.
static_assert(kNavConsoleHeight >= 0.462 * 1080);
// A share of the exact panel width, 421.2, not of the 424 texels: 0.23 * 421.2 is about 96.9,
// hence 97 and then 100 texels.
inline constexpr uint16_t kNavSliderWidth = texelsFor(0.23 * 0.39 * 1080);
// Also measured against the panel's width, although it is a height: 0.092 * 421.2 is about 38.8,
// hence 39 and then 40 texels.
inline constexpr uint16_t kNavSliderHeight = texelsFor(0.092 * 0.39 * 1080);
// Loaded and never drawn: enough texels to show what they are.
inline constexpr uint16_t kUndrawnTexels = 128;

// In the client's load order.
// clang-format off
inline constexpr std::array<AssetSpec, kPictureCount> kPictures = {{
    {"factions/anchor/capital_forge.png", 2048, 2048, Art::Faction, 0, 20},
    {"factions/vigil/capital_forge.png", 2048, 2048, Art::Faction, 1, 20},
    {"factions/ember/capital_forge.png", 2048, 2048, Art::Faction, 2, 20},
    {"factions/drift/capital_forge.png", 2048, 2048, Art::Faction, 3, 20},
    {"factions/chorus/capital_forge.png", 2048, 2048, Art::Faction, 4, 20},
    {"factions/null_reach/capital_forge.png", 2048, 2048, Art::Faction, 5, 20},
    {"player_ship.png", kUndrawnTexels, kUndrawnTexels, Art::Single, u8(Single::PlayerShip), 0},
    {"enemy_ship.png", kRaiderWidth, kRaiderHeight, Art::Single, u8(Single::EnemyShip), 0},
    {"enemy_general.png", kEliteRaiderWidth, kEliteRaiderHeight, Art::Single, u8(Single::EnemyGeneral), 0},
    {"deep_space_background.png", 2048, 1152, Art::Single, u8(Single::DeepSpace), 0},
    {"title_screen_action.png", 1920, 1080, Art::Single, u8(Single::TitleScreen), 0},
    {"structures/scaffold_modules_open.png", 1536, 1024, Art::Single, u8(Single::ScaffoldModules), 0},
    {"structures/scaffold_equipment_open.png", 1254, 1254, Art::Single, u8(Single::ScaffoldEquipment), 0},
    {"station_debris.png", 512, 512, Art::Single, u8(Single::StationDebris), 0},
    {"alien_wreckage.png", 512, 512, Art::Single, u8(Single::AlienWreckage), 0},
    {"shield_upgrade.png", worldSpriteTexels(27), worldSpriteTexels(27), Art::Single, u8(Single::ShieldOrb), 0},  // size 25 pulsing by 2
    {"weapon_upgrade.png", worldSpriteTexels(27), worldSpriteTexels(27), Art::Single, u8(Single::WeaponOrb), 0},
    {"seeker_missile.png", worldSpriteTexels(14), worldSpriteTexels(7), Art::Single, u8(Single::SeekerMissile), 0},  // 14 x 7, turned to its heading
    {"effects/magnetic_mine_green.png", worldSpriteTexels(22), worldSpriteTexels(22), Art::Single, u8(Single::MineGreen), 0},
    {"effects/magnetic_mine_red.png", worldSpriteTexels(22), worldSpriteTexels(22), Art::Single, u8(Single::MineRed), 0},
    {"upgrade_dock.png", 512, 512, Art::Single, u8(Single::UpgradeDock), 0},
    {"starbase.png", 1024, 1024, Art::Single, u8(Single::Starbase), 0},
    {"nexus.png", worldExtentTexels(600), worldExtentTexels(600), Art::Single, u8(Single::Nexus), 0},  // 600 world units to each side
    {"frigate_blueprint.png", 256, 256, Art::Single, u8(Single::FrigateBlueprint), 0},
    {"loot_container.png", worldSpriteTexels(56), worldSpriteTexels(56), Art::Single, u8(Single::LootContainer), 0},
    {"nav_console210.png", kNavConsoleWidth, kNavConsoleHeight, Art::Single, u8(Single::NavConsole), 0},
    {"nav_slider213.png", kNavSliderWidth, kNavSliderHeight, Art::Single, u8(Single::NavSlider), 0},
    {"jettison_container210.png", worldSpriteTexels(56), worldSpriteTexels(56), Art::Single, u8(Single::JettisonContainer), 0},
    {"casino/qirks_orbital.png", 1024, 1024, Art::Single, u8(Single::QirksOrbital), 0},
    {"components/component_slug_replicator.png", 256, 256, Art::Icon, u8(Motif::SlugReplicator), u8(Accent::Weapons)},
    {"components/component_targeting_jammer.png", 256, 256, Art::Icon, u8(Motif::TargetingJammer), u8(Accent::Sensors)},
    {"components/specialist_void_runner.png", kEliteRaiderWidth, kEliteRaiderHeight, Art::Generic, 2, 0},
    {"components/specialist_stasis_warden.png", kEliteRaiderWidth, kEliteRaiderHeight, Art::Generic, 3, 0},
    {"components/specialist_siege_barge.png", kEliteRaiderWidth, kEliteRaiderHeight, Art::Generic, 4, 0},
    {"components/specialist_phase_stalker.png", kEliteRaiderWidth, kEliteRaiderHeight, Art::Generic, 5, 0},
    {"components/specialist_capacitor_leech.png", kEliteRaiderWidth, kEliteRaiderHeight, Art::Generic, 6, 0},
    {"components/specialist_shield_architect.png", kEliteRaiderWidth, kEliteRaiderHeight, Art::Generic, 7, 0},
    {"components/specialist_mine_layer.png", kEliteRaiderWidth, kEliteRaiderHeight, Art::Generic, 8, 0},
    {"components/specialist_salvage_marauder.png", kEliteRaiderWidth, kEliteRaiderHeight, Art::Generic, 9, 0},
    {"components/component_warp_drive.png", 256, 256, Art::Icon, u8(Motif::WarpDrive), u8(Accent::Propulsion)},
    {"components/component_stasis_generator.png", 256, 256, Art::Icon, u8(Motif::StasisGenerator), u8(Accent::Other)},
    {"components/component_shield_shunt.png", 256, 256, Art::Icon, u8(Motif::ShieldShunt), u8(Accent::Shields)},
    {"components/component_blink_thrusters.png", 256, 256, Art::Icon, u8(Motif::BlinkThrusters), u8(Accent::Propulsion)},
    {"components/component_point_defense.png", 256, 256, Art::Icon, u8(Motif::PointDefense), u8(Accent::Weapons)},
    {"components/component_graviton_anchor.png", 256, 256, Art::Icon, u8(Motif::GravitonAnchor), u8(Accent::Other)},
    {"components/component_overcharge_reactor.png", 256, 256, Art::Icon, u8(Motif::OverchargeReactor), u8(Accent::Energy)},
    {"components/component_repair_drone.png", 256, 256, Art::Icon, u8(Motif::RepairDrone), u8(Accent::Hull)},
    {"components/component_targeting_oracle.png", 256, 256, Art::Icon, u8(Motif::TargetingOracle), u8(Accent::Sensors)},
    {"components/component_mining_resonator.png", 256, 256, Art::Icon, u8(Motif::MiningResonator), u8(Accent::Other)},
    {"components/component_reactive_armor_v2.png", 256, 256, Art::Icon, u8(Motif::ReactiveArmor), u8(Accent::Hull)},
    {"components/component_capacitor_leech.png", 256, 256, Art::Icon, u8(Motif::CapacitorLeech), u8(Accent::Energy)},
    {"components/component_phase_cloak.png", 256, 256, Art::Icon, u8(Motif::PhaseCloak), u8(Accent::Sensors)},
    {"components/component_missile_fabricator.png", 256, 256, Art::Icon, u8(Motif::MissileFabricator), u8(Accent::Weapons)},
    {"components/component_quantum_stabilizer.png", 256, 256, Art::Icon, u8(Motif::QuantumStabilizer), u8(Accent::Other)},
    {"components/component_salvage_converter.png", 256, 256, Art::Icon, u8(Motif::SalvageConverter), u8(Accent::Other)},
    {"ui/zone_chart_scroll.png", 1600, 900, Art::Single, u8(Single::ZoneChartScroll), 0},
    {"ui/ink_scroll_button.png", kUndrawnTexels, kUndrawnTexels, Art::Single, u8(Single::InkScrollButton), 0},
    {"ui/anchor_seal.png", kUndrawnTexels, kUndrawnTexels, Art::Single, u8(Single::AnchorSeal), 0},
    {"ui/ship-systems/hull.png", 256, 256, Art::SystemIcon, 0, 0},
    {"ui/ship-systems/energy.png", 256, 256, Art::SystemIcon, 1, 0},
    {"ui/ship-systems/propulsion.png", 256, 256, Art::SystemIcon, 2, 0},
    {"ui/ship-systems/modules.png", 256, 256, Art::SystemIcon, 3, 0},
    {"ui/ship-systems/sensors.png", 256, 256, Art::SystemIcon, 4, 0},
    {"ui/ship-systems/weapons.png", 256, 256, Art::SystemIcon, 5, 0},
    {"ui/ship-systems/shields.png", 256, 256, Art::SystemIcon, 6, 0},
    {"ui/ship-systems/cargo.png", 256, 256, Art::SystemIcon, 7, 0},
    {"trading-outpost/outpost.png", 512, 512, Art::Single, u8(Single::Outpost), 0},
    {"mining-depot/mining_depot.png", worldExtentTexels(450), worldExtentTexels(450), Art::Single, u8(Single::MiningDepot), 0},  // largest as the zone-6 site COLD STORAGE
    {"training/station.png", worldExtentTexels(440), worldExtentTexels(440), Art::Single, u8(Single::TrainingStation), 0},
    {"training/turret_base.png", worldExtentTexels(115), worldExtentTexels(115), Art::Single, u8(Single::TurretBase), 0},
    {"training/turret_arm.png", worldExtentTexels(210), worldExtentTexels(210), Art::Single, u8(Single::TurretArm), 0},
    {"components/railgun_kestrel.png", 256, 256, Art::Icon, u8(Motif::RailKestrel), u8(Accent::Weapons)},
    {"ammunition/basic_slugs.png", 256, 256, Art::Icon, u8(Motif::BasicSlugs), u8(Accent::Weapons)},
    {"components/pulse_cadence.png", 256, 256, Art::Icon, u8(Motif::PulseCadence), u8(Accent::Weapons)},
    {"components/missile_viper.png", 256, 256, Art::Icon, u8(Motif::MissileViper), u8(Accent::Weapons)},
    {"ammunition/basic_missiles.png", 256, 256, Art::Icon, u8(Motif::BasicMissiles), u8(Accent::Weapons)},
    {"components/pulse_flicker.png", 256, 256, Art::Icon, u8(Motif::PulseFlicker), u8(Accent::Weapons)},
    {"components/pulse_surge.png", 256, 256, Art::Icon, u8(Motif::PulseSurge), u8(Accent::Weapons)},
    {"components/pulse_farcast.png", 256, 256, Art::Icon, u8(Motif::PulseFarcast), u8(Accent::Weapons)},
    {"components/pulse_tempest.png", 256, 256, Art::Icon, u8(Motif::PulseTempest), u8(Accent::Weapons)},
    {"components/missile_swarm.png", 256, 256, Art::Icon, u8(Motif::MissileSwarm), u8(Accent::Weapons)},
    {"components/missile_atlas_torpedo.png", 256, 256, Art::Icon, u8(Motif::MissileAtlasTorpedo), u8(Accent::Weapons)},
    {"components/missile_pursuit.png", 256, 256, Art::Icon, u8(Motif::MissilePursuit), u8(Accent::Weapons)},
    {"components/missile_cataclysm.png", 256, 256, Art::Icon, u8(Motif::MissileCataclysm), u8(Accent::Weapons)},
    {"components/component_mining_laser.png", 256, 256, Art::Icon, u8(Motif::MiningLaser), u8(Accent::Other)},
    {"components/component_ballistic_armor.png", 256, 256, Art::Icon, u8(Motif::BallisticArmor), u8(Accent::Hull)},
    {"components/emp_iii211.png", 256, 256, Art::Icon, u8(Motif::EmpIII), u8(Accent::Energy)},
    {"components/emp_ii211.png", 256, 256, Art::Icon, u8(Motif::EmpII), u8(Accent::Energy)},
    {"components/emp_i211.png", 256, 256, Art::Icon, u8(Motif::EmpI), u8(Accent::Energy)},
    {"frequency_tuning.png", 256, 256, Art::Icon, u8(Motif::FrequencyTuning), u8(Accent::Sensors)},
    {"burst_wallet.png", 256, 256, Art::Single, u8(Single::BurstWallet), 0},
    {"components/railgun_needle.png", 256, 256, Art::Icon, u8(Motif::RailNeedle), u8(Accent::Weapons)},
    {"components/railgun_siegebreaker.png", 256, 256, Art::Icon, u8(Motif::RailSiegebreaker), u8(Accent::Weapons)},
    {"components/railgun_longshot.png", 256, 256, Art::Icon, u8(Motif::RailLongshot), u8(Accent::Weapons)},
    {"components/railgun_arcstorm.png", 256, 256, Art::Icon, u8(Motif::RailArcstorm), u8(Accent::Weapons)},
    {"components/component_magnetic_mine_deployer.png", 256, 256, Art::Icon, u8(Motif::MineDeployer), u8(Accent::Weapons)},
    {"components/component_boost_thruster.png", 256, 256, Art::Icon, u8(Motif::BoostThruster), u8(Accent::Propulsion)},
    {"components/cores/drive_vector.png", 256, 256, Art::CoreVariant, 32, 0},
    {"components/cores/drive_slipstream.png", 256, 256, Art::CoreVariant, 32, 1},
    {"components/cores/drive_impulse.png", 256, 256, Art::CoreVariant, 32, 2},
    {"components/cores/drive_pivot.png", 256, 256, Art::CoreVariant, 32, 3},
    {"components/cores/drive_compact.png", 256, 256, Art::CoreVariant, 32, 4},
    {"components/cores/lattice.png", 256, 256, Art::CoreVariant, 33, 0},
    {"components/cores/bulwark.png", 256, 256, Art::CoreVariant, 33, 1},
    {"components/cores/dynamo.png", 256, 256, Art::CoreVariant, 34, 0},
    {"components/cores/torus.png", 256, 256, Art::CoreVariant, 34, 1},
    {"components/cores/kestrel.png", 256, 256, Art::CoreVariant, 34, 2},
    {"components/cores/reservoir.png", 256, 256, Art::CoreVariant, 35, 0},
    {"components/cores/pulse.png", 256, 256, Art::CoreVariant, 35, 1},
    {"components/cores/trinity.png", 256, 256, Art::CoreVariant, 35, 2},
    {"components/cores/aegis.png", 256, 256, Art::CoreVariant, 36, 0},
    {"components/cores/cascade.png", 256, 256, Art::CoreVariant, 36, 1},
    {"components/cores/halo.png", 256, 256, Art::CoreVariant, 36, 2},
    {"components/cores/horizon.png", 256, 256, Art::CoreVariant, 37, 0},
    {"components/cores/survey.png", 256, 256, Art::CoreVariant, 37, 1},
    {"components/cores/multiplex.png", 256, 256, Art::CoreVariant, 37, 2},
    {"frigates/viper.png", kViperPortraitWidth, kPortraitTexels, Art::ClassShip, 1, 0},
    {"frigates/bastion.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 2, 0},
    {"frigates/rook.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 3, 0},
    {"frigates/shade.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 4, 0},
    {"frigates/javelin.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 5, 0},
    {"frigates/aegis.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 6, 0},
    {"frigates/mordant.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 7, 0},
    {"frigates/arbiter.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 8, 0},
    {"gunships/kestrel.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 9, 0},
    {"gunships/harrow.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 10, 0},
    {"gunships/longbow.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 11, 0},
    {"gunships/falchion.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 12, 0},
    {"gunships/dreadlance.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 13, 0},
    {"mining-ships/grit.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 14, 0},
    {"mining-ships/hopper.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 15, 0},
    {"mining-ships/derrick.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 16, 0},
    {"mining-ships/crucible.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 17, 0},
    {"mining-ships/motherlode.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 18, 0},
    {"special-ships/deadband_salvo.png", kPortraitTexels, kBattleshipPortraitHeight, Art::ClassShip, 19, 0},
    {"scrap-ships/wayfarer.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 20, 0},
    {"scrap-ships/scrap_raider.png", kPortraitTexels, kPortraitTexels, Art::ClassShip, 21, 0},
    {"resources/resource_alloy.png", 256, 256, Art::Resource, 0, 0},
    {"resources/resource_iridium.png", 256, 256, Art::Resource, 1, 0},
    {"resources/resource_plutonium.png", 256, 256, Art::Resource, 2, 0},
    {"resources/resource_depleted_uranium.png", 256, 256, Art::Resource, 3, 0},
    {"qirk-sites/breakers_yard.png", 1024, 1024, Art::Single, u8(Single::BreakersYard), 0},
    {"qirk-sites/dead_relay.png", worldExtentTexels(400), worldExtentTexels(400), Art::Single, u8(Single::DeadRelay), 0},
    {"systems/anchor/background.png", 2048, 1152, Art::Background, 0, 0},
    {"factions/anchor/base.png", structureTexels(19), structureTexels(19), Art::Faction, 0, 19},
    {"factions/anchor/interceptor.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 0, 0},
    {"factions/anchor/gunship.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 0, 1},
    {"factions/anchor/cruiser.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 0, 2},
    {"factions/anchor/miner.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 0, 3},
    {"factions/anchor/drone.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 0, 4},
    {"factions/anchor/boss.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 0, 5},
    {"factions/anchor/turret.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 0, 6},
    {"factions/anchor/population/cargo_light.png", structureTexels(7), structureTexels(7), Art::Faction, 0, 7},
    {"factions/anchor/population/cargo_medium.png", structureTexels(8), structureTexels(8), Art::Faction, 0, 8},
    {"factions/anchor/population/cargo_heavy.png", structureTexels(9), structureTexels(9), Art::Faction, 0, 9},
    {"factions/anchor/population/responder_interceptor.png", structureTexels(10), structureTexels(10), Art::Faction, 0, 10},
    {"factions/anchor/population/responder_assault.png", structureTexels(11), structureTexels(11), Art::Faction, 0, 11},
    {"factions/anchor/population/responder_heavy.png", structureTexels(12), structureTexels(12), Art::Faction, 0, 12},
    {"factions/anchor/population/communications_array.png", structureTexels(13), structureTexels(13), Art::Faction, 0, 13},
    {"factions/anchor/population/resource_depot.png", structureTexels(14), structureTexels(14), Art::Faction, 0, 14},
    {"factions/anchor/population/mining_refinery.png", structureTexels(15), structureTexels(15), Art::Faction, 0, 15},
    {"factions/anchor/population/listening_post.png", structureTexels(16), structureTexels(16), Art::Faction, 0, 16},
    {"factions/anchor/population/service_outpost.png", structureTexels(17), structureTexels(17), Art::Faction, 0, 17},
    {"factions/anchor/population/base_module.png", structureTexels(18), structureTexels(18), Art::Faction, 0, 18},
    {"systems/vigil/background.png", 2048, 1152, Art::Background, 1, 0},
    {"factions/vigil/base.png", structureTexels(19), structureTexels(19), Art::Faction, 1, 19},
    {"factions/vigil/interceptor.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 1, 0},
    {"factions/vigil/gunship.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 1, 1},
    {"factions/vigil/cruiser.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 1, 2},
    {"factions/vigil/miner.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 1, 3},
    {"factions/vigil/drone.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 1, 4},
    {"factions/vigil/boss.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 1, 5},
    {"factions/vigil/turret.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 1, 6},
    {"factions/vigil/population/cargo_light.png", structureTexels(7), structureTexels(7), Art::Faction, 1, 7},
    {"factions/vigil/population/cargo_medium.png", structureTexels(8), structureTexels(8), Art::Faction, 1, 8},
    {"factions/vigil/population/cargo_heavy.png", structureTexels(9), structureTexels(9), Art::Faction, 1, 9},
    {"factions/vigil/population/responder_interceptor.png", structureTexels(10), structureTexels(10), Art::Faction, 1, 10},
    {"factions/vigil/population/responder_assault.png", structureTexels(11), structureTexels(11), Art::Faction, 1, 11},
    {"factions/vigil/population/responder_heavy.png", structureTexels(12), structureTexels(12), Art::Faction, 1, 12},
    {"factions/vigil/population/communications_array.png", structureTexels(13), structureTexels(13), Art::Faction, 1, 13},
    {"factions/vigil/population/resource_depot.png", structureTexels(14), structureTexels(14), Art::Faction, 1, 14},
    {"factions/vigil/population/mining_refinery.png", structureTexels(15), structureTexels(15), Art::Faction, 1, 15},
    {"factions/vigil/population/listening_post.png", structureTexels(16), structureTexels(16), Art::Faction, 1, 16},
    {"factions/vigil/population/service_outpost.png", structureTexels(17), structureTexels(17), Art::Faction, 1, 17},
    {"factions/vigil/population/base_module.png", structureTexels(18), structureTexels(18), Art::Faction, 1, 18},
    {"systems/ember/background.png", 2048, 1152, Art::Background, 2, 0},
    {"factions/ember/base.png", structureTexels(19), structureTexels(19), Art::Faction, 2, 19},
    {"factions/ember/interceptor.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 2, 0},
    {"factions/ember/gunship.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 2, 1},
    {"factions/ember/cruiser.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 2, 2},
    {"factions/ember/miner.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 2, 3},
    {"factions/ember/drone.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 2, 4},
    {"factions/ember/boss.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 2, 5},
    {"factions/ember/turret.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 2, 6},
    {"factions/ember/population/cargo_light.png", structureTexels(7), structureTexels(7), Art::Faction, 2, 7},
    {"factions/ember/population/cargo_medium.png", structureTexels(8), structureTexels(8), Art::Faction, 2, 8},
    {"factions/ember/population/cargo_heavy.png", structureTexels(9), structureTexels(9), Art::Faction, 2, 9},
    {"factions/ember/population/responder_interceptor.png", structureTexels(10), structureTexels(10), Art::Faction, 2, 10},
    {"factions/ember/population/responder_assault.png", structureTexels(11), structureTexels(11), Art::Faction, 2, 11},
    {"factions/ember/population/responder_heavy.png", structureTexels(12), structureTexels(12), Art::Faction, 2, 12},
    {"factions/ember/population/communications_array.png", structureTexels(13), structureTexels(13), Art::Faction, 2, 13},
    {"factions/ember/population/resource_depot.png", structureTexels(14), structureTexels(14), Art::Faction, 2, 14},
    {"factions/ember/population/mining_refinery.png", structureTexels(15), structureTexels(15), Art::Faction, 2, 15},
    {"factions/ember/population/listening_post.png", structureTexels(16), structureTexels(16), Art::Faction, 2, 16},
    {"factions/ember/population/service_outpost.png", structureTexels(17), structureTexels(17), Art::Faction, 2, 17},
    {"factions/ember/population/base_module.png", structureTexels(18), structureTexels(18), Art::Faction, 2, 18},
    {"systems/drift/background.png", 2048, 1152, Art::Background, 3, 0},
    {"factions/drift/base.png", structureTexels(19), structureTexels(19), Art::Faction, 3, 19},
    {"factions/drift/interceptor.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 3, 0},
    {"factions/drift/gunship.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 3, 1},
    {"factions/drift/cruiser.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 3, 2},
    {"factions/drift/miner.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 3, 3},
    {"factions/drift/drone.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 3, 4},
    {"factions/drift/boss.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 3, 5},
    {"factions/drift/turret.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 3, 6},
    {"factions/drift/population/cargo_light.png", structureTexels(7), structureTexels(7), Art::Faction, 3, 7},
    {"factions/drift/population/cargo_medium.png", structureTexels(8), structureTexels(8), Art::Faction, 3, 8},
    {"factions/drift/population/cargo_heavy.png", structureTexels(9), structureTexels(9), Art::Faction, 3, 9},
    {"factions/drift/population/responder_interceptor.png", structureTexels(10), structureTexels(10), Art::Faction, 3, 10},
    {"factions/drift/population/responder_assault.png", structureTexels(11), structureTexels(11), Art::Faction, 3, 11},
    {"factions/drift/population/responder_heavy.png", structureTexels(12), structureTexels(12), Art::Faction, 3, 12},
    {"factions/drift/population/communications_array.png", structureTexels(13), structureTexels(13), Art::Faction, 3, 13},
    {"factions/drift/population/resource_depot.png", structureTexels(14), structureTexels(14), Art::Faction, 3, 14},
    {"factions/drift/population/mining_refinery.png", structureTexels(15), structureTexels(15), Art::Faction, 3, 15},
    {"factions/drift/population/listening_post.png", structureTexels(16), structureTexels(16), Art::Faction, 3, 16},
    {"factions/drift/population/service_outpost.png", structureTexels(17), structureTexels(17), Art::Faction, 3, 17},
    {"factions/drift/population/base_module.png", structureTexels(18), structureTexels(18), Art::Faction, 3, 18},
    {"systems/chorus/background.png", 2048, 1152, Art::Background, 4, 0},
    {"factions/chorus/base.png", structureTexels(19), structureTexels(19), Art::Faction, 4, 19},
    {"factions/chorus/interceptor.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 4, 0},
    {"factions/chorus/gunship.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 4, 1},
    {"factions/chorus/cruiser.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 4, 2},
    {"factions/chorus/miner.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 4, 3},
    {"factions/chorus/drone.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 4, 4},
    {"factions/chorus/boss.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 4, 5},
    {"factions/chorus/turret.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 4, 6},
    {"factions/chorus/population/cargo_light.png", structureTexels(7), structureTexels(7), Art::Faction, 4, 7},
    {"factions/chorus/population/cargo_medium.png", structureTexels(8), structureTexels(8), Art::Faction, 4, 8},
    {"factions/chorus/population/cargo_heavy.png", structureTexels(9), structureTexels(9), Art::Faction, 4, 9},
    {"factions/chorus/population/responder_interceptor.png", structureTexels(10), structureTexels(10), Art::Faction, 4, 10},
    {"factions/chorus/population/responder_assault.png", structureTexels(11), structureTexels(11), Art::Faction, 4, 11},
    {"factions/chorus/population/responder_heavy.png", structureTexels(12), structureTexels(12), Art::Faction, 4, 12},
    {"factions/chorus/population/communications_array.png", structureTexels(13), structureTexels(13), Art::Faction, 4, 13},
    {"factions/chorus/population/resource_depot.png", structureTexels(14), structureTexels(14), Art::Faction, 4, 14},
    {"factions/chorus/population/mining_refinery.png", structureTexels(15), structureTexels(15), Art::Faction, 4, 15},
    {"factions/chorus/population/listening_post.png", structureTexels(16), structureTexels(16), Art::Faction, 4, 16},
    {"factions/chorus/population/service_outpost.png", structureTexels(17), structureTexels(17), Art::Faction, 4, 17},
    {"factions/chorus/population/base_module.png", structureTexels(18), structureTexels(18), Art::Faction, 4, 18},
    {"systems/null_reach/background.png", 2048, 1152, Art::Background, 5, 0},
    {"factions/null_reach/base.png", structureTexels(19), structureTexels(19), Art::Faction, 5, 19},
    {"factions/null_reach/interceptor.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 5, 0},
    {"factions/null_reach/gunship.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 5, 1},
    {"factions/null_reach/cruiser.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 5, 2},
    {"factions/null_reach/miner.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 5, 3},
    {"factions/null_reach/drone.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 5, 4},
    {"factions/null_reach/boss.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 5, 5},
    {"factions/null_reach/turret.png", kFactionShipTexels, kFactionShipTexels, Art::Faction, 5, 6},
    {"factions/null_reach/population/cargo_light.png", structureTexels(7), structureTexels(7), Art::Faction, 5, 7},
    {"factions/null_reach/population/cargo_medium.png", structureTexels(8), structureTexels(8), Art::Faction, 5, 8},
    {"factions/null_reach/population/cargo_heavy.png", structureTexels(9), structureTexels(9), Art::Faction, 5, 9},
    {"factions/null_reach/population/responder_interceptor.png", structureTexels(10), structureTexels(10), Art::Faction, 5, 10},
    {"factions/null_reach/population/responder_assault.png", structureTexels(11), structureTexels(11), Art::Faction, 5, 11},
    {"factions/null_reach/population/responder_heavy.png", structureTexels(12), structureTexels(12), Art::Faction, 5, 12},
    {"factions/null_reach/population/communications_array.png", structureTexels(13), structureTexels(13), Art::Faction, 5, 13},
    {"factions/null_reach/population/resource_depot.png", structureTexels(14), structureTexels(14), Art::Faction, 5, 14},
    {"factions/null_reach/population/mining_refinery.png", structureTexels(15), structureTexels(15), Art::Faction, 5, 15},
    {"factions/null_reach/population/listening_post.png", structureTexels(16), structureTexels(16), Art::Faction, 5, 16},
    {"factions/null_reach/population/service_outpost.png", structureTexels(17), structureTexels(17), Art::Faction, 5, 17},
    {"factions/null_reach/population/base_module.png", structureTexels(18), structureTexels(18), Art::Faction, 5, 18},
    {"asteroids/asteroid_sheet_00.png", 2048, 2048, Art::AsteroidSheet, 0, 0},
    {"asteroids/asteroid_sheet_01.png", 2048, 2048, Art::AsteroidSheet, 1, 0},
    {"asteroids/asteroid_sheet_02.png", 2048, 2048, Art::AsteroidSheet, 2, 0},
    {"asteroids/asteroid_sheet_03.png", 2048, 2048, Art::AsteroidSheet, 3, 0},
    {"asteroids/asteroid_sheet_04.png", 2048, 2048, Art::AsteroidSheet, 4, 0},
    {"ui/inventory_cargo_backdrop.png", kUndrawnTexels, kUndrawnTexels, Art::Single, u8(Single::InventoryBackdrop), 0},
    {"ui/forge_console.png", kUndrawnTexels, kUndrawnTexels, Art::Single, u8(Single::ForgeConsole), 0},
    {"ui/escort_freighter_sheet.png", 512, 512, Art::Single, u8(Single::FreighterSheet), 0},
    {"ui/escort_start_planet.png", kUndrawnTexels, kUndrawnTexels, Art::Single, u8(Single::StartPlanet), 0},
    {"ui/escort_destination_planet.png", kUndrawnTexels, kUndrawnTexels, Art::Single, u8(Single::DestinationPlanet), 0},
    {"casino/qirks_dealers.png", 512, 512, Art::Single, u8(Single::DealerSheet), 0},
    {"ui/upgrade_vector_drive.png", kUndrawnTexels, kUndrawnTexels, Art::UpgradeIcon, 0, 0},
    {"ui/upgrade_gyro_matrix.png", kUndrawnTexels, kUndrawnTexels, Art::UpgradeIcon, 1, 0},
    {"ui/upgrade_aegis_shields.png", kUndrawnTexels, kUndrawnTexels, Art::UpgradeIcon, 2, 0},
    {"ui/upgrade_flux_capacitor.png", kUndrawnTexels, kUndrawnTexels, Art::UpgradeIcon, 3, 0},
    {"ui/upgrade_titan_hull.png", kUndrawnTexels, kUndrawnTexels, Art::UpgradeIcon, 4, 0},
    {"ui/upgrade_gun_hardpoints.png", kUndrawnTexels, kUndrawnTexels, Art::UpgradeIcon, 5, 0},
    {"ui/upgrade_ammunition.png", kUndrawnTexels, kUndrawnTexels, Art::UpgradeIcon, 6, 0},
    {"ui/upgrade_seeker_missiles.png", kUndrawnTexels, kUndrawnTexels, Art::UpgradeIcon, 7, 0},
    {"ui/upgrade_damage_amplifier.png", kUndrawnTexels, kUndrawnTexels, Art::UpgradeIcon, 8, 0},
    {"ui/upgrade_nanite_repair.png", 256, 256, Art::UpgradeIcon, 9, 0},
    {"modular_ships/ship_b1_w1_n1_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 0, 0},
    {"modular_ships/ship_b1_w1_n1_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 1, 0},
    {"modular_ships/ship_b1_w1_n1_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 2, 0},
    {"modular_ships/ship_b1_w1_n2_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 3, 0},
    {"modular_ships/ship_b1_w1_n2_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 4, 0},
    {"modular_ships/ship_b1_w1_n2_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 5, 0},
    {"modular_ships/ship_b1_w1_n3_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 6, 0},
    {"modular_ships/ship_b1_w1_n3_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 7, 0},
    {"modular_ships/ship_b1_w1_n3_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 8, 0},
    {"modular_ships/ship_b1_w2_n1_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 9, 0},
    {"modular_ships/ship_b1_w2_n1_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 10, 0},
    {"modular_ships/ship_b1_w2_n1_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 11, 0},
    {"modular_ships/ship_b1_w2_n2_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 12, 0},
    {"modular_ships/ship_b1_w2_n2_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 13, 0},
    {"modular_ships/ship_b1_w2_n2_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 14, 0},
    {"modular_ships/ship_b1_w2_n3_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 15, 0},
    {"modular_ships/ship_b1_w2_n3_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 16, 0},
    {"modular_ships/ship_b1_w2_n3_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 17, 0},
    {"modular_ships/ship_b1_w3_n1_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 18, 0},
    {"modular_ships/ship_b1_w3_n1_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 19, 0},
    {"modular_ships/ship_b1_w3_n1_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 20, 0},
    {"modular_ships/ship_b1_w3_n2_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 21, 0},
    {"modular_ships/ship_b1_w3_n2_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 22, 0},
    {"modular_ships/ship_b1_w3_n2_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 23, 0},
    {"modular_ships/ship_b1_w3_n3_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 24, 0},
    {"modular_ships/ship_b1_w3_n3_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 25, 0},
    {"modular_ships/ship_b1_w3_n3_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 26, 0},
    {"modular_ships/ship_b2_w1_n1_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 27, 0},
    {"modular_ships/ship_b2_w1_n1_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 28, 0},
    {"modular_ships/ship_b2_w1_n1_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 29, 0},
    {"modular_ships/ship_b2_w1_n2_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 30, 0},
    {"modular_ships/ship_b2_w1_n2_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 31, 0},
    {"modular_ships/ship_b2_w1_n2_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 32, 0},
    {"modular_ships/ship_b2_w1_n3_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 33, 0},
    {"modular_ships/ship_b2_w1_n3_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 34, 0},
    {"modular_ships/ship_b2_w1_n3_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 35, 0},
    {"modular_ships/ship_b2_w2_n1_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 36, 0},
    {"modular_ships/ship_b2_w2_n1_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 37, 0},
    {"modular_ships/ship_b2_w2_n1_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 38, 0},
    {"modular_ships/ship_b2_w2_n2_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 39, 0},
    {"modular_ships/ship_b2_w2_n2_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 40, 0},
    {"modular_ships/ship_b2_w2_n2_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 41, 0},
    {"modular_ships/ship_b2_w2_n3_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 42, 0},
    {"modular_ships/ship_b2_w2_n3_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 43, 0},
    {"modular_ships/ship_b2_w2_n3_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 44, 0},
    {"modular_ships/ship_b2_w3_n1_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 45, 0},
    {"modular_ships/ship_b2_w3_n1_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 46, 0},
    {"modular_ships/ship_b2_w3_n1_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 47, 0},
    {"modular_ships/ship_b2_w3_n2_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 48, 0},
    {"modular_ships/ship_b2_w3_n2_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 49, 0},
    {"modular_ships/ship_b2_w3_n2_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 50, 0},
    {"modular_ships/ship_b2_w3_n3_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 51, 0},
    {"modular_ships/ship_b2_w3_n3_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 52, 0},
    {"modular_ships/ship_b2_w3_n3_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 53, 0},
    {"modular_ships/ship_b3_w1_n1_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 54, 0},
    {"modular_ships/ship_b3_w1_n1_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 55, 0},
    {"modular_ships/ship_b3_w1_n1_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 56, 0},
    {"modular_ships/ship_b3_w1_n2_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 57, 0},
    {"modular_ships/ship_b3_w1_n2_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 58, 0},
    {"modular_ships/ship_b3_w1_n2_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 59, 0},
    {"modular_ships/ship_b3_w1_n3_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 60, 0},
    {"modular_ships/ship_b3_w1_n3_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 61, 0},
    {"modular_ships/ship_b3_w1_n3_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 62, 0},
    {"modular_ships/ship_b3_w2_n1_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 63, 0},
    {"modular_ships/ship_b3_w2_n1_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 64, 0},
    {"modular_ships/ship_b3_w2_n1_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 65, 0},
    {"modular_ships/ship_b3_w2_n2_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 66, 0},
    {"modular_ships/ship_b3_w2_n2_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 67, 0},
    {"modular_ships/ship_b3_w2_n2_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 68, 0},
    {"modular_ships/ship_b3_w2_n3_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 69, 0},
    {"modular_ships/ship_b3_w2_n3_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 70, 0},
    {"modular_ships/ship_b3_w2_n3_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 71, 0},
    {"modular_ships/ship_b3_w3_n1_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 72, 0},
    {"modular_ships/ship_b3_w3_n1_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 73, 0},
    {"modular_ships/ship_b3_w3_n1_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 74, 0},
    {"modular_ships/ship_b3_w3_n2_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 75, 0},
    {"modular_ships/ship_b3_w3_n2_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 76, 0},
    {"modular_ships/ship_b3_w3_n2_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 77, 0},
    {"modular_ships/ship_b3_w3_n3_t1.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 78, 0},
    {"modular_ships/ship_b3_w3_n3_t2.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 79, 0},
    {"modular_ships/ship_b3_w3_n3_t3.png", kPortraitTexels, kPortraitTexels, Art::ModularShip, 80, 0},
}};
// clang-format on
static_assert(kPictures.size() == 371);

// The position is the faction number that Faction and Background rows carry in `a`: anchor is 0
// and null_reach is 5. The rows spell out these folder names themselves, so renaming a folder
// means changing this list and every path below both factions and systems.
inline constexpr std::array<std::string_view, 6> kFactionFolders = {
    "anchor", "vigil", "ember", "drift", "chorus", "null_reach"};

// Sounds in audio/, in slot order.
enum class Sound : uint8_t {
    // The enumerators count from 0 and serve as positions in kSoundFiles, so this one belongs to
    // audio/thruster.wav.
    Thruster,
    Laser,
    Explosion,
    // Slot 3; the two pickup sounds are separate files, one for resources and one for upgrades.
    ResourcePickup,
    UpgradePickup,
    // The last slot, 5. A new sound goes after it, together with a seventh file and a larger
    // array, so that the existing slots keep their numbers.
    BlackHoleStatic
};
// Runs parallel to Sound: the file at position n belongs to the enumerator with value n. No check
// ties the two lists together, so swapping two names here would give each sound the other's file.
// The paths already contain the audio folder.
inline constexpr std::array<std::string_view, 6> kSoundFiles = {
    "audio/thruster.wav",        "audio/laser.wav",          "audio/explosion.wav",
    "audio/resource_pickup.wav", "audio/upgrade_pickup.wav", "audio/black_hole_static.wav"};

// The window icon is not one of the catalogue's pictures; it lies beside them.
inline constexpr std::string_view kWindowIconFile = "window_icon.png";
// Kept as a constant of its own because the icon has no AssetSpec row, and it is not counted in
// kPictureCount.
inline constexpr int kWindowIconSize = 256;

// In samples per second: a sound of half a second has 24000 samples for each channel. By the
// sampling theorem nothing above 24 kHz can be held at this rate.
inline constexpr int kSampleRate = 48000;

}  // namespace halcyra::assetgen
