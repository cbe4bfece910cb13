/*
 * Fills the client's fixed texture slots from picture files, following one ordered plan. buildPlan
 * turns the name tables into steps that either load a file or share the texture of an earlier
 * slot, and textureLoadPlan builds that list once. loadTextureCatalog walks it on the calling
 * thread and uploads, while PictureQueue decodes files ahead on worker threads. Both sides go by
 * position in the list of files, so the order of the steps ties a decoded picture to its slot.
 * Later lookups such as itemIconTexture just read a slot by index.
 */
#include "render/pictures/texture_catalog.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "client/game_client.h"
#include "platform/gpu/gpu_device.h"
#include "platform/process/process.h"
#include "render/pictures/image_loading.h"

namespace halcyra {
namespace {

struct SingleFile {
    SinglePicture picture;
    const char* path;
    int mipLimit;
};

// Rows must stand in SinglePicture order, because single indexes this table by the enum value and
// does not look at the picture field. Two swapped rows would put their files into each other's
// slots without an error. A surplus row fails to compile, but a missing one leaves a null path at
// the end.
constexpr SingleFile kSingleFiles[kSinglePictureCount] = {
    {PicPlayerShip, "player_ship.png", 0},
    {PicEnemyShip, "enemy_ship.png", 0},
    {PicEnemyGeneral, "enemy_general.png", 0},
    {PicDeepSpaceBackground, "deep_space_background.png", 0},
    {PicTitleScreenAction, "title_screen_action.png", 0},
    {PicScaffoldModulesOpen, "structures/scaffold_modules_open.png", 4},
    {PicScaffoldEquipmentOpen, "structures/scaffold_equipment_open.png", 4},
    {PicStationDebris, "station_debris.png", 0},
    {PicAlienWreckage, "alien_wreckage.png", 0},
    {PicShieldUpgrade, "shield_upgrade.png", 0},
    {PicWeaponUpgrade, "weapon_upgrade.png", 0},
    {PicSeekerMissile, "seeker_missile.png", 0},
    {PicMagneticMineGreen, "effects/magnetic_mine_green.png", 0},
    {PicMagneticMineRed, "effects/magnetic_mine_red.png", 0},
    {PicUpgradeDock, "upgrade_dock.png", 0},
    {PicStarbase, "starbase.png", 0},
    {PicNexus, "nexus.png", 0},
    {PicFrigateBlueprint, "frigate_blueprint.png", 0},
    {PicLootContainer, "loot_container.png", 0},
    {PicNavConsole, "nav_console210.png", 0},
    {PicNavSlider, "nav_slider213.png", 0},
    {PicJettisonContainer, "jettison_container210.png", 0},
    {PicCasinoOrbital, "casino/qirks_orbital.png", 0},
    {PicZoneChartScroll, "ui/zone_chart_scroll.png", 0},
    {PicInkScrollButton, "ui/ink_scroll_button.png", 0},
    {PicAnchorSeal, "ui/anchor_seal.png", 0},
    {PicTradingOutpost, "trading-outpost/outpost.png", 0},
    {PicMiningDepot, "mining-depot/mining_depot.png", 0},
    {PicTrainingStation, "training/station.png", 0},
    {PicTurretBase, "training/turret_base.png", 0},
    {PicTurretArm, "training/turret_arm.png", 0},
    {PicBurstWallet, "burst_wallet.png", 0},
    {PicDeadbandSalvo, "special-ships/deadband_salvo.png", 0},
    {PicWayfarer, "scrap-ships/wayfarer.png", 0},
    {PicScrapRaider, "scrap-ships/scrap_raider.png", 0},
    {PicBreakersYard, "qirk-sites/breakers_yard.png", 0},
    {PicDeadRelay, "qirk-sites/dead_relay.png", 0},
    {PicInventoryCargoBackdrop, "ui/inventory_cargo_backdrop.png", 0},
    {PicForgeConsole, "ui/forge_console.png", 0},
    {PicEscortFreighterSheet, "ui/escort_freighter_sheet.png", 3},
    {PicEscortStartPlanet, "ui/escort_start_planet.png", 0},
    {PicEscortDestinationPlanet, "ui/escort_destination_planet.png", 0},
    {PicCasinoDealers, "casino/qirks_dealers.png", 3},
};

constexpr const char* kSpecialistNames[kSpecialistIconCount] = {
    "void_runner",     "stasis_warden",    "siege_barge", "phase_stalker",
    "capacitor_leech", "shield_architect", "mine_layer",  "salvage_marauder"};

// Indexed by item kind, 0-15. The picture of kind 14 also serves kind 26 through a share step in
// buildPlan.
constexpr const char* kComponentNames[16] = {
    "warp_drive",       "stasis_generator",   "shield_shunt",       "blink_thrusters",
    "point_defense",    "graviton_anchor",    "overcharge_reactor", "repair_drone",
    "targeting_oracle", "mining_resonator",   "reactive_armor_v2",  "capacitor_leech",
    "phase_cloak",      "missile_fabricator", "quantum_stabilizer", "salvage_converter"};

struct KindFile {
    int kind;
    const char* path;
};

// Item icons that are files of their own (kinds 0-15 are built from kComponentNames).
constexpr KindFile kItemIconFiles[] = {
    {16, "components/pulse_cadence.png"},
    {17, "components/missile_viper.png"},
    {18, "components/pulse_flicker.png"},
    {19, "components/pulse_surge.png"},
    {20, "components/pulse_farcast.png"},
    {21, "components/pulse_tempest.png"},
    {22, "components/missile_swarm.png"},
    {23, "components/missile_atlas_torpedo.png"},
    {24, "components/missile_pursuit.png"},
    {25, "components/missile_cataclysm.png"},
    {27, "components/component_magnetic_mine_deployer.png"},
    {28, "components/component_boost_thruster.png"},
    {29, "components/component_mining_laser.png"},
    {30, "components/component_ballistic_armor.png"},
    {31, "components/emp_iii211.png"},
    {40, "components/railgun_kestrel.png"},
    {41, "ammunition/basic_slugs.png"},
    {42, "components/railgun_needle.png"},
    {43, "components/railgun_siegebreaker.png"},
    {44, "components/railgun_longshot.png"},
    {45, "components/railgun_arcstorm.png"},
    {46, "components/emp_i211.png"},
    {47, "ammunition/basic_missiles.png"},
    {48, "components/component_slug_replicator.png"},
    {49, "components/component_targeting_jammer.png"},
    {50, "components/emp_ii211.png"},
    {53, "frequency_tuning.png"},
};

// The row is the kind minus kCoreKindFirst, so kind 34 reads the row that starts with dynamo.
// Nulls pad the shorter rows; coreVariantCount must not go past the names, or buildPlan would
// append a null pointer to a std::string.
constexpr const char* kCoreVariantNames[kCoreKindCount][kCoreVariantSlots] = {
    {"drive_vector", "drive_slipstream", "drive_impulse", "drive_pivot", "drive_compact"},
    {"lattice", "bulwark", nullptr, nullptr, nullptr},
    {"dynamo", "torus", "kestrel", nullptr, nullptr},
    {"reservoir", "pulse", "trinity", nullptr, nullptr},
    {"aegis", "cascade", "halo", nullptr, nullptr},
    {"horizon", "survey", "multiplex", nullptr, nullptr},
};

constexpr const char* kShipSystemNames[kShipSystemIconCount] = {
    "hull", "energy", "propulsion", "modules", "sensors", "weapons", "shields", "cargo"};

// Hull class 1 is entry 0. Classes 19-21 have no entry, because buildPlan points their slots at
// single pictures instead.
constexpr const char* kHullClassFiles[kHullClassCount - 3] = {
    "frigates/viper.png",       "frigates/bastion.png",      "frigates/rook.png",
    "frigates/shade.png",       "frigates/javelin.png",      "frigates/aegis.png",
    "frigates/mordant.png",     "frigates/arbiter.png",      "gunships/kestrel.png",
    "gunships/harrow.png",      "gunships/longbow.png",      "gunships/falchion.png",
    "gunships/dreadlance.png",  "mining-ships/grit.png",     "mining-ships/hopper.png",
    "mining-ships/derrick.png", "mining-ships/crucible.png", "mining-ships/motherlode.png"};

// zoneObjectSpriteIndex returns positions in this order, so the two must change together.
constexpr const char* kResourceNames[kResourceIconCount] = {
    "resource_alloy", "resource_iridium", "resource_plutonium", "resource_depleted_uranium"};

constexpr const char* kFactionShipNames[7] = {"interceptor", "gunship", "cruiser", "miner",
                                              "drone",       "boss",    "turret"};

// The order is part of the slot numbering: escortFreighterSlot and escortDepotStructureSlot pick
// positions 2 and 8, here cargo_heavy and mining_refinery.
constexpr const char* kPopulationNames[12] = {
    "cargo_light",       "cargo_medium",    "cargo_heavy",          "responder_interceptor",
    "responder_assault", "responder_heavy", "communications_array", "resource_depot",
    "mining_refinery",   "listening_post",  "service_outpost",      "base_module"};

// Entry 9, nanite_repair, is also the icon of item kind 39 through a share step.
constexpr const char* kUpgradeNames[kUpgradeIconCount] = {
    "vector_drive",   "gyro_matrix", "aegis_shields",   "flux_capacitor",   "titan_hull",
    "gun_hardpoints", "ammunition",  "seeker_missiles", "damage_amplifier", "nanite_repair"};

const SingleFile& single(SinglePicture picture) {
    return kSingleFiles[picture];
}

// Searches the table because its kinds have gaps; null means the kind has no row. loadKind makes a
// std::string of the result without a check, so a kind passed to it must have a row.
const char* itemIconFile(int kind) {
    for (const KindFile& f : kItemIconFiles) {
        if (f.kind == kind) return f.path;
    }
    return nullptr;
}

// Produces 371 file steps and 14 share steps, which fit the reserved 387 places. The order matters
// twice: textures are uploaded in it, and a share step reads its source slot at the moment it is
// reached, so the source has to be loaded by an earlier step.
std::vector<TextureLoadStep> buildPlan() {
    std::vector<TextureLoadStep> plan;
    plan.reserve(kTextureAssetCount + 16);
    auto load = [&plan](std::string path, int slot, int mipLimit = 0) {
        plan.push_back(TextureLoadStep{std::move(path), slot, mipLimit, -1});
    };
    // Here from is a slot number, not a position in the plan. File steps carry -1 in its place,
    // which is how loadTextureCatalog tells the two apart.
    auto share = [&plan](int slot, int from) {
        plan.push_back(TextureLoadStep{{}, slot, 0, from});
    };
    auto loadSingle = [&](SinglePicture p) {
        load(single(p).path, singleSlot(p), single(p).mipLimit);
    };
    auto loadKind = [&](int kind) { load(itemIconFile(kind), itemIconSlot(kind)); };

    for (int f = 0; f < kFactionCount; ++f) {  // 1
        load(std::string("factions/") + kFactionFolders[f] + "/capital_forge.png",
             factionSlot(f, FactionCapitalForge));
    }
    // Covers a run of 23 enum values. A picture added inside that run is loaded with no further
    // change, while one added after PicCasinoOrbital needs a loadSingle of its own.
    for (int p = PicPlayerShip; p <= PicCasinoOrbital; ++p)
        loadSingle(static_cast<SinglePicture>(p));  // 2
    loadKind(48);                                   // 3
    loadKind(49);
    for (int i = 0; i < kSpecialistIconCount; ++i) {  // 4
        load(std::string("components/specialist_") + kSpecialistNames[i] + ".png",
             specialistSlot(i));
    }
    for (int kind = 0; kind < 16; ++kind) {  // 5
        load(std::string("components/component_") + kComponentNames[kind] + ".png",
             itemIconSlot(kind));
    }
    loadSingle(PicZoneChartScroll);  // 6
    loadSingle(PicInkScrollButton);
    loadSingle(PicAnchorSeal);
    for (int i = 0; i < kShipSystemIconCount; ++i) {  // 7
        load(std::string("ui/ship-systems/") + kShipSystemNames[i] + ".png", shipSystemSlot(i));
    }
    for (SinglePicture p :
         {PicTradingOutpost, PicMiningDepot, PicTrainingStation, PicTurretBase, PicTurretArm}) {
        loadSingle(p);  // 8
    }
    for (int kind : {40, 41, 16, 17, 47, 18, 19, 20, 21, 22, 23, 24, 25, 29, 30, 31, 50, 46})
        loadKind(kind);                                        // 9
    share(itemIconSlot(52), singleSlot(PicFrigateBlueprint));  // 10
    loadKind(53);                                              // 11
    loadSingle(PicBurstWallet);
    share(itemIconSlot(51), itemIconSlot(17));
    for (int kind : {42, 43, 44, 45})
        loadKind(kind);  // 12
    share(itemIconSlot(26), itemIconSlot(14));
    loadKind(27);
    loadKind(28);
    share(itemIconSlot(38), itemIconSlot(30));                                         // 13
    for (int kind = kCoreKindFirst; kind < kCoreKindFirst + kCoreKindCount; ++kind) {  // 14
        for (int v = 0; v < coreVariantCount(kind); ++v) {
            load(std::string("components/cores/") + kCoreVariantNames[kind - kCoreKindFirst][v] +
                     ".png",
                 coreVariantSlot(kind, v));
            // The first variant doubles as the kind's item icon, so kinds 32-37 need no row in
            // kItemIconFiles. The share must follow the load just above, which fills its source.
            if (v == 0) share(itemIconSlot(kind), coreVariantSlot(kind, 0));
        }
    }
    for (int c = 1; c <= 18; ++c)
        load(kHullClassFiles[c - 1], shipClassSlot(c));  // 15
    loadSingle(PicDeadbandSalvo);
    // The file is loaded once into its single slot, and the hull class slot takes a second
    // reference to the same texture.
    share(shipClassSlot(19), singleSlot(PicDeadbandSalvo));
    loadSingle(PicWayfarer);
    share(shipClassSlot(20), singleSlot(PicWayfarer));
    loadSingle(PicScrapRaider);
    share(shipClassSlot(21), singleSlot(PicScrapRaider));
    for (int i = 0; i < kResourceIconCount; ++i) {  // 16
        load(std::string("resources/") + kResourceNames[i] + ".png", resourceSlot(i));
    }
    loadSingle(PicBreakersYard);
    loadSingle(PicDeadRelay);
    // Adds 21 of a faction's 22 pictures: background, base, 7 ships and 12 population. The capital
    // forge was loaded at the start of the plan.
    for (int f = 0; f < kFactionCount; ++f) {  // 17
        const std::string folder = std::string("factions/") + kFactionFolders[f] + "/";
        load(std::string("systems/") + kFactionFolders[f] + "/background.png",
             factionSlot(f, FactionSystemBackground));
        load(folder + "base.png", factionSlot(f, FactionBase));
        for (int s = 0; s < 7; ++s)
            load(folder + kFactionShipNames[s] + ".png", factionSlot(f, FactionShipFirst + s));
        for (int p = 0; p < 12; ++p) {
            load(folder + "population/" + kPopulationNames[p] + ".png",
                 factionSlot(f, FactionPopulationFirst + p));
        }
    }
    for (int sheet = 0; sheet < kAsteroidSheetCount; ++sheet) {  // 18
        char name[48];
        std::snprintf(name, sizeof(name), "asteroids/asteroid_sheet_%02d.png", sheet);
        load(name, asteroidSlot(sheet));
    }
    for (SinglePicture p : {PicInventoryCargoBackdrop, PicForgeConsole, PicEscortFreighterSheet,
                            PicEscortStartPlanet, PicEscortDestinationPlanet, PicCasinoDealers}) {
        loadSingle(p);  // 19
    }
    for (int i = 0; i < kUpgradeIconCount; ++i) {  // 20
        load(std::string("ui/upgrade_") + kUpgradeNames[i] + ".png", upgradeSlot(i));
    }
    share(itemIconSlot(39), upgradeSlot(9));
    // Covers the 81 combinations of four digits from 1 to 3. modularShipSlot reads them as a
    // base-3 number with b first: b2 w1 n3 t2 lies 27 + 0 + 6 + 1 = 34 places into the group. The
    // loops nest in the same order, so the slots fill one after another.
    for (int b = 1; b <= 3; ++b) {  // 21
        for (int w = 1; w <= 3; ++w) {
            for (int n = 1; n <= 3; ++n) {
                for (int t = 1; t <= 3; ++t) {
                    char name[64];
                    std::snprintf(name, sizeof(name), "modular_ships/ship_b%d_w%d_n%d_t%d.png", b,
                                  w, n, t);
                    load(name, modularShipSlot(b, w, n, t));
                }
            }
        }
    }
    return plan;
}

}  // namespace

// Must agree with the names before the nulls in kCoreVariantNames. Kinds outside 32-37 give 0, so
// a loop over their variants does nothing.
int coreVariantCount(int kind) {
    if (kind == 32) return 5;
    if (kind == 33) return 2;
    if (kind >= 34 && kind <= 37) return 3;
    return 0;
}

// The list is built on the first call and then stays in place. PictureQueue keeps pointers to its
// steps, so they must not move or change while a load runs.
const std::vector<TextureLoadStep>& textureLoadPlan() {
    static const std::vector<TextureLoadStep> plan = buildPlan();
    return plan;
}

std::vector<std::string> textureAssetPaths() {
    std::vector<std::string> paths;
    paths.reserve(kTextureAssetCount);
    for (const TextureLoadStep& step : textureLoadPlan()) {
        // Share steps name no file, so 371 of the 385 steps yield a path.
        if (!step.path.empty()) paths.push_back(step.path);
    }
    return paths;
}

TextureCatalog::~TextureCatalog() {
    releaseAll();
}

// Gives back one reference per slot. A shared texture was retained for its second slot, so both
// slots can be released without regard to each other. Nulling the slot lets the destructor run
// this again after an explicit release without giving a reference back twice.
void TextureCatalog::releaseAll() {
    for (platform::GpuTexture*& slot : slots) {
        platform::releaseTexture(slot);
        slot = nullptr;
    }
}

platform::GpuTexture* itemIconTexture(const GameClient* client, int kind) {
    // The slot numbering is flat, so an unchecked kind would read a neighbouring group: 54 is the
    // first core variant and -1 the last specialist.
    if (kind < 0 || kind >= kItemIconCount) return nullptr;
    return client->textures.slots[static_cast<size_t>(itemIconSlot(kind))];
}

int zoneObjectSpriteIndex(const GameClient*, int objectKind) {
    // Kind 8 is the large alloy pickup; kinds 4-6 carry the three rarer resources.
    constexpr int kAlloy = 0;
    constexpr int kMegaAlloy = 8;
    constexpr int kFirstRareResource = 4;
    constexpr int kLastRareResource = 6;
    if (objectKind == kAlloy || objectKind == kMegaAlloy) return 0;
    // Kinds 4, 5 and 6 become 1, 2 and 3; kind 7, between the rare resources and the large pickup,
    // falls through to -1.
    if (objectKind >= kFirstRareResource && objectKind <= kLastRareResource)
        return objectKind - kFirstRareResource + 1;
    return -1;
}

bool loadTextureCatalog(GameClient* client) {
    return loadTextureCatalog(client, assetsRoot());
}

namespace {

// Pictures are decoded and reduced on worker threads a few files ahead of the device, which takes
// them strictly in the plan's order: the first file that fails in that order is still the one
// named, and no more than a few decoded pictures wait in memory at once.
class PictureQueue {
public:
    // Members are initialised in declaration order, so the sizes come from files_ after the move
    // and not from the emptied parameter. Threads start in the body, once the state they read is
    // set.
    PictureQueue(const std::filesystem::path& root, std::vector<const TextureLoadStep*> files)
        : root_(root), files_(std::move(files)), pictures_(files_.size()), done_(files_.size(), 0) {
        // hardware_concurrency may return 0 when the count is not known, hence the floor of 1.
        // Twelve hardware threads give 8 workers and a window of 16 files; two give 2 workers and
        // a window of 4.
        const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
        const unsigned workers = std::min(hardware, 8u);
        lookAhead_ = static_cast<size_t>(workers) * 2;
        for (unsigned i = 0; i < workers; ++i) {
            try {
                threads_.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                break;  // fewer helpers (or none: the device's thread then decodes for itself)
            }
        }
    }

