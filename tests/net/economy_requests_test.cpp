// The account starbase, market and depot requests as the game server receives them: exact
// bytes, the code and operation rules, the counters that move also for a refused request, and
// the zone the zone-bound ones need.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "net/requests/station_requests.h"
#include "rules/item_record.h"
#include "rules/ship_record.h"
#include "tests/rules/test_ships.h"
#include "tests/support/sender_link.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;
using T = MessageType;

using EconomySenders = SenderLink;

// Runs the starbase, market and depot senders through tables of cases and compares the results
// with the messages that arrived. Each loop reads the sequence counter just before a call, so its
// expectations are relative to that value, and collects the full bytes of the cases that should
// pass. A single comparison after the loop then checks number, order and content together, so a
// refused request that still went out fails there. The cases of a test share one client and one
// counter, so each case's sequence number depends on the cases before it.
struct StarbaseCase {
    const char* what;
    uint8_t code;
    uint16_t index, amount;
    std::string name;
    bool sent;
};

// A refused case still uses up a number, so the sent messages carry gaps: the first case takes 1,
// the refused second takes 2, and the third goes out with 3.
TEST_F(EconomySenders, StarbaseCodesCheckIndexAmountAndName) {
    // Several rows sit in pairs around a limit: cargo index 49 passes and 50 fails, and hull 7
    // passes with code 19 but not with 18. The name with a NUL inside needs the explicit length 3,
    // because a string built from the bare literal would end at "A". The \x01 escape ends
    // correctly only because K is not a hex digit; a name going on with A to F would be swallowed
    // by it.
    const std::vector<StarbaseCase> cases = {
        {"store the active ship", 8, 0, 0, "", true},
        {"store with an index", 8, 1, 0, "", false},
        {"cargo to vault, amount untested", 1, 49, 777, "", true},
        {"cargo index 50", 1, 50, 0, "", false},
        {"vault extension 500", 21, 500, 0, "", false},
        {"vault extension 600", 21, 600, 0, "", true},
        {"vault extension with an amount", 21, 600, 1, "", false},
        {"shipyard hull 7", 18, 7, 0, "NOVA", false},
        {"hull core hull 7", 19, 7, 0, "NOVA", true},
        {"rename to nothing", 12, 0, 0, "", false},
        {"rename", 12, 0, 0, "RED KESTREL", true},
        {"rename cut to 23 characters", 12, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true},
        {"rename with a control byte", 12, 0, 0, "RED\x01KESTREL", false},
        {"name with a NUL inside on a plain code", 1, 3, 0, std::string("A\0B", 3), false},
        {"forge ship without a count", 22, 3, 0, "", false},
        {"forge ship", 22, 18, 1, "", true},
        {"hangar of 17 places", 20, 17, 0, "", false},
        {"code 23", 23, 0, 0, "", false},
    };
    std::vector<std::vector<uint8_t>> expected;
    for (const StarbaseCase& c : cases) {
        // Must be read before the call, since both the counter check and the expected sequence are
        // built from it.
        const uint32_t before = counter(T::StarbaseTransaction);
        EXPECT_EQ(
            client.sendStarbaseTransaction(c.code, c.index, c.amount, c.name, 0x1122334455ull),
            c.sent)
            << c.what;
        EXPECT_EQ(counter(T::StarbaseTransaction), before + 1) << c.what;
        // A refused case adds nothing here, so the final comparison also proves that nothing was
        // received for it.
        if (!c.sent) continue;
        MessageBuilder m(T::StarbaseTransaction, 53);
        m.u32(8, before + 1).u32(12, kSenderZoneInstance).u8(16, c.code).u16(17, c.index);
        // The name field runs from 21 to 44, which is 24 bytes. Cutting at 23 keeps the last one
        // out of the text, so the 26 letters arrive as A to W. The 64-bit value at 45 then ends
        // the message at 53 bytes.
        m.u16(19, c.amount).text(21, c.name.substr(0, 23)).u64(45, 0x1122334455ull);
        expected.push_back(m.bytes);
    }
    EXPECT_EQ(receivedOf(T::StarbaseTransaction), expected);
}

