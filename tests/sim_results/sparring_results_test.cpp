/*
 * Tests applySparringResult, which handles the duel and ring-out kinds, 12 to 14, among the entity
 * events. Its return value says whether the event was taken, not whether it had an effect: a
 * result for another instance is taken and ignored. The fixture sets the own pilot, instance and
 * ship looks, offer builds an event and passes it on, and addOtherPilot fills the zone list from
 * which another ship's looks are read. Effects show up in the notice, the control lock, the
 * explosion lists and the ring-out strikes.
 */
#include "sim/missions/sparring_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "client/game_client.h"
#include "net/messages/zone_snapshot.h"
#include "rules/ship_classes.h"
#include "sim/missions/training_arena.h"
#include "tests/support/message_builder.h"
#include "tests/support/network_client_access.h"

namespace halcyra {
namespace {

using testing::MessageBuilder;
using testing::NetworkClientAccess;

constexpr uint32_t kOwnPilot = 41;
constexpr uint32_t kOtherPilot = 42;
constexpr uint32_t kInstance = 900;

struct SparringTest : ::testing::Test {
    GameClient client;
    NetworkClientAccess::State& net = NetworkClientAccess::state(client.network);

    void SetUp() override {
        net.ownPilotId = kOwnPilot;
        client.zoneInstanceId = kInstance;
        client.activeShipClass = 6;
        // These digits give design code 34, which the ring-out test works out.
        client.designDigits = {1, 0, 2, 1};
        client.entities[0].angle = 0.75f;
        // Open input and held thrust let a test see that the end of a round releases the controls.
        client.commsInputOpen = 1;
        client.thrustHeld = 1;
    }

    // Only kind, pilot, instance and place vary; the other fields are the same in each event.
    // Returns what applySparringResult returns.
    bool offer(uint8_t kind, uint32_t pilot, uint32_t instance, float x, float y) {
        MessageBuilder b(MessageType::EntityEvent, 37);
        b.u32(8, 5).u8(12, kind).u32(13, pilot).u32(17, instance).u32(21, 1).u32(25, 0);
        b.f32(29, x).f32(33, y);
        EntityEventMessage m{};
        std::copy(b.bytes.begin(), b.bytes.end(), m.begin());
        return applySparringResult(&client, m);
    }