    ~PictureQueue() {
        {
            // Setting stop_ under the lock keeps a worker from testing it, missing the change and
            // then sleeping through the notification. A worker in the middle of a decode finishes
            // that picture first, and the joins wait for it because it writes into pictures_.
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    // The decoded picture of file i, waiting for it when a worker is still at it.
    DecodedPicture* take(size_t i) {
        // Call with rising i, and release each file before moving on. Workers do not start a file
        // at or past consumed_ + lookAhead_, so waiting for one out there would not end. The
        // picture behind the pointer lasts until release clears it.
        std::unique_lock<std::mutex> lock(mutex_);
        // Without threads nothing sets done_, so the wait below would not end; the caller decodes
        // the file itself, with the lock dropped.
        if (threads_.empty() && !done_[i]) {
            lock.unlock();
            decodePicture(root_ / files_[i]->path, files_[i]->mipLimit, &pictures_[i]);
            return &pictures_[i];
        }
        changed_.wait(lock, [&] { return done_[i] != 0; });
        return &pictures_[i];
    }

    // File i has gone to the device: its memory is free and the workers may go further.
    void release(size_t i) {
        // Done outside the lock: the worker finished with this picture before it set done_, and no
        // other worker is given the same index.
        pictures_[i] = DecodedPicture{};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            consumed_ = i + 1;
        }
        changed_.notify_all();
    }

private:
    void work() {
        while (true) {
            size_t i = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // With a window of 8 and nothing released, files 0-7 are claimed and next_ rests
                // at 8. release(0) raises consumed_ to 1, and 8 < 9 lets a worker claim file 8.
                // Once the files run out, workers sleep here until stop_ is set.
                changed_.wait(lock, [&] {
                    return stop_ || (next_ < files_.size() && next_ < consumed_ + lookAhead_);
                });
                if (stop_) return;
                // Claiming the index under the lock gives file i to one worker, which can then
                // write pictures_[i] unlocked while others fill different elements.
                i = next_++;
            }
            decodePicture(root_ / files_[i]->path, files_[i]->mipLimit, &pictures_[i]);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Marks a decode that has ended, not one that succeeded. The result
                // loadTextureCatalog checks is that of uploadPicture.
                done_[i] = 1;
            }
            // Workers and the device's thread wait on the same condition variable, so waking just
            // one could pick a thread that has nothing to do and leave take asleep.
            changed_.notify_all();
        }
    }

