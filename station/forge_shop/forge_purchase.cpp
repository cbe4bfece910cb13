/*
 * Turns a control code from the shop page into a new selection or a purchase request, and keeps
 * the state of the one request in flight. A purchase first goes through the refusal check; a
 * request that was sent raises the pending flag and starts its timer. Settling clears both,
 * whether an answer arrived or the countdown ran out, and until then the refusal check turns down
 * a second purchase.
 */
#include "station/forge_shop/forge_purchase.h"

#include <algorithm>

#include "client/game_client.h"
#include "rules/fitting_rules.h"
#include "sim/notices.h"
#include "station/active_ship_record.h"
#include "station/forge_shop/forge_shop_layout.h"
#include "station/transactions/starbase_transactions.h"

namespace halcyra {

namespace {

constexpr float kRefusalNoticeSeconds = 3.0f;

}  // namespace

std::string_view forgePurchaseRefusal(const GameClient* client) {
    if (!client->pilotStorageReceived || client->pilotStorage.activeShipId == 0)
        return "SELECT A CURRENT SHIP FIRST";
    if (client->forgePurchasePending) return "PURCHASE PENDING";
    const int32_t slot = client->forgeStockSlot;
    // A balance equal to the price passes: with 500 BURST a price of 500 goes on to the offer
    // check, while 501 is refused here.
    if (client->network.burstBalance() < forgeStockItem(slot).price) return "INSUFFICIENT BURST";
    // The offer check takes the offer on the record it is given: a record built for the
    // question, kept so that the page's per-frame question allocates nothing.
    thread_local ShipRecord record;
    return buildActiveShipRecord(client, record).forgeOfferRefusal(slot, client->currentZoneKind);
}

void purchaseForgeStockItem(GameClient* client, int32_t code) {
    if (code >= kForgeShopFirstTab && code < kForgeShopFirstTab + kForgeShopTabCount) {
        client->forgeStockCategory = code - kForgeShopFirstTab;
        // The list depends on the stored category, so it is built after the assignment above.
        // Selecting its first slot keeps the selection among the cells shown.
        const ForgeShopSlots list = listForgeShopSlots(client);
        if (list.count > 0) client->forgeStockSlot = list.slots[0];
        return;
    }
    if (code >= 0 && code < kForgeShopCellCount) {
        const ForgeShopSlots list = listForgeShopSlots(client);
        // A code past the visible count changes nothing: with 5 slots shown, code 4 picks the last
        // one and code 5 is ignored.
        if (code < list.count) client->forgeStockSlot = list.slots[static_cast<size_t>(code)];
        return;
    }
    if (code != kForgeShopPurchaseButton) return;
    const std::string_view refusal = forgePurchaseRefusal(client);
    if (!refusal.empty()) {
        postNotice(client, refusal, kRefusalNoticeSeconds);
        return;
    }
    // A send the transaction refuses has told the pilot why; nothing is in flight then.
    if (!requestStarbaseTransaction(client, kForgePurchaseCode,
                                    static_cast<uint16_t>(client->forgeStockSlot),
                                    kForgePurchaseAmount, {}))
        return;
    client->forgePurchasePending = 1;
    client->forgePurchaseTimer = kForgePurchaseTimeoutSeconds;
}

void settleForgePurchase(GameClient* client) {
    client->forgePurchasePending = 0;
    client->forgePurchaseTimer = 0.0f;
}

void countDownForgePurchase(GameClient* client, float dt) {
    if (!client->forgePurchasePending) return;
    // Clamping to exactly zero makes the equality test below reliable: 0.01 s left and a step of
    // 0.016 s give 0, not -0.006.
    client->forgePurchaseTimer = std::max(0.0f, client->forgePurchaseTimer - dt);
    if (client->forgePurchaseTimer == 0.0f) settleForgePurchase(client);
}

}  // namespace halcyra
