#include "sim/pending_command_deps.h"

#include <algorithm>
#include <array>
#include <string>

#include "client/game_client.h"
#include "rules/cargo_rules.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "rules/ship_classes.h"
#include "sim/notices.h"
#include "station/active_ship_record.h"

namespace halcyra {

namespace {

constexpr float kAcquiredNoticeSeconds = 3.2f;
constexpr float kCargoFullNoticeSeconds = 3.0f;
constexpr float kCasinoNoticeSeconds = 2.0f;

}  // namespace

void leaveCasino(GameClient* client) {
    if (!client->inCasino) return;
    client->network.sendStationRequest(kStationLeaveCasino, 0, 0, 1, 0, KenoPicks{}, 0);
    client->inCasino = 0;
    client->commsInputOpen = 0;
    client->thrustHeld = 0;
    client->steerHeld = 0;
    client->entities[0].vx = 0;
    client->entities[0].vy = 0;
    postNotice(client, "DEPARTED VEZE'V ORODEV", kCasinoNoticeSeconds);
}

// Copies of a picked-up knowledge item join the stacks of the same kind and target, a hundred to
// a stack; the rest opens a new stack. Nothing changes when a new stack would not fit.
bool stackKnowledgeIntoCargo(GameClient* client, const ItemRecord& item) {
    std::vector<ItemRecord>& cargo = client->cargoEntries;
    std::array<ItemRecord, kCargoStackLimit> stacks{};
    const size_t held = std::min(cargo.size(), stacks.size());
    std::copy_n(cargo.begin(), held, stacks.begin());
    uint8_t count = static_cast<uint8_t>(held);
    if (cargo.size() > stacks.size() || !addItemToCargoStacks(stacks, count, item)) {
        postNotice(client, "CARGO HOLD FULL", kCargoFullNoticeSeconds);
        return false;
    }
    cargo.assign(stacks.begin(), stacks.begin() + count);
    postNotice(client, std::string(kItemKindCatalogue[item.kind]) + " ACQUIRED",
               kAcquiredNoticeSeconds);
    client->audio.playUpgradePickup();
    return true;
}

bool pickUpItemIntoCargo(GameClient* client, const ItemRecord& item) {
    if (isKnowledgeKind(item.kind) && item.isValidKnowledgeItem())
        return stackKnowledgeIntoCargo(client, item);
    const std::array<uint32_t, 4> amounts = cappedResourceAmounts(
        std::span<const int32_t, 4>(client->resourceAmounts), client->activeShipClass);
    const int64_t used = cargoUnitsUsed(client->cargoEntries, amounts);
    if (client->cargoEntries.size() >= static_cast<size_t>(kCargoStackLimit) ||
        freeCargoCapacityNow(client) < used + item.cargoUnits()) {
        postNotice(client, "CARGO HOLD FULL", kCargoFullNoticeSeconds);
        return false;
    }
    client->cargoEntries.push_back(item);
    client->selectedCargoEntry = static_cast<int32_t>(client->cargoEntries.size()) - 1;
    std::string text(rarityName(item.quality));
    text += ' ';
    text += item.kind < kItemKindCount ? kItemKindCatalogue[item.kind] : "ITEM";
    text += " ACQUIRED";
    postNotice(client, text, kAcquiredNoticeSeconds);
    client->audio.playUpgradePickup();
    return true;
}

uint32_t resourceRoomInCargo(int64_t itemUnits, std::span<const uint32_t, 4> amounts, int index,
                             uint32_t holdLimit, int64_t freeCapacity) {
    if (index < 0 || index >= 4) return 0;
    const int64_t resourceUnitsUsed = cargoUnitsWithResources(0, amounts);
    if (freeCapacity < itemUnits + resourceUnitsUsed) return 0;
    const uint32_t amount = amounts[static_cast<size_t>(index)];
    const int64_t part = amount % 1000 != 0 ? 1000 - amount % 1000 : 0;
    const int64_t room = part + (freeCapacity - resourceUnitsUsed - itemUnits) * 1000;
    const int64_t limitRoom = amount < holdLimit ? int64_t{holdLimit} - amount : 0;
    return static_cast<uint32_t>(std::clamp<int64_t>(std::min(room, limitRoom), 0, UINT32_MAX));
}

int64_t freeCargoCapacityNow(const GameClient* client) {
    ShipRecord record;
    return buildActiveShipRecord(client, record).freeCargoCapacity();
}

}  // namespace halcyra