// The inactive zone stays set for the second call, but the first call shows that it alone refuses
// nothing, so the second refusal comes from the zero instance.
TEST_F(EconomySenders, StarbaseNeedsAZoneInstanceButNotAnActiveZone) {
    net.zoneActive = 0;
    EXPECT_TRUE(client.sendStarbaseTransaction(17, 0, 0, "", 0));
    net.zoneInstanceId = 0;
    EXPECT_FALSE(client.sendStarbaseTransaction(17, 0, 0, "", 0));
    // Unlike the refusals for a bad code, index or name, this one happens before a number is
    // taken: the counter stays at the 1 of the first call.
    EXPECT_EQ(counter(T::StarbaseTransaction), 1u) << "a missing instance takes no sequence";
    EXPECT_EQ(receivedOf(T::StarbaseTransaction).size(), 1u);
}

// A valid cargo item: a stock propulsion system.
ItemRecord saleItem() {
    return ShipRecord().shipSystems[0];
}

// Builds an order with enough fields filled in that operations 0, 2, 6 and 8 pass unchanged. A
// table case can then spoil one field and be sure that this field caused the refusal.
MarketOrderImage marketOrder(uint8_t operation) {
    MessageBuilder m(T::MarketOrder, 126);
    // Both filter bytes hold 255, which is accepted although 54 in the first and 11 in the second
    // are refused. The quantity at 23, unit price at 31, listing at 39, amount at 47 and reference
    // at 55 are all nonzero, because some operation refuses a zero in several of them.
    m.u8(16, operation).u8(20, 255).u8(21, 255).u32(23, 1).u64(31, 5).u64(39, 9).u64(47, 1);
    m.u64(55, 3).raw(63, encodeItemRecord(saleItem())).text(78, "SLUG");
    MarketOrderImage image{};
    // The copy does not check the target's size, so the image has to hold all 126 bytes of the
    // builder.
    std::copy(m.bytes.begin(), m.bytes.end(), image.begin());
    return image;
}

