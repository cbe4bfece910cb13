/*
 * Prepares a cash sale of one cargo stack and hands it to the shared confirmation. The stack is
 * priced first, then written into the client's order image together with the hash of the hold, and
 * only then are the sale fields filled and the confirmation opened. The order of these steps
 * matters, because the confirmation's hash is computed from the image and fields set here.
 */
#include "station/transactions/shop_sale.h"

#include <span>

#include "client/game_client.h"
#include "hud/nav/station_proximity.h"
#include "net/requests/station_requests.h"
#include "net/wire/message_framing.h"
#include "net/wire/wire_fields.h"
#include "rules/byte_codec.h"
#include "rules/fitting_rules.h"
#include "rules/item_texts.h"
#include "sim/notices.h"
#include "sim/travel/docking.h"
#include "station/active_ship_record.h"
#include "station/transactions/sale_confirmation.h"

namespace halcyra {

namespace {

constexpr float kRefusalNoticeSeconds = 3.0f;

// The whole order image anew: a shop sale of one item at `price`, bound to the hold as it is.
// The sequence and zone instance stay 0 for the sender to fill.
void prepareShopSaleOrder(MarketOrderImage& order, uint8_t cargoIndex, const ItemRecord& item,
                          uint64_t price, uint64_t cargoHash) {
    // The image is reused between sales, so clearing it keeps bytes of an earlier order out of
    // fields not written below.
    order.fill(0);
    ByteWriter header(order);
    writeMessageHeader(header, MessageType::MarketOrder);
    order[kMarketOrderOperationOffset] = kMarketOperationShopSale;
    order[kMarketOrderCargoIndexOffset] = cargoIndex;
    ByteWriter filters(std::span<uint8_t>(order).subspan(kMarketOrderFiltersOffset));
    filters.u16(0xFFFF);
    ByteWriter quantity(std::span<uint8_t>(order).subspan(kMarketOrderQuantityOffset));
    quantity.u32(1);
    // Price, sale reference and item follow each other.
    static_assert(kMarketOrderSaleReferenceOffset == kMarketOrderPriceOffset + 8 &&
                  kMarketOrderItemOffset == kMarketOrderSaleReferenceOffset + 8);
    // One writer runs on from the price: 8 bytes of price, 8 of hold hash, then the item at offset
    // 16 from the price.
    ByteWriter sale(std::span<uint8_t>(order).subspan(kMarketOrderPriceOffset));
    writeU64(sale, price);
    writeU64(sale, cargoHash);
    writeItemRecord(sale, item);
}

// The confirmation takes the pointer: nothing keeps typing or dragging under it.
void releaseFocusAndDrag(GameClient* client) {
    client->marketSearchField.focused = 0;
    client->tradeQuantityField.focused = 0;
    client->tradePriceField.focused = 0;
    client->listDragIndex = -1;
}

}  // namespace

void sellCargoItemToShop(GameClient* client, int32_t cargoIndex) {
    // Only one sale or market request may await its answer; a second would overwrite the order
    // image and the sale fields.
    if (client->pendingSaleId != 0 || client->pendingMarketRequestId != 0 || !client->docked)
        return;
    if (!isDockedAtForge(client) && !isDockedAtTradingOutpost(client)) return;
    ShipRecord record;
    buildActiveShipRecord(client, record);
    if (cargoIndex < 0 || cargoIndex >= record.cargoCount) return;
    const ItemRecord& stack = record.cargo[static_cast<size_t>(cargoIndex)];
    const uint32_t price = npcBuybackPrice(stack);
    // A price of 0 means the shop does not buy the stack. The notice is skipped when saleRefusal
    // has no text.
    if (price == 0) {
        const std::string_view refusal = saleRefusal(stack);
        if (!refusal.empty()) postNotice(client, refusal, kRefusalNoticeSeconds);
        return;
    }
    prepareShopSaleOrder(client->saleOrderImage, static_cast<uint8_t>(cargoIndex), stack, price,
                         record.cargoHash());
    client->cashSaleMode = 1;
    client->saleIsShip = 0;
    client->saleShipHasCargo = 0;
    client->saleIndex = cargoIndex;
    client->saleTitle = itemDisplayName(stack);
    client->saleValue = price;
    // Must follow the order image, cashSaleMode and saleIndex: the cash branch compares the stack
    // at that index with the item in the image. A hash of 0 leaves the confirmation closed.
    client->saleHash = saleSelectionHash(client);
    client->saleConfirmOpen = client->saleHash != 0 ? 1 : 0;
    client->salePressed = -1;
    releaseFocusAndDrag(client);
}

}  // namespace halcyra
