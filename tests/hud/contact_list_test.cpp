/*
 * Establishes which contact list the HUD reads and how the server's contacts reach it. findContact
 * looks up an id and kind in either the client's own list or the server's, depending on the online
 * flag and the wreckage field flag, and yields rocks only with a mining laser fitted. The
 * OnlineClient tests send an encoded transfer through applyStateTransfer and then networkStep, the
 * order needed before the contacts become visible. Pruning of target locks is checked against that
 * same list.
 */
#include "hud/targets/contact_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/game_client.h"
#include "hud/targets/target_locks.h"
#include "sim/events/network_step.h"
#include "tests/support/contact_records.h"
#include "tests/support/message_builder.h"
#include "tests/support/transfer_payloads.h"
#include "tests/support/zone_layout_messages.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// The transfers and the client's zone state both carry this instance id, so the delivered contacts
// belong to the zone the client is in.
constexpr uint32_t kInstance = kFixtureLayoutInstance;

SensorContact contactOf(uint32_t id, uint8_t kind) {
    SensorContact c;
    c.id = id;
    c.kind = kind;
    // The position encodes the id, contact 11 standing at x = 110, so a test can tell which
    // contact it was given.
    c.x = 10.0f * static_cast<float>(id);
    c.radius = 30;
    return c;
}

void fitMiningLaser(GameClient& client) {
    ModuleSlot& slot = client.moduleSlots[3];
    slot.kind = kind::MiningLasers;
    slot.present = 1;
}

// A client whose own list and the server's list hold different contacts: pilot 1 and rock 2
// are the client's, pilot 11 and rock 12 the server's.
struct TwoLists {
    // The ids of the two lists do not overlap, so a hit on an id shows which list was read.
    GameClient client;
    TwoLists() {
        client.localContacts = {contactOf(1, kContactPilot), contactOf(2, kContactAsteroid)};
        const SensorContact server[] = {contactOf(11, kContactPilot),
                                        contactOf(12, kContactAsteroid)};
        holdServerContacts(client, server, kInstance);
    }
};

TEST(FindContact, ReadsTheListOfTheModeAndRocksOnlyWithAMiningLaser) {
    struct Case {
        const char* what;
        uint8_t online;
        uint8_t wreckageField;
        bool miningLaser;
        ContactRef ref;
        bool found;
    };
    // The server's list is read only when online and outside the wreckage field. In the last row
    // id 11 exists, but as a pilot, so a lookup by id alone would wrongly succeed.
    const Case cases[] = {
        {"offline: the client's own pilot", 0, 0, false, {1, kContactPilot}, true},
        {"offline: not the server's pilot", 0, 0, false, {11, kContactPilot}, false},
        {"online: the server's pilot", 1, 0, false, {11, kContactPilot}, true},
        {"online: not the client's own pilot", 1, 0, false, {1, kContactPilot}, false},
        {"online in the wreckage field: the client's own", 1, 1, false, {1, kContactPilot}, true},
        {"online in the wreckage field: not the server's", 1, 1, false, {11, kContactPilot}, false},
        {"online: a rock without a mining laser", 1, 0, false, {12, kContactAsteroid}, false},
        {"online: a rock with a mining laser", 1, 0, true, {12, kContactAsteroid}, true},
        {"offline: a rock without a mining laser", 0, 0, false, {2, kContactAsteroid}, false},
        {"offline: a rock with a mining laser", 0, 0, true, {2, kContactAsteroid}, true},
        {"online: the right id under another kind", 1, 0, false, {11, kContactMachineShip}, false},
    };
    for (const Case& c : cases) {
        TwoLists w;
        w.client.networkStarted = c.online;
        w.client.inAlienWreckageField = c.wreckageField;
        if (c.miningLaser) fitMiningLaser(w.client);
        const SensorContact* found = findContact(&w.client, c.ref);
        EXPECT_EQ(found != nullptr, c.found) << c.what;
        if (found) {
            // Guards against a non-null result that points at some other contact.
            EXPECT_EQ(found->x, 10.0f * static_cast<float>(c.ref.id)) << c.what;
        }
    }
}

