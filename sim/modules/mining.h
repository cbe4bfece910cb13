#pragma once
// Mining: the lasers, their targets and what they bring aboard.

#include <cstddef>
#include <cstdint>
#include <string>

#include "render/kit/ui_rect.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

struct GameClient;
struct WorldObstacle;

// One mining laser's work: the asteroid it cuts (0 idle) and how far the cut has come.
struct MiningLaserState {
    uint32_t asteroidId = 0;
    float progress = 0;
    float cycleTimer = 0;
};

// A floating line over the ship naming what a batch brought aboard (or a warning); it rises and
// fades over its life.
struct MiningText {
    std::string text;
    float age = 0;
    uint8_t warning = 0;
};
inline constexpr float kShipNoticeLife = 1.6f;

// The beam between a ship (0 the own ship) and the asteroid its laser cuts.
struct MiningBeam {
    uint32_t shipId = 0;
    uint32_t asteroidId = 0;
    float timeLeft = 0;
};

inline constexpr size_t kMiningTextLimit = 8;
inline constexpr float kMiningRange = 1125.0f;

void updateMining(GameClient* client, float dt);
// Capacitor per second the assigned mining lasers draw from the flight model's recharge; 0
// wherever the client runs the lasers itself or none can run.
float miningLaserDrainRate(const GameClient* client);

// Mining can be shown and used: in the world, not docked, no modal dialog, the own ship alive,
// no transfer running and a MINING LASERS module fitted.
bool isMiningAvailable(const GameClient* client);
// The selected asteroid can be worked now: a laser already cuts it, or it holds minerals, a
// laser is idle and it lies within reach.
bool canMineSelectedAsteroid(const GameClient* client);
// Whether some slot's mining laser is assigned to that asteroid.
bool miningLaserHolds(const GameClient* client, uint32_t asteroidId);
// `slot` lies within the hull's slot count and holds a present MINING LASERS module.
bool isFittedMiningLaser(const GameClient* client, size_t slot);
// The first slot within the hull's slot count holding a present MINING LASERS module that cuts
// no asteroid; -1 when none does.
int32_t findIdleMiningLaserSlot(const GameClient* client);

// Thousandths of resource 0-3 the active ship can still take aboard.
uint32_t resourceRoomAboard(const GameClient* client, int resource);
// Whether `amount` more of resource 0-3 still fits aboard; changes nothing.
bool addMinedResource(const GameClient* client, int resource, int64_t amount);
// A floating "<Resource> +<amount>" line for a resource pickup kind (0, 4-6).
void addMiningText(GameClient* client, int32_t pickupKind, int64_t amount);
// An impact burst at `point` and a beam from `shipId` to the obstacle found there.
void addMiningBeam(GameClient* client, uint32_t shipId, WorldPoint point);

// What an asteroid's kind byte holds: its size class (clamped to the tables' last row), its
// resource, and whether it holds minerals at all.
int asteroidSizeClass(uint8_t shapeKind);
bool asteroidHoldsMinerals(uint8_t shapeKind);
float asteroidHitPoints(uint8_t shapeKind);
uint32_t asteroidMinerals(uint8_t shapeKind);
// The mining panel: 0.24 x 0.16 of the letterbox, its corner at the stored fractions kept on
// screen.
UiRect miningPanelRect(const GameClient* client);
// The panel's one button, which also takes a module dragged onto the panel.
UiRect miningButtonRect(const GameClient* client);
// How far the laser of `slot` has come through its 20-second cycle, in seconds: the client's own
// count offline, the server's figure online.
float miningLaserCycleSeconds(const GameClient* client, size_t slot);
// Minerals one batch of a laser of that quality cuts.
int32_t miningYield(uint8_t laserQuality);

// A rock or wreck shot to pieces: it leaves the zone and drops what it held.
void destroyObstacle(GameClient* client, WorldObstacle& obstacle);

}  // namespace halcyra
