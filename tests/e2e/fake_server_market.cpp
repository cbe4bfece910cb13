/*
 * Plays a market outpost for one session: it seeds stock and listings, computes prices from the
 * hour alone, and answers each order with a complete market update. answerMarketOrder reads the
 * order's fields at fixed offsets, runs the handler for its kind against the shared Outpost and
 * Starbase, and only then builds the reply, so the reply shows the state after the order. Handlers
 * make all their tests before they change anything, so a refused order leaves ship, balance, stock
 * and listings as they were. Hours are passed in by the caller, which keeps pricing repeatable.
 */
#include "tests/e2e/fake_server_market.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "net/login/pilot_name.h"
#include "net/wire/wire_fields.h"
#include "rules/byte_codec.h"
#include "rules/item_kinds.h"
#include "rules/item_rolls.h"
#include "tests/e2e/fake_server_snapshots.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {
namespace {

// MarketOrder: +8 the request's sequence, +16 the kind, +17 the resource, +18 the cargo index,
// +19 the own-listings flag, +20 the type filter, +21 the rarity filter, +22 the sort, +23 the
// quantity, +27 the page, +31 the market hour, +39 the listing, +47 the price.
constexpr size_t kOrderSize = 126;
constexpr size_t kOrderSequenceAt = 8;
constexpr size_t kOrderKindAt = 16;
constexpr size_t kOrderResourceAt = 17;
constexpr size_t kOrderCargoIndexAt = 18;
constexpr size_t kOrderOwnAt = 19;
constexpr size_t kOrderTypeAt = 20;
constexpr size_t kOrderRarityAt = 21;
constexpr size_t kOrderSortAt = 22;
constexpr size_t kOrderQuantityAt = 23;
constexpr size_t kOrderPageAt = 27;
constexpr size_t kOrderHourAt = 31;
constexpr size_t kOrderListingAt = 39;
constexpr size_t kOrderPriceAt = 47;
// Caps the page number as it is read; marketUpdateMessage lowers it further to the last page that
// exists.
constexpr uint32_t kMostPage = 100000;

// MarketUpdate: the fields the outpost fills.
constexpr size_t kUpdateSize = 6571;
constexpr size_t kUpdateSequenceAt = 8;
constexpr size_t kUpdateEchoAt = 12;
constexpr size_t kUpdateInstanceAt = 16;
constexpr size_t kUpdateLayerAt = 20;
constexpr size_t kUpdateFilledAt = 21;
constexpr size_t kUpdateCountAt = 22;
constexpr size_t kUpdatePageAt = 23;
constexpr size_t kUpdateTotalAt = 27;
constexpr size_t kUpdateHourAt = 31;
constexpr size_t kUpdateLiveStartAt = 39;
constexpr size_t kUpdateBalanceAt = 47;
constexpr size_t kUpdateStockAt = 55;
constexpr size_t kUpdatePriceAt = 71;
// History rows run by hour, each holding one 16-bit price for each of the four resources, hence 8
// bytes a row. The space up to the listings is 5760 bytes, or 720 rows.
constexpr size_t kUpdateHistoryAt = 79;
constexpr size_t kPriceRowBytes = 8;
// The listing block ends where the text begins: (6475 - 5839) / 53 leaves room for 12 listings.
// The text's 96 bytes then end at 6571, the full message size, so changing one size moves every
// offset after it.
constexpr size_t kUpdateListingsAt = 5839;
constexpr size_t kListingBytes = 53;
constexpr size_t kListingItemAt = 16;
constexpr size_t kListingSellerAt = 31;
constexpr size_t kListingSellerBytes = 20;
constexpr size_t kListingOwnAt = 51;
constexpr size_t kListingHeldAt = 52;
constexpr size_t kUpdateTextAt = 6475;
constexpr size_t kUpdateTextBytes = 96;
constexpr uint8_t kAnchorLayer = 0;
// The outpost's own sequence starts far from the client's request ids, so the two never meet.
constexpr uint32_t kFirstOutpostSequence = 70000;

// Indexed by resource number, in the same order as the names and the session stock below.
constexpr std::array<uint32_t, kOutpostResources> kBasePrice = {1, 2, 4, 3};
constexpr std::array<std::string_view, kOutpostResources> kResourceNames = {
    "ALLOY", "IRIDIUM", "PLUTONIUM", "DEPLETED URANIUM"};
constexpr std::array<uint32_t, kOutpostResources> kSessionStock = {48000, 21500, 7300, 12800};
// Percent of the base price: the middle and how far the week's and the day's swings reach.
constexpr double kMiddlePercent = 110.0;
constexpr double kWeekSwing = 19.0;
constexpr double kDaySwing = 9.0;
constexpr double kHoursPerWeek = 168.0;
constexpr double kHoursPerDay = 24.0;

// Seeds take ids upwards from here, so the fifteen session listings get 880001 to 880015 and the
// first item the pilot lists gets 880016. A higher id therefore means a newer listing, which the
// sort relies on.
constexpr uint64_t kFirstListingId = 880001;
constexpr std::string_view kStandInSeller = "OWN PILOT";
// The ship's hold counts resources in thousandths of a unit, while orders and the outpost's stock
// count whole units.
constexpr uint32_t kThousandths = 1000;

struct ListingSeed {
    uint8_t kind;
    uint8_t quality;
    bool rolled;  // weapons come rolled, modules plain
    uint64_t price;
    const char* seller;  // nullptr: the pilot's own
    bool held;
};
// Oldest first. Every seller name is one the roster knows.
constexpr std::array<ListingSeed, 15> kSessionListings = {{
    {kind::CadencePulseCannon, 62, true, 420, "ACE", false},
    {kind::ReactiveArmor, 48, false, 310, "NOVA", false},
    {kind::MiningLasers, 55, false, 275, "KESTREL", false},
    {kind::OverchargeReactor, 71, false, 980, "MARLOW", false},
    {kind::ShieldShunt, 44, false, 190, "ACE", false},
    {kind::PointDefense, 80, false, 1450, "NOVA", false},
    {kind::TargetingOracle, 57, false, 640, "KESTREL", false},
    {kind::CadencePulseCannon, 90, true, 2600, "MARLOW", false},
    {kind::ViperMissileRack, 66, true, 720, nullptr, true},
    {kind::RepairDroneBay, 52, false, 515, "ACE", false},
    {kind::BallisticArmor, 39, false, 150, "NOVA", false},
    {kind::CapacitorLeech, 75, false, 1120, "KESTREL", false},
    {kind::MiningResonator, 60, false, 455, "MARLOW", false},
    {kind::CadencePulseCannon, 45, true, 205, nullptr, false},
    {kind::WarpDrive, 84, false, 1875, "ACE", false},
}};

std::string statusLine(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
    std::string s(a);
    s += b;
    s += c;
    return s;
}

std::string withThousands(uint64_t value) {
    std::string digits = std::to_string(value);
    // Works from the right, so an inserted comma never shifts a position still to be visited:
    // 1250000 becomes 1250,000 and then 1,250,000. Values of three digits or fewer are left alone.
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

// Whether a comes before b in the list. Sort 1 is cheapest first, 2 dearest first, 3 by kind
// number and 4 best quality first; other values give newest first. Ties fall to the higher id, so
// as long as ids are unique no two listings compare equal and pages don't shuffle between
// refreshes.
bool outranks(const OutpostListing& a, const OutpostListing& b, uint8_t sort) {
    switch (sort) {
        case 1:
            return a.price != b.price ? a.price < b.price : a.id > b.id;
        case 2:
            return a.price != b.price ? a.price > b.price : a.id > b.id;
        case 3:
            return a.item.kind != b.item.kind ? a.item.kind < b.item.kind : a.id > b.id;
        case 4:
            return a.item.quality != b.item.quality ? a.item.quality > b.item.quality : a.id > b.id;
        default:
            return a.id > b.id;
    }
}

// Writes one listing row whose first byte is at `at`, counted from the start of the message. The
// seller's name is cut to 19 bytes so that it never fills its 20-byte field.
void writeListing(MessageBuilder& m, size_t at, const OutpostListing& l) {
    m.u64(at, l.id).u64(at + 8, l.price).raw(at + kListingItemAt, encodeItemRecord(l.item));
    m.text(at + kListingSellerAt, std::string_view(l.seller).substr(0, kListingSellerBytes - 1));
    m.u8(at + kListingOwnAt, l.own ? 1 : 0).u8(at + kListingHeldAt, l.heldForCollection ? 1 : 0);
}

// The ship with `units` more of resource `r`, when its hold takes them.
bool loadResource(ShipRecord& ship, size_t r, uint32_t units) {
    ShipRecord loaded = ship;
    // The sum is made in 64 bits because the scaling can pass 32: 5,000,000 units are
    // 5,000,000,000 thousandths, above the 4,294,967,295 that the check below allows. Without the
    // cast the amount would wrap and look small.
    const uint64_t amount = loaded.resources[r] + static_cast<uint64_t>(units) * kThousandths;
    if (amount > UINT32_MAX) return false;
    // The change is made on a copy and judged by the ship's own isValid, so the caller's ship is
    // replaced only by a valid one.
    loaded.resources[r] = static_cast<uint32_t>(amount);
    if (!loaded.isValid()) return false;
    ship = loaded;
    return true;
}

// The ship with `item` as a new cargo stack, when the cargo takes it.
bool loadCargoItem(ShipRecord& ship, const ItemRecord& item) {
    // Tested before the write, because cargoCount is also the index of the slot the new item goes
    // into.
    if (ship.cargoCount >= kCargoStackLimit) return false;
    ShipRecord loaded = ship;
    loaded.cargo[loaded.cargoCount++] = item;
    if (!loaded.isValid()) return false;
    ship = loaded;
    return true;
}

// Returns end() for an unknown id. The iterator is good only until listings is next added to or
// erased from.
std::vector<OutpostListing>::iterator listingById(Outpost& outpost, uint64_t id) {
    return std::find_if(outpost.listings.begin(), outpost.listings.end(),
                        [id](const OutpostListing& l) { return l.id == id; });
}

// What a handler tells answerMarketOrder. The status and filled go into the reply, and the two
// change flags go to the caller through MarketAnswer. A default result, as a market query leaves
// it, is neither filled nor a change.
struct OrderResult {
    std::string status;
    bool filled = false;
    bool shipChanged = false;
    bool balanceChanged = false;
};

OrderResult refused(std::string status) {
    return {std::move(status), false, false, false};
}

OrderResult buyResource(Outpost& outpost, Starbase& starbase, size_t r, uint32_t quantity,
                        uint64_t orderHour, uint64_t hour) {
    // The resource number comes straight from the order, so it is tested before it indexes the
    // stock, the prices and the names.
    if (r >= kOutpostResources || quantity < 1 || quantity > kMostOrderUnits)
        return refused("ORDER REFUSED · ENTER A QUANTITY FROM 1 TO 250,000");
    // Prices move with the hour, so an order made under an earlier hour is refused rather than
    // filled at a price the pilot did not see.
    if (orderHour != hour) return refused("PRICE HOUR CLOSED · REVIEW YOUR ORDER");
    if (quantity > outpost.stock[r])
        return refused(statusLine("ORDER REFUSED · ONLY ", withThousands(outpost.stock[r]),
                                  " UNITS IN STOCK"));
    const uint64_t total = resourceBuyTotal(quantity, outpostPrice(r, hour));
    if (total > starbase.balance) return refused("ORDER REFUSED · NOT ENOUGH BURST");
    // The last test that can fail, and the first step that changes anything. Once the hold has
    // taken the units, the balance and the stock are reduced without a further check, since both
    // were compared above.
    if (!loadResource(starbase.ship, r, quantity))
        return refused("ORDER REFUSED · NOT ENOUGH ROOM IN THE SHIP'S HOLD");
    starbase.balance -= total;
    outpost.stock[r] -= quantity;
    return {
        statusLine("ORDER FILLED · ", withThousands(quantity), statusLine(" ", kResourceNames[r])),
        true, true, true};
}

// Moves a cargo stack into a new listing of the pilot's own. Listing costs nothing, so the balance
// is not reported as changed.
OrderResult listCargoItem(Outpost& outpost, Starbase& starbase, uint8_t cargoIndex,
                          uint64_t price) {
    ShipRecord& ship = starbase.ship;
    if (cargoIndex >= ship.cargoCount || price < 1 || price > 1000000000)
        return refused("LISTING REFUSED · CHOOSE A CARGO ITEM AND A PRICE");
    OutpostListing l;
    // Taken only after the checks, so a refused listing uses up no id.
    l.id = outpost.nextListingId++;
    l.price = price;
    // Copied before removeCargoStack below, after which this index no longer stands for the item.
    l.item = ship.cargo[cargoIndex];
    l.seller = outpost.pilot;
    l.own = true;
    outpost.listings.push_back(std::move(l));
    ship.removeCargoStack(cargoIndex);
    return {statusLine("ITEM LISTED FOR ", withThousands(price), " BURST"), true, true, false};
}

// Buys, cancels or collects a listing by id. In each case the item is loaded into cargo first,
// since that can fail, and the listing is erased last, because the iterator is still read until
// then.
OrderResult actOnListing(Outpost& outpost, Starbase& starbase, uint8_t kind, uint64_t id) {
    const auto l = listingById(outpost, id);
    if (l == outpost.listings.end()) return refused("LISTING NO LONGER AVAILABLE");
    if (kind == kBuyListingKind) {
        if (l->own) return refused("YOU CANNOT BUY YOUR OWN LISTING");
        if (l->price > starbase.balance) return refused("PURCHASE REFUSED · NOT ENOUGH BURST");
        if (!loadCargoItem(starbase.ship, l->item))
            return refused("PURCHASE REFUSED · NOT ENOUGH ROOM IN CARGO");
        starbase.balance -= l->price;
        outpost.listings.erase(l);
        return {"PURCHASE COMPLETE · ITEM DELIVERED TO CARGO", true, true, true};
    }
    const bool collect = kind == kCollectListingKind;
    // The held flag must match the request: a held listing can be collected but not cancelled, and
    // one still on sale can be cancelled but not collected. Another seller's listing is refused
    // for both.
    if (!l->own || l->heldForCollection != collect)
        return refused(collect ? "NOTHING TO COLLECT FROM THIS LISTING"
                               : "ONLY YOUR OWN LISTINGS CAN BE CANCELLED");
    if (!loadCargoItem(starbase.ship, l->item)) return refused("NOT ENOUGH ROOM IN CARGO");
    outpost.listings.erase(l);
    return {collect ? "ITEM COLLECTED INTO CARGO" : "LISTING CANCELLED · ITEM RETURNED TO CARGO",
            true, true, false};
}

// Sorts the order's hour into a word for the log line, so that the line doesn't change with the
// time of the run. Zero counts as no hour given.
const char* hourWord(uint64_t orderHour, uint64_t hour) {
    if (orderHour == 0) return "none";
    return orderHour == hour ? "current" : "old";
}

}  // namespace

uint64_t currentMarketHour() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Whole hours since the Unix epoch, rounded down, so the number steps once an hour and is the
    // same in every time zone.
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::hours>(now).count());
}