TEST(FindContact, AMiningLaserCountsOnlyWhenPresent) {
    TwoLists w;
    fitMiningLaser(w.client);
    // The slot still names a mining laser; clearing present alone must hide the rock again.
    w.client.moduleSlots[3].present = 0;
    EXPECT_EQ(findContact(&w.client, {2, kContactAsteroid}), nullptr);
}

// The server's contacts as a target-lock transfer delivers them, through the network step.
struct OnlineClient : ::testing::Test {
    GameClient client;
    // Refers into client.network, so it has to be declared after client: members are initialised
    // in the order of their declaration.
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    void SetUp() override {
        client.networkStarted = 1;
        client.frontEndState = 3;
        client.outOfWorld = 0;
        net.connectionState = ConnectionState::NetOnline;
        net.zoneLayout = fixtureLayout();
        net.zoneLayoutPresent = 1;
        net.zoneInstanceId = kInstance;
        net.zoneActive = 1;
    }
    // A kind-10 transfer of one record with every field of a contact set.
    void deliver(uint32_t transferId, uint32_t id) {
        // The payload is a four-byte record count followed by one 64-byte record. Offsets count
        // from the start of the payload, so the record's id is at 4 and its last byte, the
        // disposition, at 67.
        MessageBuilder m = payloadBuilder(4 + 64);
        m.u32(0, 1);
        m.u32(4, id).f32(8, -120.5f).f32(12, 340.25f).f32(16, 45).f32(20, 1.5f);
        m.u16(28, 730).u8(30, kContactMachineShip);
        m.u8(36, 1).u8(38, 2).u8(39, 255).u8(40, 255).u8(41, 255);
        m.u8(66, 1).u8(67, 4);
        net.applyStateTransfer(
            completedTransfer({10, transferId, kInstance, 1100, kFixtureLayoutId}, m.bytes));
    }
    void step() { networkStep(&client, 0.016f, 0); }
};

TEST_F(OnlineClient, TheNetworkStepShowsTheServersContactsWithTheirFields) {
    deliver(60, 77);
    ASSERT_EQ(net.lockedTargets.entries.size(), 1u) << "the transfer was applied";
    // Applying the transfer fills only the network state's list; the contacts the HUD reads change
    // in networkStep.
    EXPECT_TRUE(currentContacts(&client).empty()) << "not before the next step";
    step();
    ASSERT_EQ(currentContacts(&client).size(), 1u);
    const SensorContact* c = findContact(&client, {77, kContactMachineShip});
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->x, -120.5f);
    EXPECT_FLOAT_EQ(c->y, 340.25f);
    EXPECT_FLOAT_EQ(c->radius, 45.0f);
    EXPECT_FLOAT_EQ(c->heading, 1.5f);
    EXPECT_EQ(c->distance, 730);
    EXPECT_EQ(c->hostility, 1);
    EXPECT_EQ(c->threat, 2);
    EXPECT_EQ(c->factionShip, 1);
    EXPECT_EQ(c->disposition, 4);

    // The second transfer lists contact 78 alone. Contact 77 has to vanish, since a transfer
    // replaces the list and is not merged into it.
    deliver(61, 78);
    step();
    EXPECT_EQ(findContact(&client, {77, kContactMachineShip}), nullptr) << "replaced whole";
    EXPECT_NE(findContact(&client, {78, kContactMachineShip}), nullptr);
}

TEST_F(OnlineClient, LocksOnTheServersContactsSurviveThePruning) {
    deliver(60, 77);
    step();
    pruneTargetLocks(&client);
    // Contact 77 was delivered by the server and pilot 5 was not, so exactly one of the two locks
    // may remain, and the selection on 77 with it.
    client.lockedTargets = {{77, kContactMachineShip}, {5, kContactPilot}};
    client.selectedTarget = {77, kContactMachineShip};
    pruneTargetLocks(&client);
    // Must stop the test on failure, because the next check indexes the first element.
    ASSERT_EQ(client.lockedTargets.size(), 1u) << "only the lock on what the server lists";
    EXPECT_EQ(client.lockedTargets[0].id, 77u);
    EXPECT_EQ(client.selectedTarget.id, 77u);
}

}  // namespace
}  // namespace halcyra
