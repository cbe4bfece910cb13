/*
 * Guards a sale between the moment it is offered and the moment the pilot confirms it. A nonzero
 * hash identifies the candidate, and zero means it cannot be sold. Opening stores the hash with
 * the title and value to show; confirming computes it again and sends only on a match. Cash sales
 * and recycling share the same client fields, and cashSaleMode decides which hash and which
 * request apply.
 */
#include "station/transactions/sale_confirmation.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>

#include "client/game_client.h"
#include "hud/nav/station_proximity.h"
#include "net/requests/station_requests.h"
#include "rules/item_kinds.h"
#include "rules/item_texts.h"
#include "rules/ship_classes.h"
#include "sim/notices.h"
#include "sim/travel/docking.h"
#include "station/active_ship_record.h"
#include "station/hangar/hangar_layout.h"

namespace halcyra {

namespace {

constexpr uint8_t kStarbaseRecycleShip = 11;
constexpr uint8_t kStarbaseRecycleFittedItem = 16;
constexpr float kCashSaleAnswerSeconds = 10.0f;
constexpr float kNoticeSeconds = 3.0f;
constexpr float kRecycleNoticeSeconds = 2.0f;
// What recycling a ship pays before its reserved bytes add to it.
constexpr uint32_t kShipRecycleBase = 45;

uint64_t cashSaleHash(const GameClient* client) {
    // A cash sale needs a forge or a trading outpost; each failed condition here returns 0, which
    // callers read as no valid sale.
    if (!client->docked || !(isDockedAtForge(client) || isDockedAtTradingOutpost(client))) return 0;
    ShipRecord record;
    buildActiveShipRecord(client, record);
    if (client->saleIndex < 0 || client->saleIndex >= record.cargoCount) return 0;
    const auto stack = encodeItemRecord(record.cargo[static_cast<size_t>(client->saleIndex)]);
    // The stack at saleIndex must still be byte for byte the item in the prepared order, because
    // the order was built earlier and the hold may have shifted since.
    if (std::memcmp(stack.data(), client->saleOrderImage.data() + kMarketOrderItemOffset,
                    stack.size()) != 0)
        return 0;
    // The hash covers the hold through cargoHash, not just the one stack.
    return record.cargoHash();
}

uint64_t recycleHash(const GameClient* client) {
    if (!client->docked || !isDockedAtForgeOrNexus(client) || client->saleIndex < 0) return 0;
    if (client->saleIsShip)
        return saleCandidateHash(client->pilotStorage, client->saleIndex, nullptr);
    const size_t slot = static_cast<size_t>(client->saleIndex);
    // Both bounds come before the moduleSlots read: the hull may have fewer slots than the array,
    // and the array must not be overrun.
    if (slot >= shipClass(client->activeShipClass).slotCount || slot >= kModuleSlotCount ||
        client->moduleSlots[slot].present == 0)
        return 0;
    ShipRecord record;
    buildActiveShipRecord(client, record);
    return saleCandidateHash(client->pilotStorage, client->saleIndex, &record.fittedSlots[slot]);
}

// What recycling pays for the candidate before the vault's room caps it.
uint32_t recycleValue(GameClient* client, bool isShip, size_t index) {
    // Besides the value, this sets the sale title, and for a ship also saleShipHasCargo. Both are
    // set before the early returns of 0, so a candidate worth nothing still has its title.
    if (isShip) {
        const HangarEntry& bay = client->pilotStorage.hangar[index];
        client->saleTitle = shipNameText(bay.name);
        const ShipRecord& ship = bay.ship;
        client->saleShipHasCargo =
            ship.cargoCount != 0 ||
            std::any_of(ship.resources.begin(), ship.resources.end(), [](uint32_t a) { return a; });
        if (bay.shipFlag != 0) return 0;
        // Reserved bytes adding up to 5 give 45 + 3 * 5 = 60.
        return kShipRecycleBase +
               3 * std::accumulate(ship.reserved.begin(), ship.reserved.end(), uint32_t{0});
    }
    client->saleTitle = itemDisplayName(moduleSlotItem(client->moduleSlots[index]));
    ShipRecord record;
    const ItemRecord& item = buildActiveShipRecord(client, record).fittedSlots[index];
    if (item.isEmptyAmmoStack() || isKnowledgeKind(item.kind)) return 0;
    // Integer division drops the remainder: size 10 and quality 57 give 30 + 5 + 4 = 39.
    return 3u * item.size + item.quality / 10u + 4u;
}

}  // namespace

uint64_t saleSelectionHash(const GameClient* client) {
    return client->cashSaleMode ? cashSaleHash(client) : recycleHash(client);
}

void openSaleConfirmation(GameClient* client, bool isShip, int32_t index) {
    // The index, mode and ship flag must be stored first, since saleSelectionHash reads all three.
    client->saleIndex = index;
    client->cashSaleMode = 0;
    client->saleIsShip = isShip ? 1 : 0;
    client->saleHash = saleSelectionHash(client);
    if (client->saleHash == 0) return;
    // Cleared here because recycleValue sets it only for ships; a fitted item would otherwise keep
    // the flag of an earlier candidate.
    client->saleShipHasCargo = 0;
    const uint32_t value = recycleValue(client, isShip, static_cast<size_t>(index));
    const uint32_t room = kVaultResourceLimit - client->pilotStorage.vaultResources[0];
    client->saleValue = std::min(room, value);
    client->saleConfirmOpen = 1;
    client->salePressed = -1;
}

void confirmCashSale(GameClient* client) {
    if (!client->saleConfirmOpen) return;
    // The mismatch also covers a hash that has become 0, for instance after undocking, because an
    // open confirmation holds a nonzero one.
    if (saleSelectionHash(client) != client->saleHash) {
        client->saleConfirmOpen = 0;
        postNotice(client, "SALE CHANGED \xC2\xB7 REVIEW IT AGAIN", kNoticeSeconds);
        return;
    }
    if (client->cashSaleMode) {
        // The sender writes its sequence into the image it is given; the prepared order stays.
        MarketOrderImage order = client->saleOrderImage;
        // An id of 0 means the order was not sent. The confirmation closes either way, and the
        // notice tells the two cases apart.
        client->pendingSaleId = client->network.sendMarketOrder(order);
        client->pendingSaleTimer = kCashSaleAnswerSeconds;
        client->saleConfirmOpen = 0;
        postNotice(client,
                   client->pendingSaleId != 0 ? "PROCESSING CASH SALE" : "SALE LINK UNAVAILABLE",
                   kNoticeSeconds);
        return;
    }
    const uint8_t code = client->saleIsShip ? kStarbaseRecycleShip : kStarbaseRecycleFittedItem;
    // A failed send returns with the confirmation still open, so the pilot can press again.
    if (!client->network.sendStarbaseTransaction(code, static_cast<uint16_t>(client->saleIndex), 0,
                                                 "", client->saleHash))
        return;
    client->saleConfirmOpen = 0;
    postNotice(client, "PROCESSING SALE", kRecycleNoticeSeconds);
}

}  // namespace halcyra