uint16_t outpostPrice(size_t resource, uint64_t hour) {
    // A resource number past the end gets the last resource's price instead of reading outside the
    // table.
    const size_t r = std::min(resource, kOutpostResources - 1);
    const double h = static_cast<double>(hour % 100000);
    // Shifts each resource's waves so that the four don't rise and fall together.
    const double phase = 1.7 * static_cast<double>(r);
    const double percent =
        kMiddlePercent + kWeekSwing * std::sin(2 * std::numbers::pi * h / kHoursPerWeek + phase) +
        kDaySwing * std::sin(2 * std::numbers::pi * h / kHoursPerDay + 2 * phase);
    // The percentage is rounded before the multiplication, so a price is a multiple of its base.
    // Resource 0 at hour 6 gives 110 + 4.2 + 9 = 123.2, so 123. The swings reach at most 138
    // percent, so the highest base price of 4 stays at or below 552 and fits 16 bits.
    return static_cast<uint16_t>(kBasePrice[r] * std::lround(percent));
}

uint64_t resourceBuyTotal(uint64_t quantity, uint64_t price) {
    // Takes 1.3 percent of quantity times price, rounded up by the added 9999. At a price of 110,
    // 1000 units cost exactly 1430, while a single unit comes to 1.43 and costs 2. The product
    // needs 64 bits: 250,000 units at 552 make 17,940,000,000 before the division.
    return (quantity * price * 130 + 9999) / 10000;
}

