/*
 * Takes a destroyed ship out of the zone and turns what it carried into a single container. The
 * destruction notes the length of the pickup list, lets the loot rolls append loose pickups behind
 * that index, and passes the index on, so that older pickups nearby are left alone. The gathering
 * then switches those loose pickups off and files copies of them under the new container's id.
 * Online the loot roll is skipped, and the gathering does its work only inside the wreckage field.
 */
#include "sim/combat/ship_destruction.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "client/game_client.h"
#include "sim/collision/obstacle_contact.h"
#include "sim/combat/effects.h"
#include "sim/combat/loot_items.h"
#include "sim/zones/world_random.h"

namespace halcyra {

namespace {
constexpr float kRespawnDelay = 3.5f;  // a machine pilot comes back after this
constexpr Color kRaiderExplosion{1.0f, 0.12f, 0.025f, 1.0f};
constexpr Color kOwnExplosion{0.05f, 0.65f, 1.0f, 1.0f};

constexpr int32_t kAlloyPickup = 0;
constexpr int32_t kMegaAlloyPickup = 8;
constexpr int32_t kDroppedItemPickup = 9;
constexpr int32_t kSalvageContainerPickup = 12;
constexpr int32_t kMegaAlloyAmount = 100;  // a mega alloy is a hundred alloy in the wreck
constexpr float kPickupIntegrity = 100;
constexpr float kContainerLife = 600;

// A specialist carries gear worth taking far more often than a plain raider.
constexpr float kRaiderDropChance = 0.0075f;
constexpr float kSpecialistDropChance = 0.3f;
// Drops come from the equipment kinds below 32.
constexpr float kDropKindSpan = 31.999f;

// Kinds listed here merge their amounts into shared entries; a pickup of another kind keeps an
// entry of its own.
bool stacksInWreck(int32_t kind) {
    return kind == 0 || kind == 4 || kind == 5 || kind == 6 || kind == 13;
}

// Draws one random number for the angle, so where this is called among other rolls decides the
// numbers they get.
LocalPickup loosePickup(GameClient* client, WorldPoint at, int32_t kind) {
    LocalPickup p;
    p.x = at.x;
    p.y = at.y;
    p.kind = kind;
    p.angle = randomFloat(client, 0, kFullTurn);
    p.active = 1;
    p.itemKind = 255;
    p.amount = 1;
    p.integrity = kPickupIntegrity;
    p.life = -1;
    return p;
}

// The elite's mega alloy does not depend on the roll below. The own ship has entity number 0 and
// so leaves before an item is rolled.
void dropLoot(GameClient* client, const ZoneEntity& e) {
    const WorldPoint at{e.x, e.y};
    if (e.elite) client->localPickups.push_back(loosePickup(client, at, kMegaAlloyPickup));
    if (e.entityNumber <= 0) return;
    const float chance = e.specialistIndex < 0 ? kRaiderDropChance : kSpecialistDropChance;
    if (!(randomFloat(client, 0, 1) < chance)) return;
    // The cast cuts off the fraction, so a draw of 31.9 gives kind 31 and kind 32 is not reached.
    const int kind = static_cast<int>(randomFloat(client, 0, kDropKindSpan));
    ItemRecord item;
    makeLootItem(client, item, kind);
    // The pickup's angle is drawn after the item's rolls.
    LocalPickup p = loosePickup(client, at, kDroppedItemPickup);
    p.itemKind = item.kind;
    p.itemQuality = item.quality;
    p.itemSize = item.size;
    p.itemReactorLoad = item.reactorLoad;
    p.itemParams = item.params;
    p.itemFlags = item.flags;
    client->localPickups.push_back(p);
}

// Adds a resource amount to the wreck's entries of its kind, filling each up to the largest
// amount an entry holds before opening the next.
void stackInto(std::vector<LocalPickup>& gathered, const LocalPickup& loot) {
    constexpr int64_t kMaxAmount = std::numeric_limits<int32_t>::max();
    int64_t left = loot.amount;
    for (LocalPickup& entry : gathered) {
        if (left <= 0) return;
        if (entry.kind != loot.kind) continue;
        // Worked in 64 bits so the sum cannot overflow: an entry at 2147483600 has room for 47, so
        // a loot of 100 leaves 53 for the next entry.
        const int64_t room = kMaxAmount - entry.amount;
        const int64_t moved = std::min(room, left);
        entry.amount = static_cast<int32_t>(entry.amount + moved);
        left -= moved;
    }
    if (left <= 0) return;
    LocalPickup rest = loot;
    rest.amount = static_cast<int32_t>(left);
    gathered.push_back(rest);
}

int32_t nextPickupId(GameClient* client) {
    return static_cast<int32_t>(++client->pickupIdCounter);
}
}  // namespace

void destroyZoneEntity(GameClient* client, ZoneEntity& e) {
    const bool own = e.entityNumber == 0;
    // A ship that is already dead returns here, so a second hit in the same step neither drops
    // loot nor explodes again.
    if (!e.alive || (own && client->docked)) return;
    const size_t firstPickup = client->localPickups.size();
    // Online the server drops the loot.
    if (!client->networkStarted) dropLoot(client, e);
    const float radius = entityCollisionRadius(client, e);
    e.alive = 0;
    e.thrust = 0;
    e.reverse = 0;
    e.boost = 0;
    e.hitTimer = own ? 0.0f : kRespawnDelay;
    spawnExplosionEffect(client, Vec2{e.x, e.y}, own ? kOwnExplosion : kRaiderExplosion, radius,
                         own ? 1.0f : 0.65f);
    client->audio.playExplosion();
    gatherWreckLoot(client, firstPickup, WorldPoint{e.x, e.y});
}

void gatherWreckLoot(GameClient* client, size_t firstPickup, WorldPoint position) {
    if (client->networkStarted && !client->inAlienWreckageField) return;
    std::vector<LocalPickup> gathered;
    // The list does not grow inside this loop, which keeps the reference to the pickup valid; the
    // container is appended only afterwards.
    for (size_t i = firstPickup; i < client->localPickups.size(); ++i) {
        LocalPickup& pickup = client->localPickups[i];
        if (!pickup.active || pickup.kind == kSalvageContainerPickup) continue;
        LocalPickup loot = pickup;
        loot.id = nextPickupId(client);
        // Converted before the stacking test, so a mega alloy joins plain alloy: with 25 alloy
        // already gathered, the entry becomes 125.
        if (loot.kind == kMegaAlloyPickup) {
            loot.kind = kAlloyPickup;
            loot.amount = kMegaAlloyAmount;
        }
        if (stacksInWreck(loot.kind))
            stackInto(gathered, loot);
        else
            gathered.push_back(loot);
        // Switched off instead of erased, so the indexes of the other pickups stay as they are.
        pickup.active = 0;
    }
    if (gathered.empty()) return;
    LocalPickup container;
    container.x = position.x;
    container.y = position.y;
    container.kind = kSalvageContainerPickup;
    container.angle = 0;
    container.active = 1;
    container.itemKind = 255;
    container.amount = 1;
    container.id = nextPickupId(client);
    container.integrity = kPickupIntegrity;
    container.life = kContainerLife;
    client->localPickups.push_back(container);
    client->containerContents[container.id] = std::move(gathered);
}

}  // namespace halcyra
