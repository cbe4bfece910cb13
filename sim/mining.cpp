#include "sim/mining.h"

#include <algorithm>

#include "client/game_client.h"
#include "rules/item_kinds.h"
#include "rules/ship_classes.h"
#include "sim/zone_objects.h"

namespace halcyra {

// Mining arrives with the server events and travel work; until then no laser runs or draws.
void updateMining(GameClient*, float) {}
float miningLaserDrainRate(const GameClient*) {
    return 0;
}

namespace {

size_t fittedSlotCount(const GameClient* client) {
    return std::min<size_t>(shipClass(client->activeShipClass).slotCount, kModuleSlotCount);
}

}  // namespace

bool isFittedMiningLaser(const GameClient* client, size_t slot) {
    if (slot >= fittedSlotCount(client)) return false;
    const ModuleSlot& s = client->moduleSlots[slot];
    return s.present && s.kind == kind::MiningLasers;
}

// Filled in with mining: the modal screens are not consulted yet.
bool isMiningAvailable(const GameClient* client) {
    if (client->outOfWorld || client->frontScreen || client->docked || client->escortInstance ||
        client->inAlienWreckageField || !client->entities[0].alive)
        return false;
    if (client->zoneTransitionState != 0 || client->layerTransferActive) return false;
    for (size_t i = 0; i < fittedSlotCount(client); ++i)
        if (isFittedMiningLaser(client, i)) return true;
    return false;
}

int32_t findIdleMiningLaserSlot(const GameClient* client) {
    for (size_t i = 0; i < fittedSlotCount(client); ++i)
        if (isFittedMiningLaser(client, i) && client->miningLasers[i].asteroidId == 0)
            return static_cast<int32_t>(i);
    return -1;
}

// Filled in with mining: until then a destroyed rock only leaves the zone, without drops.
void destroyObstacle(GameClient*, WorldObstacle& obstacle) {
    obstacle.active = 0;
}

}  // namespace halcyra