Outpost sessionOutpost(std::string_view pilot) {
    Outpost outpost;
    outpost.stock = kSessionStock;
    outpost.nextListingId = kFirstListingId;
    outpost.sequence = kFirstOutpostSequence;
    // A name the client would not take as a seller's would cost it every market update.
    outpost.pilot = checkPilotName(pilot) == PilotNameOk ? pilot : kStandInSeller;
    for (const ListingSeed& seed : kSessionListings) {
        OutpostListing l;
        l.id = outpost.nextListingId++;
        l.price = seed.price;
        l.item = fittedItem(seed.kind, seed.quality, seed.rolled);
        // Set before the seller below, which is chosen by it.
        l.own = seed.seller == nullptr;
        l.seller = l.own ? outpost.pilot : seed.seller;
        l.heldForCollection = seed.held;
        outpost.listings.push_back(std::move(l));
    }
    return outpost;
}

MarketQuery readMarketQuery(std::span<const uint8_t> order) {
    MarketQuery q;
    // An order of another size yields the default query, since the offsets below hold only for the
    // full length.
    if (order.size() != kOrderSize) return q;
    q.ownListings = order[kOrderOwnAt] != 0;
    q.typeFilter = order[kOrderTypeAt];
    q.rarityFilter = order[kOrderRarityAt];
    q.sort = order[kOrderSortAt];
    q.page = std::min(loadU32At(order, kOrderPageAt), kMostPage);
    return q;
}