// Some rules hold only for certain operations: byte 127 in the search text is refused for
// operations 0 and 4 but passes for 7 and 8.
TEST_F(EconomySenders, MarketOrdersAreCheckedWholeAndByOperation) {
    struct Case {
        const char* what;
        uint8_t operation;
        std::function<void(MarketOrderImage&)> change;
        bool sent;
    };
    const auto none = [](MarketOrderImage&) {};
    // The returned lambda copies the offset and value, because these parameters are gone by the
    // time the loop calls it.
    const auto byte = [](size_t at, uint8_t v) { return [=](MarketOrderImage& o) { o[at] = v; }; };
    const auto item = [](ItemRecord r) {
        // Writes over the item at offset 63, the same place where marketOrder put the stock one.
        return [=](MarketOrderImage& o) {
            const auto bytes = encodeItemRecord(r);
            std::copy(bytes.begin(), bytes.end(), o.begin() + 63);
        };
    };
    ItemRecord emptyAmmo = weaponItem(kind::BasicMissiles);
    emptyAmmo.quality = 35;
    emptyAmmo.reactorLoad = 0;
    emptyAmmo.params.fill(0);
    ItemRecord bullets = emptyAmmo;
    // The first parameter is all that separates the two stacks: with 0 the stack counts as empty
    // and cannot be listed, with 20 it can.
    bullets.params[0] = 20;
    ItemRecord boundWeapon = weaponItem(kind::CadencePulseCannon);
    boundWeapon.flags = 1;
    ItemRecord boundSystem = saleItem();
    // Sets the same lowest bit as on the weapon but keeps the other flags. The table expects a
    // listing to be refused for the weapon and accepted for the ship system.
    boundSystem.flags |= 1;
    // These checks stop the test early if a prepared item is invalid; otherwise a listing could be
    // refused for the wrong reason.
    ASSERT_TRUE(emptyAmmo.isValid(true) && emptyAmmo.isEmptyAmmoStack());
    ASSERT_TRUE(bullets.isValid(true) && boundSystem.isValid(true));
    ASSERT_TRUE(weaponItem(kind::CadencePulseCannon).isValid(true));
    const std::vector<Case> cases = {
        {"query", 0, none, true},
        {"query with byte 127 in the search", 0, byte(90, 127), false},
        {"listing change with byte 127 in the search", 4, byte(90, 127), false},
        {"station tuning with byte 127 in the search", 7, byte(90, 127), true},
        {"cash sale with byte 127 in the search", 8, byte(90, 127), true},
        {"search text without its last NUL", 0, byte(125, 'A'), false},
        {"operation 9", 9, none, false},
        {"category 4", 0, byte(17, 4), false},
        {"flag 2", 0, byte(19, 2), false},
        {"kind filter 53", 0, byte(20, 53), true},
        {"kind filter 54", 0, byte(20, 54), false},
        {"second filter 11", 0, byte(21, 11), false},
        {"sort 5", 0, byte(22, 5), false},
        {"page 100001", 0,
         [](MarketOrderImage& o) {
             // The page is little-endian from byte 27: 0xA1 + 0x86 * 256 + 1 * 65536 = 161 + 34304
             // + 65536 = 100001.
             o[27] = 0xA1;
             o[28] = 0x86;
             o[29] = 1;
         },
         false},
        {"order without a unit price", 1,
         [](MarketOrderImage& o) { std::fill_n(o.begin() + 31, 8, 0); }, false},
        {"order of 250001", 2,
         [](MarketOrderImage& o) {
             // Replaces the quantity 1 with 0x91 + 0xD0 * 256 + 3 * 65536 = 145 + 53248 + 196608 =
             // 250001.
             o[23] = 0x91;
             o[24] = 0xD0;
             o[25] = 3;
         },
         false},
        {"order", 2, none, true},
        {"listing an empty ammunition stack", 3, item(emptyAmmo), false},
        {"listing ammunition", 3, item(bullets), true},
        {"listing a bound weapon", 3, item(boundWeapon), false},
        {"listing the weapon unbound", 3, item(weaponItem(kind::CadencePulseCannon)), true},
        {"listing a bound ship system", 3, item(boundSystem), true},
        {"listing at cargo index 50", 3, byte(18, 50), false},
        {"buying listing 0", 4, [](MarketOrderImage& o) { std::fill_n(o.begin() + 39, 8, 0); },
         false},
        {"collecting a listing", 6, none, true},
        {"station tuning of 2", 7, byte(23, 2), false},
        {"cash sale without a reference", 8,
         [](MarketOrderImage& o) { std::fill_n(o.begin() + 55, 8, 0); }, false},
        {"cash sale over a billion", 8,
         [](MarketOrderImage& o) {
             // The four bytes form 0x3B9ACA01, which is 1000000001, one above a billion. The upper
             // half of the 64-bit field is already zero.
             o[47] = 0x01;
             o[48] = 0xCA;
             o[49] = 0x9A;
             o[50] = 0x3B;
         },
         false},
        {"cash sale", 8, none, true},
        {"a damaged head", 0, byte(6, 57), false},
    };
    std::vector<std::vector<uint8_t>> expected;
    for (const Case& c : cases) {
        // Each case starts from a fresh image, so neither an earlier change nor an earlier
        // sequence carries over.
        MarketOrderImage order = marketOrder(c.operation);
        c.change(order);
        const uint32_t before = counter(T::MarketOrder);
        const uint32_t id = client.sendMarketOrder(order);
        // The sender returns the sequence it used, and 0 means refused.
        EXPECT_EQ(id, c.sent ? before + 1 : 0u) << c.what;
        EXPECT_EQ(counter(T::MarketOrder), before + 1) << c.what;
        // The sequence and instance are written into the caller's image either way.
        MessageBuilder completed(T::MarketOrder, 126);
        // The whole image has to be laid down first, as it would otherwise cover the sequence and
        // instance written after it.
        completed.raw(0, order).u32(8, before + 1).u32(12, kSenderZoneInstance);
        EXPECT_EQ(std::vector<uint8_t>(order.begin(), order.end()), completed.bytes) << c.what;
        if (c.sent) expected.push_back(completed.bytes);
    }
    EXPECT_EQ(receivedOf(T::MarketOrder), expected);
}

