/*
 * These tests check how applyZoneEvents moves a zone layout from the network client into the
 * GameClient's world. The fixture puts a layout in place and fills the world with leftovers, then
 * each test calls applyZoneEvents as a frame would and looks at what changed. The layout's id and
 * revision, compared with the ones the client holds, decide between a full rebuild, a fresh copy
 * of the sites and no work.
 */
#include "sim/events/zone_events.h"

#include <gtest/gtest.h>

#include "client/game_client.h"
#include "net/network_client_impl.h"
#include "sim/zones/zone_bounds.h"
#include "tests/support/server_link.h"
#include "tests/support/zone_layout_messages.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// A client in the world whose network client holds the fixture layout, as a layout transfer
// leaves it.
struct ZoneEvents : ::testing::Test {
    GameClient client;
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    void SetUp() override {
        // The bounds are a global that a layout overwrites, so they are reset before and after
        // each test to keep one test's zone out of the next.
        zoneBounds = kOpenZoneBounds;
        for (ZoneEntity& e : client.entities)
            e.alive = 1;
        // One obstacle, one spark and the docked flag are leftovers whose removal shows that a
        // rebuild ran.
        client.obstacles.push_back({});
        client.sparks.push_back({});
        client.docked = 1;
        net.applyStateTransfer(completedTransfer({0, 7}, zoneLayoutMessage(fixtureLayout())));
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // layout.
        ASSERT_NE(client.network.zoneLayout(), nullptr);
    }
    void TearDown() override { zoneBounds = kOpenZoneBounds; }
};

TEST_F(ZoneEvents, ANewLayoutRebuildsTheWorldOnce) {
    applyZoneEvents(&client);
    EXPECT_EQ(client.zoneInstanceId, kFixtureLayoutInstance);
    EXPECT_EQ(client.heldLayoutId, kFixtureLayoutId);
    EXPECT_EQ(zoneBounds.halfExtentX, 3000);
    EXPECT_EQ(zoneBounds.wrapX, 0);
    EXPECT_EQ(client.entities[0].alive, 1) << "the own ship stays";
    EXPECT_EQ(client.entities[1].alive, 0);
    EXPECT_EQ(client.entities[177].alive, 0);
    EXPECT_TRUE(client.obstacles.empty());
    EXPECT_TRUE(client.sparks.empty());
    EXPECT_EQ(client.docked, 0);
    ASSERT_EQ(client.terrainTiles.size(), 1u);
    EXPECT_EQ(client.terrainTiles[0].columns, 4);
    EXPECT_EQ(client.terrainTiles[0].cells[6], 1);
    EXPECT_EQ(client.nexusDockPoint.x, 1500);
    EXPECT_EQ(client.nexusDockRadius, 190);
    // An absent site is placed far outside the zone, whose half extent is 3000, so the ship can't
    // come within its docking radius.
    EXPECT_GT(client.forgeDockPoint.x, 1.0e6f) << "no forge in this zone";
    EXPECT_EQ(client.tradingOutpostPresent, 0);

    // The same layout on the next frame leaves the world alone.
    client.obstacles.push_back({});
    // The rebuild emptied both lists, so these new entries would vanish if the same layout were
    // applied twice.
    client.sparks.push_back({});
    applyZoneEvents(&client);
    EXPECT_EQ(client.obstacles.size(), 1u);
    EXPECT_EQ(client.sparks.size(), 1u);
}

TEST_F(ZoneEvents, TheLayoutWaitsWhileMovingBetweenZones) {
    client.zoneTransitionState = 2;
    applyZoneEvents(&client);
    EXPECT_EQ(client.heldLayoutId, 0u);
    EXPECT_EQ(client.obstacles.size(), 1u);
    client.zoneTransitionState = 0;
    // The held-back layout stays with the network client, so the first call after the transition
    // picks it up.
    applyZoneEvents(&client);
    EXPECT_EQ(client.heldLayoutId, kFixtureLayoutId);
}

TEST_F(ZoneEvents, ARevisedLayoutCopiesItsSitesAgain) {
    applyZoneEvents(&client);
    ZoneLayout revised = fixtureLayout();
    revised.sites[1].x = -1500;
    // Writing the layout directly leaves its revision unchanged, so the moved site must not be
    // noticed yet.
    net.zoneLayout = revised;
    applyZoneEvents(&client);
    EXPECT_EQ(client.nexusDockPoint.x, 1500) << "same revision";
    net.zoneLayoutRevision = 3;
    client.obstacles.push_back({});
    applyZoneEvents(&client);
    EXPECT_EQ(client.nexusDockPoint.x, -1500);
    EXPECT_EQ(client.heldLayoutRevision, 3u);
    EXPECT_EQ(client.obstacles.size(), 1u) << "a revision is not a new zone";
}

TEST_F(ZoneEvents, TheAcknowledgementIsAskedForEachFrameUntilSent) {
    // Without a connection every frame asks again and nothing is marked sent.
    for (int frame = 0; frame < 3; ++frame)
        applyZoneEvents(&client);
    EXPECT_EQ(net.layoutAcknowledged, 0);

    ServerLink link;
    std::string error;
    ASSERT_TRUE(link.attach(client.network, &error)) << error;
    applyZoneEvents(&client);
    EXPECT_EQ(net.layoutAcknowledged, 1);
    // Further frames with the link up must not send again once layoutAcknowledged is set.
    for (int frame = 0; frame < 3; ++frame)
        applyZoneEvents(&client);
    const auto acks = link.received(MessageType::TransferAck, 1);
    ASSERT_EQ(acks.size(), 1u) << "sent once";
    EXPECT_EQ(acks[0][28], 0) << "kind 0";
    EXPECT_EQ(acks[0][29], 0) << "status 0";
}

}  // namespace
}  // namespace halcyra
