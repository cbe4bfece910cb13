// The stand-in's account starbase: a rename, a move into the vault, a forge purchase or a new ship
// changes what it holds and answers with messages the client takes, what it cannot carry out
// changes nothing, every request is logged, and the own ship's state says whether the pilot is
// safe docked.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "net/messages/pilot_messages.h"
#include "rules/byte_codec.h"
#include "rules/cargo_rules.h"
#include "rules/fitting_rules.h"
#include "rules/item_kinds.h"
#include "tests/e2e/fake_server_docking.h"
#include "tests/e2e/fake_server_starbase.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {
namespace {

constexpr uint32_t kInstance = 4242;
constexpr uint32_t kPilot = 1234;
constexpr uint32_t kRequest = 31;

// The fields lie end to end: request at 8, instance at 12, code at 16, index at 17, amount at 19
// and a name of up to 32 bytes from 21 to the end at 53. The amount is fixed at 7, which differs
// from the indexes used, so a log line that mixed up the two would be noticed.
std::vector<uint8_t> transaction(uint8_t code, uint16_t index, std::string_view name) {
    MessageBuilder m(MessageType::StarbaseTransaction, 53);
    m.u32(8, kRequest).u32(12, kInstance).u8(16, code).u16(17, index).u16(19, 7).text(21, name);
    return std::move(m.bytes);
}

// The storage a PilotStorageUpdate hands over, after the client's own check.
std::unique_ptr<PilotStorage> storageOf(std::span<const uint8_t> m) {
    // The whole message is checked before any of it is parsed. A null result means that the client
    // would not take it, and callers must test for that before reading the storage.
    if (!isValidPilotStorageUpdate(m)) return nullptr;
    auto storage = std::make_unique<PilotStorage>();
    // The storage record starts at byte 20, behind the fields of the message itself.
    ByteReader in(m.subspan(20));
    if (!readPilotStorage(in, *storage)) return nullptr;
    return storage;
}

TEST(FakeServerStarbase, TheShipEntersWithAModuleInItsCargoAndAnotherInTheVault) {
    // The vault and cargo counts of 1 found here are the starting point from which the transaction
    // tables below count.
    const Starbase starbase = sessionStarbase(2);
    EXPECT_TRUE(starbase.ship.isValid());
    ASSERT_EQ(starbase.ship.cargoCount, 1);
    EXPECT_EQ(starbase.ship.cargo[0].kind, kind::CadencePulseCannon);
    EXPECT_TRUE(starbase.storage->isValid());
    ASSERT_EQ(starbase.storage->vaultCount, 1);
    EXPECT_EQ(starbase.storage->vault[0].kind, kind::ShieldShunt);
}

TEST(FakeServerStarbase, TransactionsChangeTheStorageAndCargoOrNothingAndAreAllLogged) {
    struct Case {
        const char* what;
        std::vector<uint8_t> request;
        const char* line;
        const char* shipName;  // after the answer
        uint8_t cargoCount;
        uint16_t vaultCount;
        // Rows that name no balance start with the session's BURST and expect it untouched. A
        // purchase names both values, and the difference is the price: 50 for the slugs, 180 for
        // the missiles.
        uint64_t balanceBefore = kSessionBurstBalance;
        uint64_t balance = kSessionBurstBalance;  // after the answer
    };
    // The rows sit on the edges of the rules. Missiles at 180 are refused with 179 in hand, while
    // the tuning is sold for the last 1 BURST, so a balance equal to the price is enough. Stock
    // slot 18 is sold and slot 19 is past the list.
    const Case cases[] = {
        {"a rename of the active ship", transaction(12, 0, "NEW NAME"),
         "starbase_transaction code=12 index=0 amount=7 name=NEW NAME", "NEW NAME", 1, 1},
        {"a rename to a blank name", transaction(12, 0, ""),
         "starbase_transaction code=12 index=0 amount=7 name= refused", "VIPER", 1, 1},
        {"the cargo item moved into the vault", transaction(1, 0, ""),
         "starbase_transaction code=1 index=0 amount=7 name=", "VIPER", 0, 2},
        {"a move of a stack the hold does not have", transaction(1, 1, ""),
         "starbase_transaction code=1 index=1 amount=7 name= refused", "VIPER", 1, 1},
        {"a code the stand-in does not carry out", transaction(7, 0, ""),
         "starbase_transaction code=7 index=0 amount=7 name= refused", "VIPER", 1, 1},
        {"the forge's railgun slugs bought", transaction(22, 0, ""),
         "starbase_transaction code=22 index=0 amount=7 name=", "VIPER", 2, 1, kSessionBurstBalance,
         kSessionBurstBalance - 50},
        {"the forge's missiles bought", transaction(22, 1, ""),
         "starbase_transaction code=22 index=1 amount=7 name=", "VIPER", 2, 1, kSessionBurstBalance,
         kSessionBurstBalance - 180},
        {"the forge's frequency tuning bought for all the BURST left", transaction(22, 18, ""),
         "starbase_transaction code=22 index=18 amount=7 name=", "VIPER", 2, 1, 1, 0},
        {"missiles one BURST short of their price", transaction(22, 1, ""),
         "starbase_transaction code=22 index=1 amount=7 name= refused", "VIPER", 1, 1, 179, 179},
        {"a plating, which is fitted rather than delivered", transaction(22, 2, ""),
         "starbase_transaction code=22 index=2 amount=7 name= refused", "VIPER", 1, 1},
        {"a stock slot past the forge's list", transaction(22, 19, ""),
         "starbase_transaction code=22 index=19 amount=7 name= refused", "VIPER", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Starbase starbase = sessionStarbase(1);
        // Set before the request, because the price is checked against what the starbase holds at
        // that moment.
        starbase.balance = c.balanceBefore;
        uint32_t shipSequence = 40;
        const StarbaseAnswer answer =
            answerStarbaseTransaction(starbase, c.request, kInstance, kPilot, shipSequence);
        EXPECT_EQ(answer.line, c.line);
        EXPECT_EQ(std::string(starbase.storage->activeShipName.data()), c.shipName);
        EXPECT_EQ(starbase.ship.cargoCount, c.cargoCount);
        EXPECT_EQ(starbase.storage->vaultCount, c.vaultCount);
        EXPECT_EQ(starbase.balance, c.balance);
        // The flag must follow the balance itself, so renames, vault moves and refusals leave it
        // false.
        EXPECT_EQ(answer.balanceChanged, c.balance != c.balanceBefore);

        // Refused requests are included: the client learns the outcome from the storage, whether
        // anything changed or not.
        ASSERT_FALSE(answer.replies.empty()) << "the storage answers every request";
        const std::unique_ptr<PilotStorage> told = storageOf(answer.replies[0]);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(loadU32At(answer.replies[0], 8), kRequest);
        EXPECT_EQ(std::string(told->activeShipName.data()), c.shipName);
        // Checked in the decoded reply as well as in the starbase above, so a change that was made
        // but not sent would be caught.
        EXPECT_EQ(told->vaultCount, c.vaultCount);
        if (c.vaultCount == 2) {
            // A count of 2 occurs just for the cargo move, which must append the cannon at index 1
            // and leave the entry at 0 in place.
            EXPECT_EQ(told->vault[1].kind, kind::CadencePulseCannon) << "after the vault's module";
        }

        // The session starts with one stack, so any other count means that the cargo changed: 0
        // after the move to the vault, 2 after a purchase. A rename changes the storage alone and
        // gets one reply.
        const bool cargoChanged = c.cargoCount != 1;
        ASSERT_EQ(answer.replies.size(), cargoChanged ? 2u : 1u);
        if (!cargoChanged) continue;
        const std::vector<uint8_t>& cargo = answer.replies[1];
        EXPECT_TRUE(isValidActiveShipUpdate(cargo));
        EXPECT_EQ(cargo[1408], 1) << "only the cargo: the docked ship stays docked";
        // The counter starts at 40; the update carries the next number and the caller's variable
        // is moved on with it.
        EXPECT_EQ(loadU32At(cargo, 8), 41u);
        EXPECT_EQ(shipSequence, 41u);
        ShipRecord ship;
        ASSERT_TRUE(decodeShipRecord(std::span(cargo).subspan(24), ship));
        EXPECT_EQ(ship.cargoCount, c.cargoCount);
        EXPECT_TRUE(ship.isValid());
        if (c.cargoCount == 2) {
            // Reads the stock slot back out of the request, so the check fits any purchase row
            // without a column of its own.
            const uint16_t slot = loadU16At(c.request, 17);
            EXPECT_EQ(ship.cargo[1].kind, forgeStockItem(slot).item.kind)
                << "the stack the forge sells in that slot";
        }
    }
}

TEST(FakeServerStarbase, ANewShipGoesIntoAFreeHangarBayForItsPrice) {
    struct Case {
        const char* what;
        uint8_t code;
        uint16_t hullClass;
        const char* name;
        uint64_t balanceBefore;
        // Counts the bay of the active ship too: 2 leaves one free and 1 leaves none.
        uint8_t hangarBays;
        bool built;
        // The difference from the balance before is the price: 5000 - 3350 = 1650 for class 5,
        // 2100 for class 6 and 5000 - 4500 = 500 for the learned blueprint.
        uint64_t balance;  // after the answer
    };
    // Code 18 buys from the forge's list and code 10 builds from a learned blueprint. The refused
    // rows have enough BURST except for the one at 2099, so the others are stopped by the class,
    // the bay or the name.
    const Case cases[] = {
        {"a class the forge stocks", 18, 5, "FORGE ONE", 5000, 2, true, 3350},
        {"the forge's other class for exactly its price", 18, 6, "FORGE TWO", 2100, 2, true, 0},
        {"one BURST short", 18, 6, "FORGE TWO", 2099, 2, false, 2099},
        {"a class this forge does not stock", 18, 9, "GUNSHIP", 50000, 2, false, 50000},
        {"no free bay beside the active ship", 18, 5, "FORGE ONE", 5000, 1, false, 5000},
        {"no name", 18, 5, "", 5000, 2, false, 5000},
        {"a learned blueprint at its learned price", 10, 2, "STARTER", 5000, 2, true, 4500},
        {"a learned build past the blueprints", 10, 19, "BIG ONE", 90000, 2, false, 90000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Starbase starbase = sessionStarbase(1);
        starbase.balance = c.balanceBefore;
        starbase.storage->hangarBays = c.hangarBays;
        uint32_t shipSequence = 40;
        const StarbaseAnswer answer = answerStarbaseTransaction(
            starbase, transaction(c.code, c.hullClass, c.name), kInstance, kPilot, shipSequence);
        EXPECT_EQ(answer.line, "starbase_transaction code=" + std::to_string(c.code) +
                                   " index=" + std::to_string(c.hullClass) +
                                   " amount=7 name=" + c.name + (c.built ? "" : " refused"));
        EXPECT_EQ(starbase.balance, c.balance);
        // A build here always costs something, so the balance changes exactly when a ship is
        // built.
        EXPECT_EQ(answer.balanceChanged, c.built);
        EXPECT_EQ(shipSequence, 40u) << "the active ship is not touched";
        // The new ship goes into the hangar, which is part of the storage, so no ship update
        // follows even on success.
        ASSERT_EQ(answer.replies.size(), 1u);
        const std::unique_ptr<PilotStorage> told = storageOf(answer.replies[0]);
        ASSERT_NE(told, nullptr) << "a storage the client takes";
        EXPECT_TRUE(told->isValid());
        // The active ship is not counted as a hangar entry, so a refused build leaves 0 and a
        // successful one leaves 1.
        EXPECT_EQ(occupiedHangarCount(*told), c.built ? 1 : 0);
        if (!c.built) continue;
        const HangarEntry& bay = told->hangar[0];
        EXPECT_EQ(bay.ship.hullClass, c.hullClass);
        EXPECT_EQ(std::string(bay.name.data()), c.name);
        // The two ships belong to the same account and must be told apart by their ids.
        EXPECT_NE(bay.shipId, told->activeShipId);
        EXPECT_FALSE(hangarHasFreeBay(*told)) << "the new ship took the free bay";
    }
}

TEST(FakeServerStarbase, AShortRequestIsLoggedAndChangesNothing) {
    Starbase starbase = sessionStarbase(1);
    uint32_t shipSequence = 0;
    // 20 bytes reach past the index but end inside the amount at 19 and 20. The request cannot be
    // read, so it gets no storage reply, unlike a refused one.
    const StarbaseAnswer answer = answerStarbaseTransaction(starbase, std::vector<uint8_t>(20, 0),
                                                            kInstance, kPilot, shipSequence);
    EXPECT_EQ(answer.line, "starbase_transaction unreadable");
    EXPECT_TRUE(answer.replies.empty());
    EXPECT_EQ(starbase.ship.cargoCount, 1);
}

// The client holds an undock back while its hangar store is unanswered.
TEST(FakeServerStarbase, AHangarStoreIsConfirmedForTheRequestItAnswers) {
    const std::vector<uint8_t> m = hangarStoredMessage(77);
    EXPECT_TRUE(isValidHangarStoreResult(m)) << "stored, with a token";
    // The result repeats the request number, which is how the client can match it to the store it
    // is waiting for.
    EXPECT_EQ(loadU32At(m, 8), 77u);
    EXPECT_EQ(m[20], 0) << "stored";
}

TEST(FakeServerStarbase, TheOwnShipStateIsSafeWhileDockedAndUnprotectedInFlight) {
    for (const bool docked : {true, false}) {
        SCOPED_TRACE(docked ? "docked" : "in flight");
        const MessageBuilder m = ownShipStateBuilder(5001, kInstance, 3, docked);
        EXPECT_TRUE(isValidOwnShipState(m.bytes));
        // A view into the builder's bytes, so m has to stay alive and unchanged while it is read.
        const std::span<const uint8_t> bytes(m.bytes);
        EXPECT_EQ(loadU32At(bytes, 12), kInstance);
        // The protected state is 2 when docked, not 1, and the next byte gives docking as the
        // reason; both are 0 in flight.
        EXPECT_EQ(bytes[27], docked ? 2 : 0) << "protected";
        EXPECT_EQ(bytes[28], docked ? 1 : 0) << "by docking";
        EXPECT_EQ(loadU32At(bytes, 109), 3u) << "the locks it confirms";
    }
}

}  // namespace
}  // namespace halcyra::testing

namespace halcyra::testing {
namespace {

// A bought resource reaches the client only in the whole ship's record; that record must leave a
// docked pilot docked, or the client would take it as an undock.
TEST(FakeServerStarbase, TheWholeShipsRecordCarriesItsResourcesAndTheDockedFlag) {
    ShipRecord ship = sessionStarbase(2).ship;
    // Resources count in thousandths of a unit, so 30000 + 12000 makes the 42 units. Two different
    // amounts with zeros between them would show a swapped or shifted field.
    ship.resources = {30000, 0, 0, 12000};  // 42 units, within the cargo's room
    for (const bool docked : {true, false}) {
        SCOPED_TRACE(docked ? "docked" : "in flight");
        const std::vector<uint8_t> m = wholeShipUpdateMessage(9, kInstance, kPilot, ship, docked);
        EXPECT_TRUE(isValidActiveShipUpdate(m));
        EXPECT_EQ(m[1406], docked ? 1 : 0) << "the docked flag";
        EXPECT_EQ(m[1408], 0) << "the whole ship, not only the cargo";
        ByteReader in(std::span<const uint8_t>(m).subspan(24));
        const ShipRecord held = readShipRecord(in);
        // The reader notes a short or bad read instead of stopping, so the record can be trusted
        // to hold what was sent only after this check.
        ASSERT_TRUE(in.ok());
        EXPECT_EQ(held.resources, ship.resources);
    }
}

}  // namespace
}  // namespace halcyra::testing
