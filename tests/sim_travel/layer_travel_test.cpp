/*
 * Tests for travel between layers: which may be reached, how long calibration takes, and how a
 * request becomes a countdown and then a zone transition. Offline the client runs the countdown
 * itself and starts the transition. Online it asks the server, whose numbered status reports
 * start, correct, cancel or refuse the countdown that runRouteCalibration advances. A request is
 * checked for a known layer, its band, the docking and running countdowns, and the notice names
 * the rule that failed. routeCalibration holds the target layer, or -1 when nothing runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/game_client.h"
#include "sim/commands/logout_requests.h"
#include "sim/travel/layer_travel.h"
#include "sim/travel/route_calibration.h"
#include "tests/sim_travel/travel_fixture.h"
#include "tests/support/sound_fixture.h"

namespace halcyra::testing {
namespace {

constexpr uint32_t kAnchor = 0, kVigil = 1, kEmber = 2, kChorus = 4, kNullReach = 5, kQirk = 6;

// Adjacency and time are separate answers. The same or a neighbouring band makes layers adjacent,
// except for NULL REACH. The time is 20 s when the bands differ, even for a pair that is not
// adjacent, and 0 within one band or for a number outside the table.
TEST(LayerRules, BandsDecideAdjacencyAndCalibrationTime) {
    struct Case {
        int64_t from, to;
        bool adjacent;
        float seconds;
    };
    const Case cases[] = {
        {kAnchor, kVigil, true, 20.0f},       // bands 1 and 2
        {kAnchor, kQirk, true, 0.0f},         // both band 1
        {kChorus, kNullReach, false, 20.0f},  // NULL REACH is never adjacent
        {kEmber, kChorus, false, 20.0f},      // bands 3 and 5
        {kVigil, kVigil, false, 0.0f},        // the current layer is no destination
        {-1, kAnchor, false, 0.0f},          {kAnchor, 7, false, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(areLayersAdjacent(c.from, c.to), c.adjacent) << c.from << "->" << c.to;
        EXPECT_EQ(layerCalibrationTime(c.from, c.to), c.seconds) << c.from << "->" << c.to;
    }
    EXPECT_EQ(layerTableValue(0), 11840u);
    EXPECT_EQ(layerTableValue(6), 11869u);
    // Numbers outside 0 to 6 give 0 instead of reading past the table.
    EXPECT_EQ(layerTableValue(7), 0u);
    EXPECT_EQ(layerTableValue(-1), 0u);
}

struct LayerTravel : TravelClient {
    void SetUp() override {
        TravelClient::SetUp();
        dockAtNexus();
        learn(kAnchor);
    }
    void learn(uint32_t layer) {
        PilotKnowledge& k = client.pilotKnowledge;
        // Knowledge is stored under the table value, not the layer number. Each call appends, so a
        // layer learned twice takes two entries.
        k.entries[k.count++] = {2, layerTableValue(layer), 1};
    }
};

// Online, with the calibration to `layer` requested of the server.
struct OnlineLayerTravel : LayerTravel {
    ServerLink link;
    // The connection must come first, or the request would start a local countdown. ASSERT_TRUE
    // needs a function that returns void.
    void requestOnline(uint32_t layer) {
        ASSERT_TRUE(goOnline(link));
        learn(layer);
        requestNexusLayerTransfer(&client, static_cast<int32_t>(layer));
    }
};

// Knowledge is judged before adjacency: 7 and -1 are adjacent to nothing, yet get the tuning text.
// EMBER to CHORUS is known and so reaches the band rule, where bands 3 and 5 are too far apart.
TEST_F(LayerTravel, RefusalsNameTheRuleThatFailed) {
    for (uint32_t layer : {kVigil, kEmber, kChorus, kNullReach})
        learn(layer);
    struct Case {
        int32_t from, to;
        const char* text;
    };
    const Case cases[] = {
        {kChorus, kNullReach, "NULL REACH ACCESS CLOSED"},
        {kEmber, kChorus, "SELECT A KNOWN LAYER IN THIS OR AN ADJACENT BAND"},
        {kAnchor, kAnchor, "SELECT A KNOWN LAYER IN THIS OR AN ADJACENT BAND"},
        {kAnchor, kQirk, "TUNING LOCKED \xC2\xB7 FIND OR BUY THE ITEM AND LEARN IT IN CARGO"},
        {kAnchor, 7, "TUNING LOCKED \xC2\xB7 FIND OR BUY THE ITEM AND LEARN IT IN CARGO"},
        {kAnchor, -1, "TUNING LOCKED \xC2\xB7 FIND OR BUY THE ITEM AND LEARN IT IN CARGO"},
    };
    for (const Case& c : cases) {
        client.currentZoneKind = c.from;
        requestNexusLayerTransfer(&client, c.to);
        EXPECT_EQ(client.noticeText, c.text) << c.from << "->" << c.to;
        EXPECT_EQ(client.routeCalibration, -1);
        EXPECT_EQ(client.docked, 1);
    }
    client.docked = 0;
    // QIRK is now known and shares band 1 with ANCHOR, the current layer since the last case, so
    // only the missing docking is left to refuse.
    learn(kQirk);
    requestNexusLayerTransfer(&client, kQirk);
    EXPECT_EQ(client.noticeText, "FULL NEXUS DOCKING REQUIRED FOR ASTRONAV");
}

// A zone countdown holds off the transfer only when its instance is the client's own: with 6 s on
// both, 77 refuses and 12 does not. A logout does so in state 1, but not when paused in state 4.
TEST_F(LayerTravel, ARunningServerCountdownHoldsOffTheTransfer) {
    learn(kVigil);
    client.zoneInstanceId = 77;
    struct Case {
        const char* name;
        uint8_t logoutState;
        uint32_t countdownInstance;
        float zoneCountdown;
        bool refused;
    };
    const Case cases[] = {
        {"logout counting down", 1, 77, 0.0f, true},
        {"logout paused", 4, 77, 0.0f, false},
        {"zone countdown here", 0, 77, 6.0f, true},
        {"zone countdown of a zone left behind", 0, 12, 6.0f, false},
    };
    for (const Case& c : cases) {
        client.ownShipState.fill(0);
        client.ownShipState[24] = c.logoutState;
        putU32(client.ownShipState, 12, c.countdownInstance);
        putF32(client.ownShipState, 127, c.zoneCountdown);
        EXPECT_EQ(isLogoutCountdownRunning(&client), c.logoutState == 1) << c.name;
        requestNexusLayerTransfer(&client, kVigil);
        EXPECT_EQ(client.noticeText, c.refused ? "FINISH OR CANCEL THE CURRENT COUNTDOWN FIRST"
                                               : "REQUESTING NEXUS TRANSFER")
            << c.name;
        // An accepted request undocks the ship and starts a calibration, so both are undone before
        // the next case.
        cancelRouteCalibration(&client, false);
        dockAtNexus();
    }
}

TEST_F(LayerTravel, OfflineCalibrationCountsDownThenStartsTheLayerTransfer) {
    learn(kVigil);
    requestNexusLayerTransfer(&client, kVigil);
    EXPECT_EQ(client.noticeText, "REQUESTING NEXUS TRANSFER");
    EXPECT_EQ(client.routeCalibration, static_cast<int32_t>(kVigil));
    EXPECT_EQ(client.calibrationOrigin, static_cast<int32_t>(kAnchor));
    EXPECT_EQ(client.calibrationCountdown, 20.0f);
    EXPECT_EQ(client.docked, 0);

    requestNexusLayerTransfer(&client, kVigil);
    EXPECT_EQ(client.noticeText, "FINISH OR CANCEL THE CURRENT COUNTDOWN FIRST");

    // Nineteen steps of 1 s leave 1 s of the 20, and the transition must not have begun; the
    // twentieth starts it.
    for (int i = 0; i < 19; ++i)
        runRouteCalibration(&client, 1.0f);
    EXPECT_EQ(client.zoneTransitionState, 0);
    EXPECT_FLOAT_EQ(client.calibrationCountdown, 1.0f);
    runRouteCalibration(&client, 1.0f);
    EXPECT_EQ(client.routeCalibration, -1);
    EXPECT_NE(client.zoneTransitionState, 0);
    EXPECT_EQ(client.zoneTransitionKind, 1);
    EXPECT_EQ(client.zoneTransitionTarget, static_cast<int32_t>(kVigil));
}

TEST_F(LayerTravel, ALayerOutsideTheTableNeverStartsALocalZone) {
    // The target is set by hand, since a request for layer 9 would be refused earlier. Finishing
    // must still clear it.
    client.routeCalibration = 9;
    finishRouteCalibration(&client);
    EXPECT_EQ(client.routeCalibration, -1);
    EXPECT_EQ(client.zoneTransitionState, 0);
}

TEST_F(OnlineLayerTravel, OnlineRequestAnnouncesTheServersCountdownAndCancelHoldsOffRestarts) {
    requestOnline(kVigil);
    const auto sent = link.received(MessageType::RouteCalibration, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u32At(sent[0], 12), kVigil);
    EXPECT_EQ(client.docked, 1);  // online the server's first status undocks

    reportCalibration(7, 1, 20.0f, kVigil);
    client.systemFeed.clear();
    std::vector<std::string> announced;
    // Forty steps of 0.5 s cover the 20 s. The reports carry sequences from 8 up to at most 47,
    // and restating the time must not repeat an announcement.
    for (int frame = 0; frame < 40 && client.zoneTransitionState == 0; ++frame) {
        runRouteCalibration(&client, 0.5f);
        // The server keeps restating its countdown with fresh sequences.
        reportCalibration(8 + frame, 1, std::max(0.0f, 19.5f - 0.5f * frame), kVigil);
    }
    EXPECT_EQ(client.docked, 0);
    for (const std::string& t : feedTexts())
        if (t.rfind("ROUTE CALIBRATION", 0) == 0) announced.push_back(t);
    // The space after \xB7 ends the hex escape; a digit placed there would be read as part of it.
    const std::vector<std::string> expected = {
        "ROUTE CALIBRATION \xC2\xB7 10 s", "ROUTE CALIBRATION \xC2\xB7 5 s",
        "ROUTE CALIBRATION \xC2\xB7 4 s",  "ROUTE CALIBRATION \xC2\xB7 3 s",
        "ROUTE CALIBRATION \xC2\xB7 2 s",  "ROUTE CALIBRATION \xC2\xB7 1 s"};
    EXPECT_EQ(announced, expected);

    // After a cancel the client ignores running reports, status 1, until the server answers with
    // status 3. Otherwise report 100, with 5 s left, would start the countdown again.
    cancelRouteCalibration(&client, true);
    EXPECT_EQ(client.calibrationCancelSent, 1);
    EXPECT_EQ(client.transferStatusText, "CALIBRATION CANCELLED");
    reportCalibration(100, 1, 5.0f, kVigil);
    runRouteCalibration(&client, 0.1f);
    EXPECT_EQ(client.routeCalibration, -1);
    reportCalibration(101, 3, 0.0f, kVigil);
    runRouteCalibration(&client, 0.1f);
    EXPECT_EQ(client.noticeText, "CALIBRATION CANCELLED");
    EXPECT_EQ(client.calibrationCancelSent, 0);
}

// The text names the mark that was reached, not the time left: 6 s is already below the mark of
// 10. The sound waits for the mark of 5.
TEST_F(OnlineLayerTravel, TheFiveSecondCallStartsTheTransferStatic) {
    TestSounds sounds(&client.audio);
    ASSERT_TRUE(sounds.ready());
    requestOnline(kVigil);
    reportCalibration(1, 1, 6.0f, kVigil);
    runRouteCalibration(&client, 0.0f);
    EXPECT_EQ(client.noticeText, "ROUTE CALIBRATION \xC2\xB7 10 s");
    EXPECT_FALSE(sounds.playing(SoundBlackHoleStatic));
    reportCalibration(2, 1, 5.0f, kVigil);
    runRouteCalibration(&client, 0.0f);
    EXPECT_EQ(client.noticeText, "ROUTE CALIBRATION \xC2\xB7 5 s");
    EXPECT_TRUE(sounds.playing(SoundBlackHoleStatic));
}

// With no time left, all six marks from 10 down to 1 fall due in one frame. The feed is cleared
// first so that earlier messages are not counted.
TEST_F(OnlineLayerTravel, SameBandCalibrationAnnouncesEverySecondInOneFrame) {
    requestOnline(kQirk);
    client.systemFeed.clear();
    reportCalibration(3, 1, 0.0f, kQirk);
    runRouteCalibration(&client, 0.016f);
    EXPECT_EQ(feedTexts().size(), 6u);
    EXPECT_EQ(client.calibrationNextAnnouncement, 0);
}

// For the same target a higher report is ignored, so 15 leaves 12 alone and the countdown does not
// jump back. A changed target starts a new countdown, so 12 replaces 3.
TEST_F(OnlineLayerTravel, ANewTargetReplacesTheCountdownEvenWhenLonger) {
    requestOnline(kVigil);
    reportCalibration(1, 1, 3.0f, kVigil);
    runRouteCalibration(&client, 0.0f);
    EXPECT_FLOAT_EQ(client.calibrationCountdown, 3.0f);
    reportCalibration(2, 1, 12.0f, kQirk);
    runRouteCalibration(&client, 0.0f);
    EXPECT_EQ(client.routeCalibration, static_cast<int32_t>(kQirk));
    EXPECT_FLOAT_EQ(client.calibrationCountdown, 12.0f);
    reportCalibration(3, 1, 15.0f, kQirk);  // the same target never rises
    runRouteCalibration(&client, 0.0f);
    EXPECT_FLOAT_EQ(client.calibrationCountdown, 12.0f);
}

// Status 4 is a refusal. It carries layer 0, not the layer asked for, and must end the calibration
// all the same.
TEST_F(OnlineLayerTravel, ServerRefusalEndsTheCalibration) {
    requestOnline(kVigil);
    reportCalibration(4, 4, 0.0f, 0);
    runRouteCalibration(&client, 0.1f);
    EXPECT_EQ(client.routeCalibration, -1);
    EXPECT_EQ(client.noticeText,
              "TRAVEL UNAVAILABLE \xC2\xB7 DOCK AT THE NEXUS AND SELECT A KNOWN ADJACENT LAYER");
}

}  // namespace
}  // namespace halcyra::testing
