// The stand-in's account starbase: a rename or a move into the vault changes what it holds and
// answers with messages the client takes, anything else changes nothing, every request is logged,
// and the own ship's state says whether the pilot is safe docked.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "net/pilot_messages.h"
#include "rules/byte_codec.h"
#include "rules/item_kinds.h"
#include "tests/e2e/fake_server_starbase.h"
#include "tests/support/message_builder.h"

namespace halcyra::testing {
namespace {

constexpr uint32_t kInstance = 4242;
constexpr uint32_t kPilot = 1234;
constexpr uint32_t kRequest = 31;

std::vector<uint8_t> transaction(uint8_t code, uint16_t index, std::string_view name) {
    MessageBuilder m(MessageType::StarbaseTransaction, 53);
    m.u32(8, kRequest).u32(12, kInstance).u8(16, code).u16(17, index).u16(19, 7).text(21, name);
    return std::move(m.bytes);
}

// The storage a PilotStorageUpdate hands over, after the client's own check.
std::unique_ptr<PilotStorage> storageOf(std::span<const uint8_t> m) {
    if (!isValidPilotStorageUpdate(m)) return nullptr;
    auto storage = std::make_unique<PilotStorage>();
    ByteReader in(m.subspan(20));
    if (!readPilotStorage(in, *storage)) return nullptr;
    return storage;
}

TEST(FakeServerStarbase, TheShipEntersWithAModuleInItsCargoAndAnEmptyVault) {
    const Starbase starbase = sessionStarbase(2);
    EXPECT_TRUE(starbase.ship.isValid());
    ASSERT_EQ(starbase.ship.cargoCount, 1);
    EXPECT_EQ(starbase.ship.cargo[0].kind, kind::CadencePulseCannon);
    EXPECT_TRUE(starbase.storage->isValid());
    EXPECT_EQ(starbase.storage->vaultCount, 0);
}

TEST(FakeServerStarbase, TransactionsChangeTheStorageAndCargoOrNothingAndAreAllLogged) {
    struct Case {
        const char* what;
        std::vector<uint8_t> request;
        const char* line;
        const char* shipName;  // after the answer
        uint8_t cargoCount;
        uint16_t vaultCount;
    };
    const Case cases[] = {
        {"a rename of the active ship", transaction(12, 0, "NEW NAME"),
         "starbase_transaction code=12 index=0 amount=7 name=NEW NAME", "NEW NAME", 1, 0},
        {"a rename to a blank name", transaction(12, 0, ""),
         "starbase_transaction code=12 index=0 amount=7 name= refused", "VIPER", 1, 0},
        {"the cargo item moved into the vault", transaction(1, 0, ""),
         "starbase_transaction code=1 index=0 amount=7 name=", "VIPER", 0, 1},
        {"a move of a stack the hold does not have", transaction(1, 1, ""),
         "starbase_transaction code=1 index=1 amount=7 name= refused", "VIPER", 1, 0},
        {"a code the stand-in does not carry out", transaction(7, 0, ""),
         "starbase_transaction code=7 index=0 amount=7 name= refused", "VIPER", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Starbase starbase = sessionStarbase(1);
        uint32_t shipSequence = 40;
        const StarbaseAnswer answer =
            answerStarbaseTransaction(starbase, c.request, kInstance, kPilot, shipSequence);
        EXPECT_EQ(answer.line, c.line);
        EXPECT_EQ(std::string(starbase.storage->activeShipName.data()), c.shipName);
        EXPECT_EQ(starbase.ship.cargoCount, c.cargoCount);
        EXPECT_EQ(starbase.storage->vaultCount, c.vaultCount);

        ASSERT_FALSE(answer.replies.empty()) << "the storage answers every request";
        const std::unique_ptr<PilotStorage> told = storageOf(answer.replies[0]);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(ByteReader(std::span(answer.replies[0]).subspan(8, 4)).u32(), kRequest);
        EXPECT_EQ(std::string(told->activeShipName.data()), c.shipName);
        EXPECT_EQ(told->vaultCount, c.vaultCount);
        if (c.vaultCount == 1) {
            EXPECT_EQ(told->vault[0].kind, kind::CadencePulseCannon);
        }

        const bool moved = c.cargoCount == 0;
        ASSERT_EQ(answer.replies.size(), moved ? 2u : 1u);
        if (!moved) continue;
        const std::vector<uint8_t>& cargo = answer.replies[1];
        EXPECT_TRUE(isValidActiveShipUpdate(cargo));
        EXPECT_EQ(cargo[1408], 1) << "only the cargo: the docked ship stays docked";
        EXPECT_EQ(ByteReader(std::span(cargo).subspan(8, 4)).u32(), 41u);
        EXPECT_EQ(shipSequence, 41u);
        ShipRecord ship;
        ASSERT_TRUE(decodeShipRecord(std::span(cargo).subspan(24), ship));
        EXPECT_EQ(ship.cargoCount, 0);
    }
}

TEST(FakeServerStarbase, AShortRequestIsLoggedAndChangesNothing) {
    Starbase starbase = sessionStarbase(1);
    uint32_t shipSequence = 0;
    const StarbaseAnswer answer = answerStarbaseTransaction(starbase, std::vector<uint8_t>(20, 0),
                                                            kInstance, kPilot, shipSequence);
    EXPECT_EQ(answer.line, "starbase_transaction unreadable");
    EXPECT_TRUE(answer.replies.empty());
    EXPECT_EQ(starbase.ship.cargoCount, 1);
}

TEST(FakeServerStarbase, TheOwnShipStateIsSafeWhileDockedAndUnprotectedInFlight) {
    for (const bool docked : {true, false}) {
        SCOPED_TRACE(docked ? "docked" : "in flight");
        const MessageBuilder m = ownShipStateBuilder(5001, kInstance, 3, docked);
        EXPECT_TRUE(isValidOwnShipState(m.bytes));
        const std::span<const uint8_t> bytes(m.bytes);
        EXPECT_EQ(ByteReader(bytes.subspan(12, 4)).u32(), kInstance);
        EXPECT_EQ(bytes[27], docked ? 2 : 0) << "protected";
        EXPECT_EQ(bytes[28], docked ? 1 : 0) << "by docking";
        EXPECT_EQ(ByteReader(bytes.subspan(109, 4)).u32(), 3u) << "the locks it confirms";
    }
}

}  // namespace
}  // namespace halcyra::testing
