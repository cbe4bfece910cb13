/*
 * Exercises applyFittingResults end to end on a GameClient: a test describes a server answer in a
 * small struct, queue encodes it into a raw message image, and run applies what is pending and
 * leaves the client for inspection. Ship results and storage updates wait in two separate lists of
 * the network client, reached through NetworkClientAccess. The fixture starts docked, with a ship
 * that has a nonzero place, velocity and angle, so a kept value can be told from a reset one.
 * Pending shipyard state must be set before run, because the notice text depends on it.
 */
#include "sim/events/fitting_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/game_client.h"
#include "rules/fitting_rules.h"
#include "rules/item_kinds.h"
#include "tests/support/message_builder.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using testing::MessageBuilder;
using testing::NetworkClientAccess;

// Turns the builder's bytes into the fixed-size image the network client stores. std::copy does
// not check the target, so the builder must not be longer than the image; with a shorter one the
// tail stays zero.
template <MessageType T>
MessageImage<T> image(const MessageBuilder& b) {
    MessageImage<T> m{};
    std::copy(b.bytes.begin(), b.bytes.end(), m.begin());
    return m;
}

ItemRecord item(uint8_t kindCode) {
    ItemRecord r;
    r.kind = kindCode;
    r.quality = 50;
    r.size = 1;
    r.present = 1;
    return r;
}

// The defaults describe a successful, full result for a docked pilot. A test changes just the
// field it is about.
struct ShipResult {
    ShipRecord ship;
    uint32_t request = 0;
    uint8_t docked = 1;
    uint8_t spectator = 0;
    uint8_t cargoOnly = 0;
    uint8_t success = 1;
};

// The defaults pass every check: a ship is active and the knowledge count is small. An
// activeShipId of 0 or a count of 129 leads to the special paths tested below.
struct StorageUpdate {
    uint32_t sequence = 1;
    uint32_t activeShipId = 5;
    uint16_t knowledgeCount = 1;
    uint8_t shortNotice = 0;
    std::string notice;
    uint16_t vaultCount = 0;
    uint32_t vaultAlloy = 0;
};

struct FittingTest : ::testing::Test {
    GameClient client;
    // Refers into client, so it has to stay declared after it: members are initialised in
    // declaration order.
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    void SetUp() override {
        client.activeShipClass = 1;
        client.docked = 1;
        ZoneEntity& own = client.entities[0];
        own.x = 50;
        own.y = 60;
        own.vx = 7;
        own.vy = 8;
        own.angle = 1.2f;
    }

    void queue(const ShipResult& r) {
        MessageBuilder b(MessageType::ActiveShipUpdate, 1410);
        b.u32(16, r.request).raw(24, encodeShipRecord(r.ship));
        // The four flags are the last bytes of the 1410-byte message, 1406 to 1409. Moving one
        // means changing the size given to the builder too.
        b.u8(1406, r.docked).u8(1407, r.spectator).u8(1408, r.cargoOnly).u8(1409, r.success);
        net.activeShipUpdates.push_back(image<MessageType::ActiveShipUpdate>(b));
    }

    void queue(const StorageUpdate& u) {
        PilotStorage storage;
        storage.activeShipId = u.activeShipId;
        storage.vaultCount = u.vaultCount;
        // vaultCount is also the loop bound, so it may not exceed the number of entries the vault
        // array holds.
        for (int i = 0; i < u.vaultCount; ++i)
            storage.vault[i] = item(kind::Reactor);
        storage.vaultResources[0] = u.vaultAlloy;
        // The storage block is serialised on its own into a buffer of exactly its wire size, then
        // embedded at offset 20.
        std::vector<uint8_t> bytes(kPilotStorageSize);
        ByteWriter out(bytes);
        writePilotStorage(out, storage);
        MessageBuilder b(MessageType::PilotStorageUpdate, 38451);
        b.u32(8, u.sequence).u64(12, 0x1234).raw(20, bytes);
        b.u16(37614, u.knowledgeCount).u8(37616, 2).u32(37617, kHomeLayerCarrier).u8(37621, 3);
        b.u8(38385, u.shortNotice).text(38386, u.notice);
        net.pilotStorageUpdates.push_back(image<MessageType::PilotStorageUpdate>(b));
    }

    void run() {
        // Cleared first so that an expected text can only come from this run, not from an earlier
        // one in the same test.
        client.noticeText.clear();
        applyFittingResults(&client);
    }
};

struct ActionCase {
    const char* name;
    uint8_t action;
    uint8_t itemKind;
    uint8_t success;
    bool workshopOpen;
    std::string notice;  // empty: the install text is built from the slot
    // The values are -1 for no highlight, otherwise a slot index.
    int highlight;       // the slot highlighted afterwards; 9 stands for untouched
};