// Filters and sorts without copying the listings. The pointers lead into outpost.listings, so use
// them before anything is added or erased. A filter value of 255 lets everything through, and the
// filters combine: a listing must pass all of them.
std::vector<const OutpostListing*> selectListings(const Outpost& outpost,
                                                  const MarketQuery& query) {
    std::vector<const OutpostListing*> chosen;
    for (const OutpostListing& l : outpost.listings) {
        if (query.ownListings && !l.own) continue;
        if (query.typeFilter != 255 && l.item.kind != query.typeFilter) continue;
        if (query.rarityFilter != 255 && rarityTier(l.item.quality) != query.rarityFilter) continue;
        chosen.push_back(&l);
    }
    std::stable_sort(chosen.begin(), chosen.end(),
                     [&](const OutpostListing* a, const OutpostListing* b) {
                         return outranks(*a, *b, query.sort);
                     });
    return chosen;
}

std::vector<uint8_t> marketUpdateMessage(Outpost& outpost, const MarketQuery& query,
                                         uint32_t echoed, uint32_t instance, uint64_t hour,
                                         uint64_t balance, std::string_view status, bool filled) {
    MessageBuilder m(MessageType::MarketUpdate, kUpdateSize);
    // Incremented before use, so the first update carries 70001 and each later one a higher
    // number.
    m.u32(kUpdateSequenceAt, ++outpost.sequence).u32(kUpdateEchoAt, echoed);
    m.u32(kUpdateInstanceAt, instance).u8(kUpdateLayerAt, kAnchorLayer);
    m.u8(kUpdateFilledAt, filled ? 1 : 0);
    const std::vector<const OutpostListing*> chosen = selectListings(outpost, query);
    // A page past the last shows the last one, and says so.
    const uint32_t pages = std::max<uint32_t>(
        1,
        static_cast<uint32_t>((chosen.size() + kOutpostPageListings - 1) / kOutpostPageListings));
    // With nothing chosen there is still one page, so this gives page 0 with a count of 0 and
    // pages - 1 cannot wrap.
    const uint32_t page = std::min(query.page, pages - 1);
    const size_t first = static_cast<size_t>(page) * kOutpostPageListings;
    // The last page may be short: at 12 listings a page, 15 chosen make two pages, and page 1
    // starts at 12 and holds 3. The inner minimum keeps the unsigned subtraction from going below
    // zero.
    const size_t count =
        std::min(kOutpostPageListings, chosen.size() - std::min(first, chosen.size()));
    m.u8(kUpdateCountAt, static_cast<uint8_t>(count)).u32(kUpdatePageAt, page);
    m.u32(kUpdateTotalAt, static_cast<uint32_t>(chosen.size()));
    m.u64(kUpdateHourAt, hour).u64(kUpdateLiveStartAt, hour - kOutpostLiveHours);
    m.u64(kUpdateBalanceAt, balance);
    for (size_t r = 0; r < kOutpostResources; ++r) {
        m.u32(kUpdateStockAt + 4 * r, outpost.stock[r]);
        m.u16(kUpdatePriceAt + 2 * r, outpostPrice(r, hour));
        // The history's last hour is the current one.
        for (size_t h = 0; h < kOutpostHistoryHours; ++h)
            m.u16(kUpdateHistoryAt + kPriceRowBytes * h + 2 * r,
                  outpostPrice(r, hour - (kOutpostHistoryHours - 1) + h));
    }
    for (size_t i = 0; i < count; ++i)
        writeListing(m, kUpdateListingsAt + i * kListingBytes, *chosen[first + i]);
    m.text(kUpdateTextAt, status.substr(0, kUpdateTextBytes - 1));
    // A member of a local object is not moved on return by itself, so without std::move the whole
    // message would be copied.
    return std::move(m.bytes);
}

