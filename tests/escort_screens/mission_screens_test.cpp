// The mission result, the MISSION UPGRADE panel and the checkpoint banner as they queue their
// texts from the server's mission record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/escort/checkpoint_banner.h"
#include "frontend/escort/escort_texts.h"
#include "frontend/escort/mission_result.h"
#include "frontend/escort/mission_upgrade_panel.h"
#include "tests/escort_screens/escort_records.h"
#include "tests/support/queued_texts.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Stores a mission record, calls one of the three draw functions on a client in an escort run and
// looks for the queued texts and their colours. The cases of a test share one client, so each loop
// sets every field its cases depend on before drawing. The result screen combines the record with
// the active hull class to work out the money, while the panel and the banner also look at whether
// the own ship is alive or docked.
constexpr Color kGreen{0.3f, 1.0f, 0.62f, 1.0f};
constexpr Color kAmber{1.0f, 0.72f, 0.2f, 1.0f};

struct MissionScreens : ::testing::Test {
    GameClient client;

    void SetUp() override {
        client.clientWidth = 1280;
        client.clientHeight = 720;
        client.outOfWorld = 0;
        client.escortMode = 1;
        // Entity 0 is the own ship; the upgrade rows are enabled only while it is alive.
        client.entities[0].alive = 1;
        client.mouseX = client.mouseY = -100;
    }
    // Takes the draw function as an argument so that all three screens share the clearing step.
    // Only the texts are cleared, not the geometry batch.
    template <typename Draw>
    void draw(Draw d) {
        client.textOverlay.clear();
        d(&client);
    }
    ::testing::AssertionResult shows(std::string_view text, const Color* colour = nullptr) {
        return queuesText(client.textOverlay, text, colour);
    }
};

// The net is payout minus entry minus rental, and a failed run pays 0. A delivered MEDIUM run in a
// BASTION gives 300 - 50 - 25 = +225, and a failed HARD run in a ROOK gives 0 - 100 - 50 = -150.
// Zero counts as no loss: it is written +0 and drawn green. Hull classes 1, 2 and 3 are the VIPER,
// BASTION and ROOK, one above the ship numbers in the lobby, and class 9 is charged no rental.
TEST_F(MissionScreens, TheResultCountsEntryRentalPayoutAndNet) {
    struct Case {
        const char* what;
        HeldMission mission;
        uint8_t hullClass;
        std::vector<std::string> texts;
        std::string net;
        Color netColour;
    };
    const Case cases[] = {
        {"failed HARD run in a ROOK",
         {.phase = 3, .failure = 1, .tier = 2},
         3,
         {"MISSION FAILED", "Freighter destroyed", "Entry 100  +  rental 50 BURST",
          "Mission payout  0 BURST"},
         "NET -150 BURST",
         kAmber},
        {"delivered EASY run in a VIPER",
         {.phase = 2, .tier = 0},
         1,
         {"CARGO DELIVERED", "Escort complete", "Entry 0  +  rental 0 BURST",
          "Mission payout  150 BURST"},
         "NET +150 BURST",
         kGreen},
        {"delivered MEDIUM run in a BASTION",
         {.phase = 2, .tier = 1},
         2,
         {"Entry 50  +  rental 25 BURST", "Mission payout  300 BURST"},
         "NET +225 BURST",
         kGreen},
        {"deadline missed in a VIPER at EASY: a free run loses nothing",
         {.phase = 3, .failure = 2, .tier = 0},
         1,
         {"Delivery deadline expired", "Mission payout  0 BURST"},
         "NET +0 BURST",
         kGreen},
        {"crew lost; a hull that is no temporary ship counts as the VIPER",
         {.phase = 3, .failure = 3, .tier = 1},
         9,
         {"Escort crew lost", "Entry 50  +  rental 0 BURST"},
         "NET -50 BURST",
         kAmber},
    };
    for (const Case& c : cases) {
        holdEscortMission(client, c.mission);
        client.activeShipClass = c.hullClass;
        draw(drawMissionResult);
        for (const std::string& text : c.texts)
            EXPECT_TRUE(shows(text)) << c.what;
        EXPECT_TRUE(shows(c.net, &c.netColour)) << c.what;
    }
}