TEST_F(FittingTest, ActionResultsTellThePilotWhatHappened) {
    const std::string reactorName(itemKindName(kind::Reactor));
    const ActionCase cases[] = {
        {"install", kDockedActionInstall, kind::Reactor, 1, false, "", 2},
        {"recycle", kDockedActionRecycle, kind::Reactor, 1, false,
         reactorName + " RECYCLED INTO VAULT MATERIALS", -1},
        {"other success", kDockedActionNone, 0, 1, false, "SHIP SYSTEMS SYNCHRONIZED", 9},
        {"install refused", kDockedActionInstall, kind::Reactor, 0, false,
         "INSTALL REJECTED  CHECK SLOTS, HARDPOINTS, AND REACTOR", -1},
        {"recycle refused", kDockedActionRecycle, kind::Reactor, 0, false,
         "SALE REJECTED  CHECK CARGO SPACE", -1},
        {"stock target refused", kDockedActionNone, 0, 0, true,
         "STOCK TARGET REJECTED · CHECK CARGO SPACE AND MODULE", 9},
        {"other refused", kDockedActionNone, 0, 0, false, "ACTION REJECTED BY REALM SERVER", 9},
        {"install of a kind past the catalogue", kDockedActionInstall, 200, 1, false,
         "SHIP SYSTEMS SYNCHRONIZED", -1},
    };
    // One client serves all cases, so everything a result may change or consult is set again at
    // the top of each round.
    for (const ActionCase& c : cases) {
        client.pendingShipyardAction = c.action;
        client.pendingShipyardItemKind = c.itemKind;
        client.ammunitionWorkshopOpen = c.workshopOpen;
        client.refitTargetSlot = 9;
        client.screenTab = 0;
        ShipResult r;
        r.success = c.success;
        // Slots 0 and 1 are taken and no slot holds a reactor, so the install case expects the
        // first empty slot, 2, both in the highlight and in the label.
        r.ship.fittedSlots[0] = item(kind::CadencePulseCannon);
        r.ship.fittedSlots[1] = item(kind::CadencePulseCannon);
        queue(r);
        run();
        const std::string expected =
            c.notice.empty() ? reactorName + " INSTALLED IN " + slotLabel(1, 2) + " SLOT"
                             : c.notice;
        EXPECT_EQ(client.noticeText, expected) << c.name;
        // Cases without a pending install or recycle must leave the 9 alone, while refusals and
        // the unknown kind 200 end at -1.
        EXPECT_EQ(client.refitTargetSlot, c.highlight) << c.name;
        // The pending action is consumed by success and refusal alike; left standing, it would
        // colour the text of the next result.
        EXPECT_EQ(client.pendingShipyardAction, kDockedActionNone) << c.name;
        // Any install or recycle answer moves the screen to tab 2, even a refused one. Without a
        // pending action the tab stays at 0.
        EXPECT_EQ(client.screenTab, c.action == kDockedActionNone ? 0 : 2) << c.name;
    }
}

TEST_F(FittingTest, InstallHighlightsTheSlotHoldingTheKind) {
    client.pendingShipyardAction = kDockedActionInstall;
    client.pendingShipyardItemKind = kind::Reactor;
    ShipResult r;
    r.ship.fittedSlots[0] = item(kind::CadencePulseCannon);
    // The reactor sits behind empty slots 1 to 3, so a highlight at 4 shows that the slot's
    // content decides, not the first gap.
    r.ship.fittedSlots[4] = item(kind::Reactor);
    queue(r);
    run();
    EXPECT_EQ(client.refitTargetSlot, 4);
    EXPECT_FLOAT_EQ(client.refitFlashTimer, 2.4f);
}

TEST_F(FittingTest, ResultAlreadyReportedByStorageShowsNoSecondNotice) {
    StorageUpdate u;
    u.sequence = 77;
    u.notice = "VAULT UPDATED";
    queue(u);
    ShipResult r;
    // The request number equals the storage sequence, which marks both messages as answers to one
    // action. The storage text wins, and the remembered sequence is back at 0 afterwards.
    r.request = 77;
    queue(r);
    run();
    EXPECT_EQ(client.noticeText, "VAULT UPDATED");
    EXPECT_EQ(client.lastStorageSequence, 0u);
}