MarketAnswer answerMarketOrder(Outpost& outpost, Starbase& starbase, std::span<const uint8_t> order,
                               uint32_t instance, uint64_t hour) {
    MarketAnswer answer;
    // Checked first because every load below reads at a fixed offset.
    if (order.size() != kOrderSize) {
        answer.line = "market_order unreadable";
        return answer;
    }
    const uint8_t kind = order[kOrderKindAt];
    const uint8_t resource = order[kOrderResourceAt];
    const uint32_t quantity = loadU32At(order, kOrderQuantityAt);
    const uint64_t orderHour = loadU64At(order, kOrderHourAt);
    const uint64_t listing = loadU64At(order, kOrderListingAt);
    const uint64_t price = loadU64At(order, kOrderPriceAt);
    // Read from the order now but applied to the listings only when the reply is built, so a
    // purchase or a new listing already shows in the list sent back.
    const MarketQuery query = readMarketQuery(order);
    char line[192];
    std::snprintf(line, sizeof line,
                  "market_order kind=%u resource=%u quantity=%u hour=%s price=%llu listing=%llu "
                  "page=%u",
                  kind, resource, quantity, hourWord(orderHour, hour),
                  static_cast<unsigned long long>(price), static_cast<unsigned long long>(listing),
                  query.page);
    answer.line = line;
    // A sale leaves with a log line but no reply and no change flags, before any handler runs.
    if (kind == kSellResourceKind) {
        answer.line += " unanswered";
        return answer;
    }

    OrderResult result;
    switch (kind) {
        case kMarketQueryKind:
            // Only a visit's first answer speaks; later refreshes leave the pilot's status line.
            if (!outpost.greeted) result.status = "LOCAL MARKET CONNECTED · PRICES FOR THIS HOUR";
            outpost.greeted = true;
            break;
        case kBuyResourceKind:
            result = buyResource(outpost, starbase, resource, quantity, orderHour, hour);
            break;
        case kListItemKind:
            result = listCargoItem(outpost, starbase, order[kOrderCargoIndexAt], price);
            break;
        case kBuyListingKind:
        case kCancelListingKind:
        case kCollectListingKind:
            result = actOnListing(outpost, starbase, kind, listing);
            break;
        default:
            result = refused("THE STATION SHOP IS CLOSED AT THIS OUTPOST");
            break;
    }
    // A query is never filled, so without the kind test each one would be logged as refused.
    if (kind != kMarketQueryKind && !result.filled) answer.line += " refused";
    answer.shipChanged = result.shipChanged;
    answer.balanceChanged = result.balanceChanged;
    // Refused orders get this full update too, with the reason as its status. The order's sequence
    // is echoed so the client can match the answer to its request.
    answer.reply = marketUpdateMessage(outpost, query, loadU32At(order, kOrderSequenceAt), instance,
                                       hour, starbase.balance, result.status, result.filled);
    return answer;
}

}  // namespace halcyra::testing