// The row is enabled only between two events: the result being recorded and the return being asked
// for. After the request the status text stays the same, and only the label and its colour change.
TEST_F(MissionScreens, ReturnWaitsForTheRecordedResultAndIsAskedOnce) {
    struct Case {
        const char* what;
        uint8_t recorded, returnRequested;
        const char* status;
        const char* label;
        Color labelColour;
    };
    const Case cases[] = {
        {"recording", 0, 0, "Recording mission result...", "RETURN TO MAIN", kDisabledRowLabel},
        {"recorded", 1, 0, "Wallet updated · your main ship is ready", "RETURN TO MAIN",
         kEnabledRowLabel},
        {"return asked", 1, 1, "Wallet updated · your main ship is ready", "RETURNING...",
         kDisabledRowLabel},
    };
    for (const Case& c : cases) {
        holdEscortMission(client, {.phase = 2, .recorded = c.recorded});
        client.returnRequested = c.returnRequested;
        draw(drawMissionResult);
        EXPECT_TRUE(shows(c.status)) << c.what;
        EXPECT_TRUE(shows(c.label, &c.labelColour)) << c.what;
    }
}

// The client is fresh and holds no mission record. The geometry batch is checked as well, since an
// empty panel frame would leave no text behind.
TEST_F(MissionScreens, NoMissionRecordDrawsNoResult) {
    draw(drawMissionResult);
    EXPECT_TRUE(client.textOverlay.queuedTexts().empty());
    EXPECT_TRUE(client.geometryBatch.empty());
}

// The rows need three things at once: a mission record, an unused upgrade and a living ship. The
// heading does not follow the ship, so a destroyed one still reads CHOOSE ONE FREE UPGRADE above
// disabled rows, and a missing record reads as an upgrade already used.
TEST_F(MissionScreens, TheUpgradeCanBeTakenOnceWhileTheShipFlies) {
    struct Case {
        const char* what;
        bool held;
        uint8_t used, alive, docked;
        const char* heading;
        Color rows;
        const char* closeLabel;
    };
    const Case cases[] = {
        {"free upgrade in flight", true, 0, 1, 0, "CHOOSE ONE FREE UPGRADE", kEnabledRowLabel,
         "CLOSE"},
        {"taken, at a checkpoint", true, 1, 1, 1, "UPGRADE ALREADY USED", kDisabledRowLabel,
         "UNDOCK"},
        {"own ship destroyed", true, 0, 0, 0, "CHOOSE ONE FREE UPGRADE", kDisabledRowLabel,
         "CLOSE"},
        {"no mission record", false, 0, 1, 0, "UPGRADE ALREADY USED", kDisabledRowLabel, "CLOSE"},
    };
    for (const Case& c : cases) {
        // The client still holds the record of the case before, so it is withdrawn first;
        // otherwise the last case would not run without one.
        NetworkClientAccess::state(client.network).escortMissionPresent = 0;
        if (c.held) holdEscortMission(client, {.upgradeUsed = c.used});
        client.entities[0].alive = c.alive;
        client.docked = c.docked;
        draw(drawMissionUpgradePanel);
        EXPECT_TRUE(shows(c.heading)) << c.what;
        for (const char* row : {"FIREPOWER", "DEFENSES", "PROPULSION"})
            EXPECT_TRUE(shows(row, &c.rows)) << c.what << " " << row;
        // Closing stays enabled in every case, even with no record or a destroyed ship. Its label
        // depends on the dock alone.
        EXPECT_TRUE(shows(c.closeLabel, &kEnabledRowLabel)) << c.what;
        EXPECT_TRUE(shows("+10 to each fitted weapon roll\nHigher damage, speed and efficiency"));
    }
}

// After the case with all three conditions, each of the others drops exactly one, so a condition
// that is ignored shows up in its own case.
TEST_F(MissionScreens, TheCheckpointBannerNeedsDockOnlinePlayAndEscortMode) {
    struct Case {
        uint8_t docked, online, escort;
        bool shown;
    };
    const Case cases[] = {
        {1, 1, 1, true},
        {0, 1, 1, false},
        {1, 0, 1, false},
        {1, 1, 0, false},
    };
    for (const Case& c : cases) {
        client.docked = c.docked;
        client.networkStarted = c.online;
        client.escortMode = c.escort;
        draw(drawCheckpointBanner);
        const TextItem* t = queuedText(client.textOverlay, checkpoint_banner::kText);
        // The casts make the flags print as numbers, because a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(t != nullptr, c.shown) << int(c.docked) << int(c.online) << int(c.escort);
        if (t != nullptr) {
            // The limit is 720 - 48 - 30 = 642, so the text has to start within the lowest 78
            // pixels of the window.
            EXPECT_GT(t->rect.y, 720.0f - 48.0f - 30.0f) << "at the window's foot";
        }
    }
}

}  // namespace
}  // namespace halcyra