TEST_F(FittingTest, CargoOnlyResultReplacesTheHoldAndNothingElse) {
    client.selectedCargoEntry = 4;
    client.cargoEntries.assign(6, item(kind::Reactor));
    client.moduleSlots[0] = {kind::Reactor, 40, 1, 1, 0, {}, 0};
    ShipResult r;
    r.cargoOnly = 1;
    r.docked = 0;
    r.ship.cargoCount = 2;
    r.ship.cargo[0] = item(kind::Capacitor);
    r.ship.cargo[1] = item(kind::Capacitor);
    // The sent entry says absent, yet the client must hold it as present: cargoCount decides which
    // entries exist.
    r.ship.cargo[1].present = 0;
    queue(r);
    run();
    ASSERT_EQ(client.cargoEntries.size(), 2u);
    EXPECT_EQ(client.cargoEntries[1].present, 1);
    // The selection was 4 and the new hold has 2 entries, so it is pulled back to the last index,
    // 1.
    EXPECT_EQ(client.selectedCargoEntry, 1);
    // The result carried docked 0, but a cargo-only result does not touch the docked state, the
    // modules or the motion.
    EXPECT_EQ(client.docked, 1);
    EXPECT_EQ(client.moduleSlots[0].present, 1);
    EXPECT_EQ(client.entities[0].vx, 7);
    EXPECT_EQ(client.noticeText, "");
}

TEST_F(FittingTest, FittingResultKeepsTheShipMovingWhereItWas) {
    // Undocked both before and after the result, so no transition happens and the flight goes on
    // unchanged.
    client.docked = 0;
    ShipResult r;
    r.docked = 0;
    queue(r);
    run();
    EXPECT_EQ(client.entities[0].x, 50);
    EXPECT_EQ(client.entities[0].vx, 7);
    EXPECT_EQ(client.entities[0].angle, 1.2f);
}

TEST_F(FittingTest, UndockedByTheResultStartsAtRest) {
    client.autopilot.cruiseThrottle = 1.0f;
    client.entities[0].thrust = 1;
    ShipResult r;
    // SetUp left the client docked, so this 0 is a transition. It stops the ship, turns it to
    // angle 0 and sets the throttle to 0.4.
    r.docked = 0;
    queue(r);
    run();
    const ZoneEntity& own = client.entities[0];
    EXPECT_EQ(client.docked, 0);
    EXPECT_EQ(own.vx, 0);
    EXPECT_EQ(own.vy, 0);
    EXPECT_EQ(own.angle, 0);
    EXPECT_EQ(own.thrust, 0);
    EXPECT_FLOAT_EQ(client.autopilot.cruiseThrottle, 0.4f);
}

TEST_F(FittingTest, StorageNoticeDurationFollowsItsByte) {
    struct Case {
        uint8_t shortNotice;
        std::string notice;
        float seconds;
    } const cases[] = {{1, "STORED", 2.6f}, {0, "STORED", 3.4f}, {0, "", 0.0f}};
    for (const Case& c : cases) {
        client.noticeTimer = 0;
        // Each round sends sequence 1 again and is still applied, so a repeated sequence does not
        // suppress a storage update.
        StorageUpdate u;
        u.shortNotice = c.shortNotice;
        u.notice = c.notice;
        queue(u);
        run();
        EXPECT_EQ(client.noticeText, c.notice);
        // An empty notice starts no timer, so the 0 set at the top of the round remains.
        EXPECT_FLOAT_EQ(client.noticeTimer, c.seconds) << c.notice;
        EXPECT_EQ(client.pilotStorageReceived, 1);
        EXPECT_EQ(client.storageCargoHash, 0x1234u);
    }
}

TEST_F(FittingTest, StorageWithoutActiveShipLeavesThePilotDocked) {
    client.screenTab = 1;
    StorageUpdate u;
    // No active ship means nothing to fly: the own entity is marked dead, the pilot stays docked
    // and the screen goes from tab 1 to 5.
    u.activeShipId = 0;
    queue(u);
    run();
    EXPECT_EQ(client.entities[0].alive, 0);
    EXPECT_EQ(client.docked, 1);
    EXPECT_EQ(client.screenTab, 5);
}

TEST_F(FittingTest, VaultSelectionStaysOnARow) {
    client.selectedVaultEntry = 40;
    StorageUpdate u;
    u.vaultCount = 3;
    u.vaultAlloy = 2500;  // three stacks
    queue(u);
    run();
    // Three items plus three alloy stacks make six rows, so the selection of 40 is pulled back to
    // the last index, 5.
    EXPECT_EQ(client.selectedVaultEntry, 5);
}

TEST_F(FittingTest, StorageWithKnowledgeCountPastTheListIsDropped) {
    StorageUpdate u;
    u.sequence = 9;
    // A count past the list rejects the whole message before anything is taken from it: neither
    // the received flag, the sequence nor the notice may change.
    u.knowledgeCount = 129;
    u.notice = "IGNORED";
    queue(u);
    run();
    EXPECT_EQ(client.pilotStorageReceived, 0);
    EXPECT_EQ(client.lastStorageSequence, 0u);
    EXPECT_EQ(client.noticeText, "");
}

}  // namespace
}  // namespace halcyra