// Neither an inactive zone nor a lost connection keeps this counter still, in contrast to the
// depot counter without a zone.
TEST_F(EconomySenders, MarketOrderCounterMovesEvenWithoutAZone) {
    net.zoneActive = 0;
    MarketOrderImage order = marketOrder(0);
    EXPECT_EQ(client.sendMarketOrder(order), 0u);
    EXPECT_EQ(counter(T::MarketOrder), 1u);
    net.connectionState = ConnectionState::NetOffline;
    EXPECT_EQ(client.sendMarketOrder(order), 0u);
    EXPECT_EQ(counter(T::MarketOrder), 2u);
    EXPECT_TRUE(receivedOf(T::MarketOrder).empty());
}

TEST_F(EconomySenders, DepotRequestsNeedADepotAndAnIdPastRefresh) {
    struct Case {
        const char* what;
        uint32_t depot;
        uint8_t mode;
        uint64_t id;
        bool sent;
    };
    // Refresh passes with id 0, while modes 1 and 3 need an id. The last row repeats the refresh
    // values with depot 0, so the depot alone decides it.
    const std::vector<Case> cases = {
        {"refresh", 71, 0, 0, true},
        {"claim", 71, 1, 0x99, true},
        {"claim without an id", 71, 1, 0, false},
        {"abandon without an id", 71, 3, 0, false},
        {"mode 4", 71, 4, 0x99, false},
        {"no depot", 0, 0, 0, false},
    };
    std::vector<std::vector<uint8_t>> expected;
    for (const Case& c : cases) {
        MessageBuilder m(T::DepotRequest, 33);
        m.u32(16, c.depot).u8(20, c.mode).u64(21, c.id).u32(29, 12);
        DepotRequestImage request{};
        // The image is copied before the sequence and instance are added to the builder, so the
        // client has to fill in both for the bytes to match.
        std::copy(m.bytes.begin(), m.bytes.end(), request.begin());
        const uint32_t before = counter(T::DepotRequest);
        EXPECT_EQ(client.sendDepotRequest(request), c.sent ? before + 1 : 0u) << c.what;
        EXPECT_EQ(counter(T::DepotRequest), before + 1) << c.what;
        m.u32(8, before + 1).u32(12, kSenderZoneInstance);
        if (c.sent) expected.push_back(m.bytes);
    }
    // An all-zero image lacks the message head and is refused for that.
    DepotRequestImage wrongHead{};
    EXPECT_EQ(client.sendDepotRequest(wrongHead), 0u);
    net.zoneActive = 0;
    // Read again after the wrong-head call, so the last counter check covers only the call without
    // a zone.
    const uint32_t before = counter(T::DepotRequest);
    DepotRequestImage request = defaultMessageImage<T::DepotRequest>();
    EXPECT_EQ(client.sendDepotRequest(request), 0u);
    // The unmoved counter tells this refusal from those in the table, which each moved it by one.
    EXPECT_EQ(counter(T::DepotRequest), before) << "without a zone nothing moves";
    EXPECT_EQ(receivedOf(T::DepotRequest), expected);
}

}  // namespace
}  // namespace halcyra
