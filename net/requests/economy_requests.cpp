// The account starbase, market and structure depot requests.

#include <algorithm>
#include <array>
#include <cstring>

#include "net/network_client.h"
#include "net/network_client_impl.h"
#include "net/requests/station_requests.h"
#include "net/wire/wire_fields.h"
#include "rules/item_record.h"

namespace halcyra {

namespace {

// Upper limits for isValidMarketOrder, all inclusive: a price of 1000000000, a quantity of 250000
// and page 100000 still pass, one more does not.
constexpr uint64_t kHighestMarketPrice = 1000000000;
constexpr uint32_t kHighestOrderQuantity = 250000;
constexpr uint32_t kHighestMarketPage = 100000;
// Exclusive bound, unlike the limits above: cargo index 49 is the last one accepted.
constexpr uint8_t kMarketCargoBelow = 50;

// Price 0 is refused, so an order whose price field was left at zero cannot pass as a listing or a
// bid on price.
bool isMarketPrice(uint64_t price) {
    return price >= 1 && price <= kHighestMarketPrice;
}

// Ship systems may be listed bound; any other bound item stays with its pilot.
bool isListableBinding(const ItemRecord& item) {
    return !item.isBound() || isShipSystemKind(item.kind);
}

}  // namespace

// Codes whose transaction must carry a well-formed ship name. sendStarbaseTransaction applies the
// strict name check to these alone; with other codes the name need only be printable, so an empty
// one passes.
bool isStarbaseNamingCode(uint8_t code) {
    switch (code) {
        case 9:
        case 10:
        case 12:
        case 13:
        case 18:
        case 19:
            return true;
        default:
            return false;
    }
}

// Says which index each code may carry, and for some codes which amount. Codes 0, 8, 9, 12, 17 and
// 21 need amount 0 and code 22 needs a non-zero one; the rest take any amount. A code without a
// case here is refused, so a new code must be added before it can be sent.
bool isStarbaseIndexAllowed(uint8_t code, uint16_t index, uint16_t amount) {
    switch (code) {
        case 0:
        case 8:
        case 9:
        case 12:
        case 17:
            return index == 0 && amount == 0;
        case 1:
            return index < 50;
        case 2:
        case 3:
        case 4:
            return index < 1000;
        case 5:
        case 6:
            return index < 4;
        case 7:
        case 11:
        case 13:
            return index < 16;
        case 10:
            return index >= 1 && index <= 18;
        case 14:
        case 15:
        case 16:
            return index < 22;
        case 18:
            // Codes 18 and 19 share the range 4 to 18 between them: 7 and 8 pass with code 19
            // only, the others with code 18 only.
            return (index >= 4 && index <= 6) || (index >= 9 && index <= 18);
        case 19:
            return index == 7 || index == 8;
        case 20:
            return index >= 2 && index <= 16;
        case 21:
            // The index is one of four fixed values here, not a position: 400 passes, 500 does
            // not.
            return (index == 400 || index == 600 || index == 800 || index == 1000) && amount == 0;
        case 22:
            return index < 19 && amount != 0;
        default:
            return false;
    }
}

// Builds the whole message first and checks it afterwards, so nothing leaves before the last check
// has passed. Once the link and zone test is behind it, a refused transaction has still used up a
// sequence number. True means the message was handed to the transport; the transport's own result
// is not part of the answer.
bool NetworkClient::Impl::sendStarbaseTransaction(uint8_t code, uint16_t index, uint16_t amount,
                                                  std::string_view shipName, uint64_t value) {
    if (!requestLinkReady() || zoneInstanceId == 0) return false;
    const uint32_t sequence = nextRequestSequence(MessageType::StarbaseTransaction);

    // The field starts zeroed and the name is cut before the copy, so a short name ends up padded
    // with NULs.
    std::array<uint8_t, kShipNameFieldBytes> name{};
    const std::string_view copied = shipName.substr(0, kStarbaseShipNameChars);
    std::copy(copied.begin(), copied.end(), name.begin());

    MessageImage<MessageType::StarbaseTransaction> m{};
    ByteWriter out(m);
    writeMessageHeader(out, MessageType::StarbaseTransaction);
    out.u32(sequence);
    out.u32(zoneInstanceId);
    out.u8(code);
    out.u16(index);
    out.u16(amount);
    out.bytes(name);
    writeU64(out, value);

    if (sequence == 0 || code > kHighestStarbaseCode) return false;
    // A name with a control byte or a NUL inside would reach the server as another name.
    if (!isPrintableAscii(copied)) return false;
    // The strict check reads the padded field as it goes on the wire, not the caller's text.
    if (isStarbaseNamingCode(code) && !isValidShipNameField(name)) return false;
    if (!isStarbaseIndexAllowed(code, index, amount)) return false;
    sendRequest(m);
    return true;
}

bool NetworkClient::sendStarbaseTransaction(uint8_t code, uint16_t index, uint16_t amount,
                                            std::string_view shipName, uint64_t value) {
    return impl_->sendStarbaseTransaction(code, index, amount, shipName, value);
}

// Checks a finished order image by its fixed offsets. The sequence at 8 and the instance at 12
// must already be stamped, because zero in either fails. The common field ranges are tested first,
// then the rules of the one operation; fields that an operation does not use are not tested
// further.
bool isValidMarketOrder(
    std::span<const uint8_t, kMessageImageSize<MessageType::MarketOrder>> order) {
    if (!hasMessageHeader(order, MessageType::MarketOrder)) return false;
    const uint32_t sequence = loadU32<8>(order);
    const uint32_t instance = loadU32<12>(order);
    const uint8_t operation = loadU8<16>(order);
    const uint8_t cargoIndex = loadU8<18>(order);
    const uint8_t kindFilter = loadU8<20>(order);
    const uint8_t secondFilter = loadU8<21>(order);
    const uint32_t quantity = loadU32<23>(order);
    const uint64_t value1 = loadU64<31>(order);
    const uint64_t listingId = loadU64<39>(order);
    const uint64_t price = loadU64<47>(order);
    const uint64_t saleReference = loadU64<55>(order);
    // The two filters accept 255 besides their normal range, so 255 must stay outside both ranges.
    // The last byte of the image, 125, has to be 0.
    if (sequence == 0 || instance == 0 || operation > kHighestMarketOperation ||
        loadU8<17>(order) >= 4 || loadU8<19>(order) > 1 ||
        (kindFilter >= kItemKindCount && kindFilter != 255) ||
        (secondFilter > 10 && secondFilter != 255) || loadU8<22>(order) > 4 ||
        loadU32<27>(order) > kHighestMarketPage || order[125] != 0)
        return false;

    // NUL is accepted at any position in the search text, so an empty or padded field counts as
    // printable.
    const auto search = order.subspan(kMarketSearchTextOffset, kMarketSearchTextBytes);
    const bool searchPrintable = std::all_of(
        search.begin(), search.end(), [](uint8_t c) { return c == 0 || (c >= 32 && c <= 126); });
    const ItemRecord item = decodeItemRecord(fieldBytes<63, kItemRecordSize>(order));
    switch (operation) {
        case 0:
            return searchPrintable;
        case 1:
        case 2:
            return searchPrintable && quantity >= 1 && quantity <= kHighestOrderQuantity &&
                   value1 != 0;
        case 3:
            // A listing needs a real item in the image: it must be valid, not an empty ammo stack,
            // and free to be listed. Cargo index 49 with price 1 is within bounds; index 50 or
            // price 0 is not.
            return searchPrintable && cargoIndex < kMarketCargoBelow && isMarketPrice(price) &&
                   item.isValid(true) && !item.isEmptyAmmoStack() && isListableBinding(item);
        case 4:
            return searchPrintable && listingId != 0 && isMarketPrice(price);
        case 5:
        case 6:
            return searchPrintable && listingId != 0;
        case 7:
            // Quantity and price are both fixed at 1 for this operation; other values are refused,
            // not corrected.
            return quantity == 1 && price == 1;
        case 8:
            return cargoIndex < kMarketCargoBelow && saleReference != 0 && quantity == 1 &&
                   isMarketPrice(price) && item.isValid(true);
        default:
            return false;
    }
}

// Stamps the caller's image in place and returns the sequence as the request id, or 0 when nothing
// was sent. The stamp comes before the check because isValidMarketOrder reads both stamped fields.
// A refused order has therefore changed the image and used a sequence.
uint32_t NetworkClient::sendMarketOrder(MarketOrderImage& order) {
    Impl& net = *impl_;
    const uint32_t sequence = net.nextRequestSequence(MessageType::MarketOrder);
    // The writer is given just 8 bytes, room for the sequence and the instance, so it cannot run
    // into the order's own fields.
    ByteWriter out{std::span<uint8_t>(order).subspan(kRequestSequenceOffset, 8)};
    out.u32(sequence);
    out.u32(net.zoneInstanceId);
    if (!isValidMarketOrder(order) || !net.zoneRequestReady()) return 0;
    return Impl::requestIdOf(net.sendRequest(order), sequence);
}

// Tests the zone before anything else, so without one neither the image nor the sequence counter
// changes. A request refused by the later field checks has already been stamped.
uint32_t NetworkClient::sendDepotRequest(DepotRequestImage& request) {
    Impl& net = *impl_;
    if (!net.zoneRequestReady()) return 0;
    const uint32_t sequence = net.nextRequestSequence(MessageType::DepotRequest);
    ByteWriter out{std::span<uint8_t>(request).subspan(kRequestSequenceOffset, 8)};
    out.u32(sequence);
    out.u32(net.zoneInstanceId);
    const std::span<const uint8_t, kMessageImageSize<MessageType::DepotRequest>> r(request);
    const uint8_t mode = loadU8<20>(r);
    // The number at 16 is needed in every mode. The 64-bit value at 21 may be zero in mode 0 only.
    if (!hasMessageHeader(r, MessageType::DepotRequest) || sequence == 0 || loadU32<16>(r) == 0 ||
        mode > kHighestDepotMode || (mode != 0 && loadU64<21>(r) == 0))
        return 0;
    return Impl::requestIdOf(net.sendRequest(request), sequence);
}

}  // namespace halcyra