    const std::filesystem::path root_;
    const std::vector<const TextureLoadStep*> files_;
    // Sized once in the constructor and not resized, so the pointers that take returns and the
    // workers' writes stay on fixed elements.
    std::vector<DecodedPicture> pictures_;
    std::vector<uint8_t> done_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t next_ = 0;
    // Number of files given back so far; next_ runs at most lookAhead_ ahead of it, which bounds
    // the decoded pictures held in memory.
    size_t consumed_ = 0;
    size_t lookAhead_ = 2;
    bool stop_ = false;
};

}  // namespace

bool loadTextureCatalog(GameClient* client, const std::filesystem::path& root) {
    platform::returnFreedMemoryToSystem();
    std::vector<const TextureLoadStep*> files;
    files.reserve(kTextureAssetCount);
    for (const TextureLoadStep& step : textureLoadPlan()) {
        // The loop below splits the steps by the same sign of sharedFrom. That keeps file in line
        // with the current step; if the two tests differed, a picture would land in another step's
        // slot.
        if (step.sharedFrom < 0) files.push_back(&step);
    }
    // Its destructor stops and joins the workers on both ways out, including the early return
    // after a failed upload.
    PictureQueue queue(root, files);
    size_t file = 0;
    for (const TextureLoadStep& step : textureLoadPlan()) {
        platform::GpuTexture*& slot = client->textures.slots[static_cast<size_t>(step.slot)];
        if (step.sharedFrom >= 0) {
            platform::GpuTexture* source =
                client->textures.slots[static_cast<size_t>(step.sharedFrom)];
            // The source keeps its own reference, so releasing the old content first is harmless
            // even if a repeated load finds the same texture here. The retain then gives this slot
            // a reference of its own for releaseAll to drop.
            platform::releaseTexture(slot);
            slot = platform::retainTexture(source);
            continue;
        }
        const bool uploaded = uploadPicture(client, root / step.path, queue.take(file), &slot);
        // Given back before the result is checked, so the decoded memory goes either way. Share
        // steps skip this part and leave file where it is.
        queue.release(file);
        ++file;
        // Slots filled up to this point stay filled, for releaseAll to free.
        if (!uploaded) return false;
    }
    return true;
}

}  // namespace halcyra
