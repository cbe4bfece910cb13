/*
 * Runs mining from the laser's cut to the loot a destroyed rock leaves. Offline, updateMining
 * advances each assigned laser, takes its energy and moves a batch from rock to hold every 20
 * seconds; once the network is started it only ages the texts and beams and keeps the target and
 * selection current. A laser is at work while its asteroidId is nonzero, and resetting its state
 * is how the steps here stop it. Rocks are switched off in place, not erased, so an exhausted one
 * can regrow in its own entry.
 */
#include "sim/modules/mining.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "client/game_client.h"
#include "render/ui/ui_layout.h"
#include "rules/cargo_rules.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "sim/collision/terrain_contact.h"
#include "sim/combat/effects.h"
#include "sim/combat/ship_destruction.h"
#include "sim/notices.h"
#include "sim/station_steps/cargo_capacity.h"
#include "sim/zones/world_random.h"
#include "sim/zones/zone_objects.h"

namespace halcyra {

namespace {

constexpr float kTwoPi = 6.2831855f;

// Asteroid tables by size class 0-4, and the divisor of each resource kind.
constexpr int kLargestSizeClass = 4;
constexpr std::array<float, 5> kAsteroidHitPoints{10000, 10750, 11500, 12250, 13000};
constexpr std::array<uint32_t, 5> kMineralBase{2000, 4000, 8000, 14000, 20000};
constexpr std::array<uint32_t, 4> kMineralDivisor{1, 2, 4, 3};
constexpr uint32_t kMinMinerals = 500;
constexpr uint32_t kMaxMinerals = 20000;
// This is size nibble 5, one past the largest class. Kinds from here up hold no minerals and break
// up as wreckage.
constexpr uint8_t kFirstUnplacedKind = 80;

// By resource kind: the pickup that carries it and its name on the floating lines.
constexpr std::array<int32_t, 4> kResourcePickupKind{0, 4, 5, 6};
constexpr std::array<const char*, 4> kResourceName{"Alloy", "Iridium", "Plutonium",
                                                   "Depleted Uranium"};

constexpr float kMiningBeamLife = 0.55f;
constexpr float kLaserBeamInterval = 0.35f;
// The square of 32 units, the distance within which a beam's point belongs to a rock.
constexpr float kBeamReachSquared = 1024.0f;
constexpr float kBatchSeconds = 20.0f;
constexpr float kLaserDrainPerSecond = 2.0f;
constexpr float kRespawnSeconds = 900.0f;
// The laser's line of sight is probed every 24 Rz from 30 Rz out with a 3 Rz point.
constexpr float kFirstProbe = 30.0f;
constexpr float kProbeStep = 24.0f;
constexpr float kProbeRadius = 3.0f;
constexpr float kMinedNoticeSeconds = 2.0f;

// Shot to pieces.
constexpr float kDestroyedNoticeSeconds = 2.4f;
constexpr float kPortalNoticeSeconds = 3.5f;
constexpr float kDropIntegrity = 100.0f;
constexpr float kPortalChance = 0.02f;

// Goes through wrappedDelta, not plain subtraction, so that ranges hold across the zone's edges.
// The result stays squared and must be compared with a squared range.
float squaredDistance(WorldPoint from, WorldPoint to) {
    const WorldPoint d = wrappedDelta(from, to);
    return d.x * d.x + d.y * d.y;
}

WorldPoint ownPosition(const GameClient* client) {
    return WorldPoint{client->entities[0].x, client->entities[0].y};
}

size_t fittedSlotCount(const GameClient* client) {
    return std::min<size_t>(shipClass(client->activeShipClass).slotCount, kModuleSlotCount);
}

bool isPresentMiningLaser(const ModuleSlot& s) {
    return s.present && s.kind == kind::MiningLasers;
}

// The low two bits give 0-3, which always fits the four-entry resource tables.
int resourceKindOf(uint8_t shapeKind) {
    return shapeKind & 0x3;
}

// The pointer leads into client->obstacles, so it must not be kept across a change to that
// container.
WorldObstacle* findObstacle(GameClient* client, uint32_t id) {
    for (WorldObstacle& o : client->obstacles)
        if (static_cast<uint32_t>(o.id) == id) return &o;
    return nullptr;
}

bool isPhaseCloaked(const GameClient* client) {
    return client->phaseCloakLevel > 0;
}

// Serves rocks that mineBatch exhausted and gave a 900 second timer. An inactive rock with no
// timer running is passed over, so one that was shot to pieces does not regrow here.
void regrowAsteroids(GameClient* client, float dt) {
    for (WorldObstacle& o : client->obstacles) {
        if (o.active || o.respawnTimer <= 0) continue;
        o.respawnTimer -= dt;
        if (o.respawnTimer > 0) continue;
        o.respawnTimer = 0;
        o.active = 1;
        o.hitPoints = asteroidHitPoints(o.shapeKind);
        o.mineralsLeft = asteroidMinerals(o.shapeKind);
    }
}

// Whether the laser's line from the ship reaches the asteroid before the terrain stops it.
bool laserReaches(const GameClient* client, WorldPoint ship, const WorldObstacle& rock) {
    const WorldPoint d = wrappedDelta(ship, WorldPoint{rock.x, rock.y});
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // A rock whose edge lies within 30 units needs no probe. Leaving here also keeps a ship at the
    // rock's centre from dividing by zero below.
    if (distance - rock.radius <= kFirstProbe) return true;
    const float ux = d.x / distance;
    const float uy = d.y / distance;
    // Probes stop before the rock's edge: with its centre 200 away and a radius of 50 they fall at
    // 30, 54, 78, 102 and 126.
    for (float probe = kFirstProbe; distance - rock.radius > probe; probe += kProbeStep) {
        WorldPoint p{ship.x + ux * probe, ship.y + uy * probe};
        // The line follows the wrapped delta and can run over the zone's edge, so each probe is
        // wrapped back before the terrain lookup.
        wrapPosition(zoneBounds, p);
        if (findTerrainContact(client, p, kProbeRadius)) return false;
    }
    return true;
}

// One batch of a laser into the hold; false when the laser stops.
bool mineBatch(GameClient* client, size_t slot, WorldObstacle& rock) {
    MiningLaserState& laser = client->miningLasers[slot];
    const int resource = resourceKindOf(rock.shapeKind);
    const uint32_t room = resourceRoomAboard(client, resource);
    // The smallest of three limits: with a yield of 30, 500 left in the rock and room for 12, the
    // batch is 12.
    const uint32_t amount =
        std::min<uint32_t>({static_cast<uint32_t>(miningYield(client->moduleSlots[slot].quality)),
                            rock.mineralsLeft, room});
    // The yield is at least 10 and runLaser has checked that the rock holds minerals, so 0 can
    // only mean there is no room.
    if (amount == 0) {
        laser = MiningLaserState{};
        postNotice(client, "MINING STOPPED: CARGO FULL", kMinedNoticeSeconds);
        return false;
    }
    client->resourceAmounts[static_cast<size_t>(resource)] += static_cast<int32_t>(amount);
    rock.mineralsLeft -= amount;
    // Time beyond the 20 seconds is not carried into the next batch.
    laser.progress = 0;
    postNotice(client, "MINED " + std::to_string(amount) + " MINERALS", kMinedNoticeSeconds);
    addMiningText(client, kResourcePickupKind[static_cast<size_t>(resource)], amount);
    // The rock goes inactive for everyone at once. Another laser still assigned to it finds that
    // out in its own runLaser call and resets itself.
    if (rock.mineralsLeft == 0) {
        rock.active = 0;
        rock.respawnTimer = kRespawnSeconds;
        laser = MiningLaserState{};
        return false;
    }
    return true;
}

// Checks rock, ship and path, pays the energy, then advances the timers. A failed check drops the
// assignment instead of pausing it, so the progress is lost and the laser has to be assigned
// again.
void runLaser(GameClient* client, size_t slot, float dt) {
    MiningLaserState& laser = client->miningLasers[slot];
    ZoneEntity& own = client->entities[0];
    WorldObstacle* rock = findObstacle(client, laser.asteroidId);
    const bool rockFound =
        rock != nullptr && rock->active && rock->placed && rock->mineralsLeft > 0;
    const bool shipCanMine = own.alive && !client->docked && !isPhaseCloaked(client) &&
                             !client->inAlienWreckageField &&
                             isPresentMiningLaser(client->moduleSlots[slot]);
    const WorldPoint ship = ownPosition(client);
    // rockFound must be tested before the range and the line of sight, because both read through
    // `rock`, which may be null.
    if (!shipCanMine || !rockFound ||
        squaredDistance(ship, WorldPoint{rock->x, rock->y}) > kMiningRange * kMiningRange ||
        !laserReaches(client, ship, *rock)) {
        laser = MiningLaserState{};
        return;
    }
    const float energy = kLaserDrainPerSecond * dt;
    // The energy is paid in full or not at all. At 2 a second a whole batch costs 40.
    if (own.capacitor < energy) {
        laser = MiningLaserState{};
        return;
    }
    own.capacitor -= energy;
    laser.progress += dt;
    laser.cycleTimer -= dt;
    // A beam lasts 0.55 seconds and is renewed after 0.35, so it does not go out between renewals.
    if (laser.cycleTimer <= 0) {
        addMiningBeam(client, 0, WorldPoint{rock->x, rock->y});
        laser.cycleTimer = kLaserBeamInterval;
    }
    // The small allowance keeps rounding in the summed frame times from delaying the batch by a
    // frame.
    if (laser.progress + 0.0001f >= kBatchSeconds) mineBatch(client, slot, *rock);
}

LocalPickup dropAt(WorldPoint at, int32_t kind, int32_t amount, float angle) {
    LocalPickup p;
    p.x = at.x;
    p.y = at.y;
    p.kind = kind;
    p.active = 1;
    p.itemKind = 255;
    p.amount = amount;
    p.id = 0;
    p.integrity = kDropIntegrity;
    p.life = -1;
    p.angle = angle;
    return p;
}

LocalPickup makeDrop(GameClient* client, WorldPoint at, int32_t kind, int32_t amount) {
    return dropAt(at, kind, amount, randomFloat(client, 0, kTwoPi));
}

// A drop scattered around `centre`: the draws come as distance, direction, then the angle.
LocalPickup scatteredDrop(GameClient* client, WorldPoint centre, int32_t kind, float nearest,
                          float spread) {
    // Each draw has its own statement because C++ does not fix the order in which function
    // arguments are evaluated. Merging them could change which draw serves which value.
    const float distance = nearest + spread * randomFloat(client, 0, 1);
    const float direction = kTwoPi * randomFloat(client, 0, 1);
    WorldPoint at{centre.x + distance * std::cos(direction),
                  centre.y + distance * std::sin(direction)};
    return makeDrop(client, at, kind, 1);
}

// Draws below 1 give 1, 2 or 3 drops: 0.5 gives floor(2.5) = 2.
int dropCount(GameClient* client) {
    return static_cast<int>(std::floor(3 * randomFloat(client, 0, 1) + 1));
}

void dropAlienWreckage(GameClient* client, WorldPoint at) {
    const int count = dropCount(client);
    for (int i = 0; i < count; ++i) {
        const float u = randomFloat(client, 0, 1);
        // The thresholds are cumulative: 15 percent for kind 5, the next 25 for kind 6 and the
        // remaining 60 for kind 4.
        const int32_t kind = u < 0.15f ? 5 : u < 0.4f ? 6 : 4;
        client->localPickups.push_back(scatteredDrop(client, at, kind, 10, 28));
    }
    postNotice(client, "ALIEN WRECKAGE MINED", kDestroyedNoticeSeconds);
}

void dropAsteroid(GameClient* client, WorldPoint at, uint8_t shapeKind) {
    int32_t kind = 0;
    int32_t amount = 0;
    if (asteroidHoldsMinerals(shapeKind)) {
        const int size = asteroidSizeClass(shapeKind);
        const int resource = resourceKindOf(shapeKind);
        kind = kResourcePickupKind[static_cast<size_t>(resource)];
        // Integer division rounds down. At size 3, resource 0 drops 8, resource 1 drops 4 / 2 + 1
        // = 3, and the others drop 3 / 2 + 1 = 2.
        amount = resource == 0 ? 2 * size + 2 : resource == 1 ? (size + 1) / 2 + 1 : size / 2 + 1;
    }
    client->localPickups.push_back(makeDrop(client, at, kind, amount));
    postNotice(client, "ASTEROID MINED", kDestroyedNoticeSeconds);
}

void dropWreckage(GameClient* client, WorldPoint at) {
    const int count = dropCount(client);
    float lastAngle = 0;
    for (int i = 0; i < count; ++i) {
        const LocalPickup p = scatteredDrop(client, at, 0, 8, 24);
        lastAngle = p.angle;
        client->localPickups.push_back(p);
    }
    // The zone's factor scales the bonus odds within fixed limits: 0.2 gives 1.5, and a strongly
    // negative factor still leaves 0.35.
    const float e = std::clamp(1 + 2.5f * client->zoneSalvageFactor, 0.35f, 2.25f);
    const float u = randomFloat(client, 0, 1);
    int32_t bonus = -1;
    // One draw picks at most one bonus from bands laid end to end. They cover 38 percent at e = 1
    // and 85.5 percent at the upper limit of 2.25, so there is always a chance of none.
    if (u < 0.035f * e)
        bonus = 5;
    else if (u < 0.035f * e + 0.085f * e)
        bonus = 6;
    else if (u < 0.035f * e + 0.085f * e + 0.26f * e)
        bonus = 4;
    // The bonus lies at the centre and borrows the last drop's angle, so it takes no draw of its
    // own.
    if (bonus >= 0) client->localPickups.push_back(dropAt(at, bonus, 1, lastAngle));
    // The flag is tested before the draw, so while a portal is already flagged no random number is
    // used and its point is not moved.
    if (!client->unknownPortalFlag && randomFloat(client, 0, 1) < kPortalChance) {
        client->unknownPortalPoint = at;
        client->unknownPortalFlag = 1;
        postNotice(client, "UNKNOWN PORTAL DISCOVERED", kPortalNoticeSeconds);
    } else {
        postNotice(client, "WRECKAGE MINED", kDestroyedNoticeSeconds);
    }
}

}  // namespace

// The high four bits hold the size, capped so that it can index the five-entry tables: 0x23 is
// class 2 and 0x70 is class 4.
int asteroidSizeClass(uint8_t shapeKind) {
    return std::min(shapeKind >> 4, kLargestSizeClass);
}

// Bits 2 and 3 must be clear, so only the first four of each sixteen kinds hold minerals: 0x12
// does, 0x14 does not.
bool asteroidHoldsMinerals(uint8_t shapeKind) {
    return shapeKind < kFirstUnplacedKind && (shapeKind & 0x0C) == 0;
}

float asteroidHitPoints(uint8_t shapeKind) {
    return kAsteroidHitPoints[static_cast<size_t>(asteroidSizeClass(shapeKind))];
}

// Kind 0x12 is size class 1 and resource 2, which gives 4000 / 4 = 1000.
uint32_t asteroidMinerals(uint8_t shapeKind) {
    if (!asteroidHoldsMinerals(shapeKind)) return 0;
    const uint32_t base = kMineralBase[static_cast<size_t>(asteroidSizeClass(shapeKind))];
    return std::clamp(base / kMineralDivisor[static_cast<size_t>(resourceKindOf(shapeKind))],
                      kMinMinerals, kMaxMinerals);
}

// Rises from 10 at quality 35 to 50 at quality 100, and holds those ends outside that range. The
// division drops the fraction: quality 60 gives 1000 / 65 = 15, so 25.
int32_t miningYield(uint8_t laserQuality) {
    const int32_t q = std::clamp<int32_t>(laserQuality, 35, 100);
    return (q * 40 - 1400) / 65 + 10;
}

void updateMining(GameClient* client, float dt) {
    for (MiningText& t : client->miningTexts)
        t.age += dt;
    std::erase_if(client->miningTexts,
                  [](const MiningText& t) { return t.age >= kShipNoticeLife; });

    // The asteroid asked for becomes the one the autopilot keeps the nose on once a laser cuts it.
    if (client->pendingMiningTarget != 0 && miningLaserHolds(client, client->pendingMiningTarget)) {
        // The request stays pending until some laser holds the rock. Clearing it here makes the
        // handover happen once, so later frames do not set the focus again.
        client->autopilot.miningFocus = client->pendingMiningTarget;
        client->pendingMiningTarget = 0;
    }

    for (MiningBeam& b : client->miningBeams)
        b.timeLeft -= dt;
    std::erase_if(client->miningBeams, [](const MiningBeam& b) { return b.timeLeft <= 0; });

    // Also runs online. Docking, dying or opening a dialog drops the selection and closes the
    // panel, but leaves the laser assignments alone.
    if (!isMiningAvailable(client)) {
        client->selectedAsteroid = 0;
        client->miningPanelOpen = 0;
    }
    // Online the server runs the lasers and the regrowth.
    if (client->networkStarted) return;

    regrowAsteroids(client, dt);
    for (size_t slot = 0; slot < client->miningLasers.size(); ++slot)
        if (client->miningLasers[slot].asteroidId != 0) runLaser(client, slot, dt);
}

// An idle laser carries 0, so without the first test a query for 0 would match it.
bool miningLaserHolds(const GameClient* client, uint32_t asteroidId) {
    return asteroidId != 0 && std::any_of(client->miningLasers.begin(), client->miningLasers.end(),
                                          [asteroidId](const MiningLaserState& laser) {
                                              return laser.asteroidId == asteroidId;
                                          });
}

// Offline this is 0 because runLaser takes the energy itself. Online, two cutting lasers give 4 a
// second.
float miningLaserDrainRate(const GameClient* client) {
    if (!client->networkStarted || client->docked || isPhaseCloaked(client) ||
        client->inAlienWreckageField || !client->entities[0].alive)
        return 0;
    float rate = 0;
    for (size_t i = 0; i < client->miningLasers.size(); ++i)
        if (client->miningLasers[i].asteroidId != 0 && isPresentMiningLaser(client->moduleSlots[i]))
            rate += kLaserDrainPerSecond;
    return rate;
}

bool isFittedMiningLaser(const GameClient* client, size_t slot) {
    if (slot >= fittedSlotCount(client)) return false;
    return isPresentMiningLaser(client->moduleSlots[slot]);
}

bool isMiningAvailable(const GameClient* client) {
    if (client->outOfWorld || client->frontScreen || client->docked || client->escortInstance ||
        client->inAlienWreckageField || !client->entities[0].alive)
        return false;
    // Any one of these screens makes mining unavailable, and updateMining then clears the selected
    // asteroid too.
    const bool modal = client->gameMenuFlag || client->squadDialogOpen ||
                       client->factionAttackDialogOpen || !client->pendingFactionAttacks.empty() ||
                       client->ammunitionWorkshopOpen;
    if (modal) return false;
    if (client->zoneTransitionState != 0 || client->layerTransferActive) return false;
    for (size_t i = 0; i < fittedSlotCount(client); ++i)
        if (isFittedMiningLaser(client, i)) return true;
    return false;
}

bool canMineSelectedAsteroid(const GameClient* client) {
    if (client->escortInstance || client->selectedAsteroid == 0) return false;
    const WorldObstacle* rock = nullptr;
    for (const WorldObstacle& o : client->obstacles)
        if (static_cast<uint32_t>(o.id) == client->selectedAsteroid) rock = &o;
    if (rock == nullptr || !rock->active || !rock->placed) return false;
    // A rock that some laser already cuts passes at any distance and with no laser idle. Starting
    // a new cut needs minerals, an idle fitted laser and the range.
    for (const MiningLaserState& laser : client->miningLasers)
        if (laser.asteroidId == client->selectedAsteroid) return true;
    return rock->mineralsLeft > 0 && findIdleMiningLaserSlot(client) >= 0 &&
           squaredDistance(ownPosition(client), WorldPoint{rock->x, rock->y}) <=
               kMiningRange * kMiningRange;
}

int32_t findIdleMiningLaserSlot(const GameClient* client) {
    for (size_t i = 0; i < fittedSlotCount(client); ++i)
        if (isFittedMiningLaser(client, i) && client->miningLasers[i].asteroidId == 0)
            return static_cast<int32_t>(i);
    return -1;
}

// The stored position is a fraction of the letterboxed area. The limits leave a margin of 0.012 on
// every side: 0.748 + 0.24 and 0.828 + 0.16 both end at 0.988.
UiRect miningPanelRect(const GameClient* client) {
    const UiRect layout = letterboxRect(client);
    const float x = std::clamp(client->miningPanelPosition.x, 0.012f, 0.748f);
    const float y = std::clamp(client->miningPanelPosition.y, 0.012f, 0.828f);
    return UiRect{layout.x + x * layout.width, layout.y + y * layout.height, 0.24f * layout.width,
                  0.16f * layout.height};
}

UiRect miningButtonRect(const GameClient* client) {
    return subRect(miningPanelRect(client), 0.06f, 0.64f, 0.88f, 0.28f);
}

// Offline, progress counts the batch while cycleTimer merely spaces the beams, so the two modes
// read different fields.
float miningLaserCycleSeconds(const GameClient* client, size_t slot) {
    if (slot >= client->miningLasers.size()) return 0;
    const MiningLaserState& laser = client->miningLasers[slot];
    return client->networkStarted ? laser.cycleTimer : laser.progress;
}

uint32_t resourceRoomAboard(const GameClient* client, int resource) {
    const int hull = client->activeShipClass;
    const std::array<uint32_t, 4> amounts =
        cappedResourceAmounts(std::span<const int32_t, 4>(client->resourceAmounts), hull);
    return resourceRoomInCargo(cargoItemUnitsUsed(client->cargoEntries), amounts, resource,
                               resourceHoldLimit(hull), freeCargoCapacityNow(client));
}

// A trial on a copied set of amounts; the client is not changed. The sum is made in 64 bits and
// capped at the hull's limit before it is narrowed, so a large amount does not wrap the 32-bit
// count.
bool addMinedResource(const GameClient* client, int resource, int64_t amount) {
    if (resource < 0 || resource > 3 || amount < 1) return false;
    const int hull = client->activeShipClass;
    std::array<uint32_t, 4> amounts =
        cappedResourceAmounts(std::span<const int32_t, 4>(client->resourceAmounts), hull);
    uint32_t& held = amounts[static_cast<size_t>(resource)];
    held = static_cast<uint32_t>(
        std::min<int64_t>(int64_t{held} + amount, int64_t{resourceHoldLimit(hull)}));
    return canCargoAccept(freeCargoCapacityNow(client), amounts,
                          cargoItemUnitsUsed(client->cargoEntries));
}

// A pickup kind that carries no resource adds no line. When the list is full the oldest line, at
// the front, makes way.
void addMiningText(GameClient* client, int32_t pickupKind, int64_t amount) {
    if (amount == 0) return;
    const auto found =
        std::find(kResourcePickupKind.begin(), kResourcePickupKind.end(), pickupKind);
    if (found == kResourcePickupKind.end()) return;
    const size_t resource = static_cast<size_t>(found - kResourcePickupKind.begin());
    if (client->miningTexts.size() >= kMiningTextLimit)
        client->miningTexts.erase(client->miningTexts.begin());
    client->miningTexts.push_back(
        MiningText{std::string(kResourceName[resource]) + " +" + std::to_string(amount), 0, 0});
}

// The impact shows wherever the point lies, but a beam needs an active, placed rock near it. The
// first such rock in the list takes the beam and ends the search.
void addMiningBeam(GameClient* client, uint32_t shipId, WorldPoint point) {
    spawnImpact(client, Vec2{point.x, point.y}, Vec2{0, 0}, false);
    for (const WorldObstacle& o : client->obstacles) {
        if (!o.active || !o.placed) continue;
        if (!(squaredDistance(point, WorldPoint{o.x, o.y}) < kBeamReachSquared)) continue;
        const auto rockId = static_cast<uint32_t>(o.id);
        // A ship has at most one beam on a rock: a repeated call renews its time and adds no
        // second one.
        for (MiningBeam& b : client->miningBeams) {
            if (b.shipId == shipId && b.asteroidId == rockId) {
                b.timeLeft = kMiningBeamLife;
                return;
            }
        }
        client->miningBeams.push_back(MiningBeam{shipId, rockId, kMiningBeamLife});
        return;
    }
}

void destroyObstacle(GameClient* client, WorldObstacle& obstacle) {
    obstacle.active = 0;
    const WorldPoint at{obstacle.x, obstacle.y};
    appendEffect(client->blastRings,
                 BlastRing{at.x, at.y, 0.7f, 0.7f, 106.0f, BlastRingPlain, 0.0f, 1.0f, 0.0f},
                 kBlastRingLimit);
    const Color sparks =
        obstacle.variantFlag ? Color{0.55f, 0.18f, 1.0f, 1.0f} : Color{0.55f, 0.75f, 0.8f, 1.0f};
    spawnSparks(client, Vec2{at.x, at.y}, sparks, 22, 190.0f, 1.0f);

    // Taken before the drops are appended, so that everything from this index on is this wreck's
    // loot when gatherWreckLoot gets it.
    const size_t firstDrop = client->localPickups.size();
    // variantFlag is tested first and outranks the shape kind. A placed rock below kind 80 is an
    // asteroid, and whatever is left counts as wreckage.
    if (obstacle.variantFlag)
        dropAlienWreckage(client, at);
    else if (obstacle.placed && obstacle.shapeKind < kFirstUnplacedKind)
        dropAsteroid(client, at, obstacle.shapeKind);
    else
        dropWreckage(client, at);
    client->audio.playExplosion();
    gatherWreckLoot(client, firstDrop, at);
}

}  // namespace halcyra
