/*
 * Checks that a zone left and entered again keeps its state, that a gate makes a new zone or
 * reopens a known one, and that bad indices change nothing. Each test starts from two generated
 * zones with zone 0 live, edits the client's live fields, then stores, activates or passes a gate.
 * The results are read from the live fields and from the records in client.zones. The restore test
 * stores before it switches, so that its edits are in the record when zone 0 returns.
 */
#include "sim/zones/local_zone.h"

#include <gtest/gtest.h>

#include "client/game_client.h"
#include "net/messages/zone_layout.h"
#include "sim/zones/zone_generator.h"
#include "zone_fixtures.h"

namespace halcyra {
namespace {

// Two layer zones as a world reset makes them, zone 0 live.
void makeTwoZones(GameClient* client) {
    client->rng.seed(321u);
    for (int i = 0; i < 2; ++i) {
        generateZone(client, i == 0 ? 0.0f : -0.08f, -1);
        ZoneRecord record;
        client->zones.push_back(std::move(resetZoneRecord(client, record)));
    }
    // A fatal assertion in a void helper returns from the helper alone, so the calling test still
    // runs on after a failure here.
    ASSERT_TRUE(activateLocalZone(client, 0));
}

TEST(LocalZone, StoredZoneIsRestoredAsItWasLeft) {
    GameClient client;
    makeTwoZones(&client);
    const uint64_t zone0 = testing::liveZoneHash(client);
    client.localPickups[0].active = 0;
    client.entities[3].hull = 12;
    client.sparks.push_back({});
    storeCurrentZone(&client);
    ASSERT_TRUE(activateLocalZone(&client, 1));
    EXPECT_NE(testing::liveZoneHash(client), zone0);
    EXPECT_TRUE(client.sparks.empty());
    ASSERT_TRUE(activateLocalZone(&client, 0));
    EXPECT_EQ(client.currentZoneKind, 0);
    // The zone hash leaves out the pickups' active flag, and the hull was edited after zone0 was
    // taken, so both edits are read back directly.
    EXPECT_EQ(client.localPickups[0].active, 0);
    EXPECT_EQ(client.entities[3].hull, 12);
    EXPECT_FALSE(activateLocalZone(&client, 2));
    EXPECT_FALSE(activateLocalZone(&client, -1));
    EXPECT_EQ(client.currentZoneKind, 0);
}

TEST(LocalZone, WreckageFieldIsNeverStored) {
    GameClient client;
    makeTwoZones(&client);
    client.inAlienWreckageField = 1;
    client.zoneIntensity = 0.44f;
    storeCurrentZone(&client);
    // Zone 0 was generated with intensity 0; reading 0.44 here would mean the wreckage field had
    // overwritten its record.
    EXPECT_EQ(client.zones[0].intensity, 0.0f);
    client.inAlienWreckageField = 0;
    client.currentZoneKind = 9;
    storeCurrentZone(&client);
    EXPECT_EQ(client.zones.size(), 2u);
}

TEST(LocalZone, OnwardGateMakesANewZoneWithAWayBack) {
    GameClient client;
    makeTwoZones(&client);
    client.selectedGateIndex = 0;  // zone 0's only gate: onward, unexplored
    ASSERT_EQ(client.gates[0].targetZoneIndex, -1);
    ASSERT_TRUE(enterSelectedGate(&client));
    ASSERT_EQ(client.zones.size(), 3u);
    EXPECT_EQ(client.currentZoneKind, 2);
    EXPECT_EQ(client.zones[0].gates[0].targetZoneIndex, 2);
    ASSERT_EQ(client.gates.size(), 2u);
    const ZoneGate& back = client.gates[0];
    EXPECT_EQ(back.kind, 1);
    EXPECT_EQ(back.targetZoneIndex, 0);
    EXPECT_EQ(client.entities[0].x, back.x + 95);
    EXPECT_EQ(client.entities[0].y, back.y);
    EXPECT_EQ(client.arrivalFlashTimer, 2.2f);
    EXPECT_GE(client.zoneIntensity, -0.34f);
    EXPECT_LE(client.zoneIntensity, 0.38f);

    // Back through the return gate: the known zone comes back without generating anything.
    const uint64_t zone2 = testing::liveZoneHash(client);
    client.selectedGateIndex = 0;
    ASSERT_TRUE(enterSelectedGate(&client));
    EXPECT_EQ(client.currentZoneKind, 0);
    EXPECT_EQ(client.zones.size(), 3u);
    // Zone 0's onward gate now leads to zone 2, which comes back as it was left.
    client.selectedGateIndex = 0;
    ASSERT_TRUE(enterSelectedGate(&client));
    EXPECT_EQ(client.currentZoneKind, 2);
    EXPECT_EQ(testing::liveZoneHash(client), zone2);
}

TEST(LocalZone, GateIndexOutOfRangeChangesNothing) {
    GameClient client;
    makeTwoZones(&client);
    // Zone 0 has one gate, so 1 is the first index past the end. UINT64_MAX would become -1 if it
    // were narrowed to a signed type.
    for (uint64_t index : {uint64_t{1}, uint64_t{7}, UINT64_MAX}) {
        client.selectedGateIndex = index;
        EXPECT_FALSE(enterSelectedGate(&client));
        EXPECT_EQ(client.currentZoneKind, 0);
        EXPECT_EQ(client.zones.size(), 2u);
    }
}

}  // namespace
}  // namespace halcyra
