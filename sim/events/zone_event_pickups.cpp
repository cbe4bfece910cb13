/*
 * Books the server's pickup awards on the own ship. Each queued record credits a resource or puts
 * an item into the cargo, depending on its kind, and may add a mining text. The same table that
 * drives the credit, notice and sound also answers which resource a kind fills, so the two cannot
 * disagree.
 */
#include <algorithm>
#include <limits>
#include <string>

#include "client/game_client.h"
#include "rules/byte_codec.h"
#include "sim/combat/effects.h"
#include "sim/events/zone_events.h"
#include "sim/modules/mining.h"
#include "sim/notices.h"
#include "sim/zones/salvage_containers.h"

namespace halcyra {

namespace {

constexpr size_t kPickupMinedAt = 24;
constexpr size_t kPickupKindAt = 25;
constexpr size_t kPickupAmountAt = 26;
constexpr size_t kPickupItemAt = 30;
constexpr float kPickupNoticeSeconds = 2.4f;

// One pickup kind and how it is credited and announced. Two kinds may share a resource, as 0 and 8
// both fill index 0; the label ends in a plus sign because the amount is appended to it.
struct ResourcePickupKind {
    uint8_t kind;
    size_t resource;  // index into the amounts aboard
    const char* label;
    bool resourceSound;  // else the upgrade sound
};

constexpr ResourcePickupKind kResourcePickups[] = {
    {0, 0, "ALLOY +", true},      {8, 0, "MEGA ALLOY +", false},       {4, 1, "IRIDIUM +", true},
    {5, 2, "PLUTONIUM +", false}, {6, 3, "DEPLETED URANIUM +", false},
};
constexpr uint8_t kItemPickup = 9;

// The amounts aboard are signed 32-bit: an award that would wrap them stops at the top.
void creditResource(int32_t& held, uint32_t amount) {
    // The sum is formed in 64 bits so that it cannot overflow before the clamp: 2147483000 + 1000
    // gives 2147484000, which is held as 2147483647. The amount is unsigned, so an award never
    // lowers what is held.
    const int64_t sum = static_cast<int64_t>(held) + amount;
    held = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

void applyResourcePickup(GameClient* client, const ResourceAwardMessage& record) {
    const std::span<const uint8_t, sizeof(ResourceAwardMessage)> m(record);
    const uint8_t kind = loadU8<kPickupKindAt>(m);
    const uint32_t amount = loadU32<kPickupAmountAt>(m);
    for (const ResourcePickupKind& r : kResourcePickups) {
        if (r.kind != kind) continue;
        creditResource(client->resourceAmounts[r.resource], amount);
        // The notice shows the amount awarded, even where the credit stopped at the top.
        postNotice(client, r.label + std::to_string(amount), kPickupNoticeSeconds);
        if (r.resourceSound)
            client->audio.playResourcePickup();
        else
            client->audio.playUpgradePickup();
    }
    // What the server's lasers mined shows among the mining texts, as local mining does.
    if (loadU8<kPickupMinedAt>(m) != 0) addMiningText(client, kind, amount);
    // The item bytes are read for this kind alone.
    if (kind == kItemPickup) {
        ByteReader in(m.subspan(kPickupItemAt));
        pickUpItemIntoCargo(client, readPresentItemBytes(in));
    }
    const ZoneEntity& own = client->entities[0];
    spawnSparks(client, {own.x, own.y}, {0.3f, 0.9f, 1.0f, 1.0f}, 14, 145.0f, 1.0f);
}

}  // namespace

// Kind 8 gives 0 and kind 4 gives 1; the item kind 9 is not in the table and gives -1.
int resourceOfPickupKind(int32_t kind) {
    for (const ResourcePickupKind& r : kResourcePickups)
        if (r.kind == kind) return static_cast<int>(r.resource);
    return -1;
}

void applyResourcePickups(GameClient* client) {
    for (const ResourceAwardMessage& record : client->network.takeResourceAwards())
        applyResourcePickup(client, record);
}

}  // namespace halcyra