    void addOtherPilot(float heading, uint8_t hullClass, std::array<uint8_t, 4> design) {
        ZonePilot pilot{};
        MessageBuilder b(MessageType::EntityEvent, kZonePilotSize);
        // The builder serves only as a byte writer: whatever its constructor wrote is wiped, since
        // a pilot entry is not a message. The size must stay kZonePilotSize for the copy below.
        b.bytes.assign(kZonePilotSize, 0);
        b.u32(kZonePilotIdOffset, kOtherPilot).f32(kZonePilotHeadingOffset, heading);
        b.u8(kZonePilotHullClassOffset, hullClass);
        for (size_t i = 0; i < 4; ++i)
            b.u8(kZonePilotDesignOffset + i, design[i]);
        std::copy(b.bytes.begin(), b.bytes.end(), pilot.begin());
        net.zonePilots.push_back(pilot);
    }
};

struct DuelCase {
    const char* name;
    uint8_t kind;
    uint32_t pilot;
    uint32_t instance;
    // False for events that are taken but must change nothing.
    bool applied;
    bool victory;
    const char* notice;
};

TEST_F(SparringTest, DuelResultsAreTakenAndAppliedOnlyForThePilotHere) {
    const DuelCase cases[] = {
        {"victory", 13, kOwnPilot, kInstance, true, true, "SPARRING VICTORY · DUELIST DEFEATED"},
        {"defeat", 14, kOwnPilot, kInstance, true, false,
         "SPARRING DEFEAT · YOUR REAL SHIP IS SAFE"},
        {"another pilot", 13, kOtherPilot, kInstance, false, false, ""},
        {"another instance", 14, kOwnPilot, kInstance + 1, false, false, ""},
    };
    for (const DuelCase& c : cases) {
        // The client is shared by all cases, so effects of the previous one are removed before the
        // next event.
        client.noticeText.clear();
        client.controlLockCountdown = 0;
        client.explosionFlashes.clear();
        client.blastRings.clear();
        client.commsInputOpen = 1;
        // True in every case, including the two without effect, so that nothing else handles these
        // events.
        EXPECT_TRUE(offer(c.kind, c.pilot, c.instance, 300, -200)) << c.name;
        EXPECT_EQ(client.noticeText, c.notice) << c.name;
        EXPECT_EQ(client.controlLockCountdown, c.applied ? 2.4f : 0.0f) << c.name;
        EXPECT_EQ(client.commsInputOpen, c.applied ? 0 : 1) << c.name;
        const bool exploded = !client.blastRings.empty() || !client.explosionFlashes.empty();
        // Only a defeat shows an explosion, since it is the own ship that is lost.
        EXPECT_EQ(exploded, c.applied && !c.victory) << c.name;
        // The values below are not reset between cases, so after an ignored event they still show
        // the case before.
        if (!c.applied) continue;
        EXPECT_EQ(client.trainingVictory, c.victory ? 1 : 0) << c.name;
        EXPECT_EQ(client.trainingRingOut, 0) << c.name;
        EXPECT_EQ(client.controlLockViewPoint.x, 300) << c.name;
        EXPECT_EQ(client.controlLockViewPoint.y, -200) << c.name;
        EXPECT_EQ(client.thrustHeld, 0) << c.name;
    }
}

TEST_F(SparringTest, OtherEventKindsAreLeftToTheZoneEvents) {
    // 11 and 15 are the direct neighbours of the handled range 12 to 14.
    for (uint8_t kind : {0, 1, 11, 15})
        EXPECT_FALSE(offer(kind, kOwnPilot, kInstance, 0, 0)) << int(kind);
    EXPECT_TRUE(client.ringOutStrikes.empty());
    EXPECT_EQ(client.noticeText, "");
}

TEST_F(SparringTest, OwnRingOutMarksTheBorderAndEndsTheRound) {
    const ArenaMarker marker = trainingGroundsLayout(&client).markers.at(0);
    // Ten units beside the marker along x, so the direction outwards is purely +x.
    ASSERT_TRUE(offer(12, kOwnPilot, kInstance, marker.x + 10, marker.y));
    ASSERT_EQ(client.ringOutStrikes.size(), 1u);
    const RingOutStrike& s = client.ringOutStrikes[0];
    // The strike is placed 244 from the arena marker in the direction of the ship, while its
    // target stays where the ship was.
    EXPECT_FLOAT_EQ(s.markerX, marker.x + 244);
    EXPECT_FLOAT_EQ(s.markerY, marker.y);
    EXPECT_FLOAT_EQ(s.targetX, marker.x + 10);
    EXPECT_FLOAT_EQ(s.heading, 0.75f);
    EXPECT_EQ(s.hullClass, 6);
    EXPECT_FLOAT_EQ(s.sizeValue, shipClass(6).drawSize);
    // The design digits 1, 0, 2, 1 are read as a base-three number: 1*27 + 0*9 + 2*3 + 1 = 34.
    EXPECT_EQ(s.designCode, 27 + 6 + 1);
    EXPECT_EQ(s.own, 1);
    EXPECT_EQ(s.struck, 0);
    EXPECT_EQ(client.trainingRingOut, 1);
    EXPECT_EQ(client.trainingVictory, 0);
    EXPECT_FLOAT_EQ(client.controlLockCountdown, 2.4f);
    EXPECT_EQ(client.noticeText, "ELIMINATED · OUT OF BOUNDS · NO SHIP LOSS");
}

TEST_F(SparringTest, RingOutOfAnotherPilotAddsItsMarkerWithoutNotice) {
    addOtherPilot(2.0f, 30, {2, 2, 2, 2});
    ASSERT_TRUE(offer(12, kOtherPilot, kInstance, 10, 10));
    ASSERT_EQ(client.ringOutStrikes.size(), 1u);
    const RingOutStrike& s = client.ringOutStrikes[0];
    EXPECT_FLOAT_EQ(s.heading, 2.0f);
    // The hull class is kept as sent, although 30 is past the table; only the lookup of the size
    // falls back.
    EXPECT_EQ(s.hullClass, 30);
    EXPECT_FLOAT_EQ(s.sizeValue, shipClass(1).drawSize);  // a class past the table reads as 1
    // The digits 2, 2, 2, 2 give 54 + 18 + 6 + 2 = 80, the highest code for digits 0 to 2.
    EXPECT_EQ(s.designCode, 80);
    EXPECT_EQ(s.own, 0);
    EXPECT_EQ(client.noticeText, "");
    EXPECT_EQ(client.controlLockCountdown, 0.0f);
}

TEST_F(SparringTest, RingOutOfAnUnlistedPilotKeepsTheOwnLooks) {
    ASSERT_TRUE(offer(12, kOtherPilot, kInstance, 10, 10));
    ASSERT_EQ(client.ringOutStrikes.size(), 1u);
    // The pilot is not in the zone list, so the strike keeps the own ship's class 6, but it is
    // still not marked as own.
    EXPECT_EQ(client.ringOutStrikes[0].hullClass, 6);
    EXPECT_EQ(client.ringOutStrikes[0].own, 0);
}

TEST_F(SparringTest, RingOutInAnotherInstanceIsTakenWithoutEffect) {
    EXPECT_TRUE(offer(12, kOwnPilot, kInstance + 1, 10, 10));
    EXPECT_TRUE(client.ringOutStrikes.empty());
    EXPECT_EQ(client.trainingRingOut, 0);
}

}  // namespace
}  // namespace halcyra
