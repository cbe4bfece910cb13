// The pilot's status words, the status badge's scheme, and the display menu's buttons.

#include <gtest/gtest.h>

#include <cstring>

#include "client/game_client.h"
#include "frontend/display_menu.h"
#include "frontend/out_of_world_screen.h"
#include "frontend/session_status.h"
#include "net/receive/replicated_records.h"

namespace halcyra {
namespace {

// Feeds hand-set GameClient fields to the status, display-menu and out-of-world helpers and
// compares the words, numbers and rectangles they return, without making a connection. The online
// pilot cases go through the raw bytes of ownShipState, the others through ordinary fields. putU32
// copies four bytes in host order; memcpy needs no alignment at that offset, but the caller must
// keep the offset plus 4 inside the record.
void putU32(GameClient& client, size_t at, uint32_t value) {
    std::memcpy(client.ownShipState.data() + at, &value, sizeof(value));
}

TEST(PilotStatus, WordsFollowTheServerRecordOrTheOfflineRules) {
    struct Case {
        const char* name;
        bool online;
        uint32_t sequence;
        uint32_t recordInstance;
        uint8_t state;
        uint8_t reason;
        bool docked;
        const char* text;
        uint8_t protection;
    };
    // An online record counts here only with a non-zero sequence and the instance of the current
    // zone; otherwise the text is SYNCING STATUS and the protection 0. State 2 gives protection 2
    // and lets the reason pick the words. docked is false in the online rows, so DOCKED (SAFE)
    // there comes from the record and not from the client's own flag.
    const Case cases[] = {
        {"online before the first record of the zone", true, 0, 7, 0, 0, false, "SYNCING STATUS",
         0},
        {"online with the last zone's record", true, 4, 6, 2, 1, false, "SYNCING STATUS", 0},
        {"combat", true, 4, 7, 1, 0, false, "ACTIVE COMBAT", 1},
        {"protected docked", true, 4, 7, 2, 1, false, "DOCKED (SAFE)", 2},
        {"protected in a harmonic field", true, 4, 7, 2, 2, false, "HARMONIC FIELD", 2},
        {"protected otherwise", true, 4, 7, 2, 0, false, "PROTECTED", 2},
        {"in flight", true, 4, 7, 0, 0, false, "IN FLIGHT", 0},
        {"offline docked", false, 0, 0, 0, 0, true, "DOCKED (SAFE)", 2},
        {"offline in flight", false, 0, 0, 0, 0, false, "IN FLIGHT", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameClient client;
        client.networkStarted = c.online ? 1 : 0;
        client.zoneInstanceId = 7;
        client.docked = c.docked ? 1 : 0;
        // Offsets 8 and 12 hold the record's sequence and zone instance, bytes 27 and 28 its state
        // and reason. With zoneInstanceId at 7, the row with instance 6 is a record of another
        // zone.
        putU32(client, 8, c.sequence);
        putU32(client, 12, c.recordInstance);
        client.ownShipState[27] = c.state;
        client.ownShipState[28] = c.reason;
        EXPECT_EQ(pilotStatusText(&client), c.text);
        EXPECT_EQ(pilotProtectionState(&client), c.protection);
    }
}

TEST(PilotStatus, UplinkWords) {
    GameClient client;
    NetworkStatusSnapshot status;
    EXPECT_EQ(uplinkStatusText(&client, status), "UPLINK DISCONNECTED");
    status.online = 1;
    const char* words[] = {"UPLINK HEALTHY", "UPLINK DEGRADED", "UPLINK INTERRUPTED",
                           "UPLINK INTERRUPTED"};
    // Quality 0 is healthy and 1 degraded, while 2 and 3 share one text. The quality matters here
    // only because the snapshot is now online.
    for (int32_t quality = 0; quality < 4; ++quality) {
        client.linkQuality = quality;
        EXPECT_EQ(uplinkStatusText(&client, status), words[quality]);
    }
}

TEST(PilotStatus, StatusSchemesByKeyword) {
    struct Case {
        const char* text;
        uint8_t scheme;
    };
    const Case cases[] = {
        {"", 0},
        {"PILOT VERIFIED  ENTERING SYSTEM", 0},
        {"PASSWORD MUST BE AT LEAST 10 CHARACTERS", 1},
        {"INVALID PILOT NAME", 2},
        {"LOGIN REQUIRED AFTER FAILED CHECK", 2},
        {"RAIDERS DETECTED NEAR THE GATE  ATTACK FAILED", 1},
        {"PILOT NAME TAKEN", 2},
        {"WAITING FOR PILOT SERVER", 1},
        {"checking", 0},  // case matters
    };
    // The result is a scheme number from 0 to 2, not a yes or no. Two rows contain FAILED and
    // still differ, 2 after LOGIN REQUIRED and 1 after RAIDERS DETECTED, so the precedence between
    // keywords is part of what is checked.
    for (const Case& c : cases)
        EXPECT_EQ(isErrorStatusText(c.text), c.scheme) << c.text;
}

TEST(DisplayMenu, ButtonsAndTheirRectangles) {
    GameClient client;
    client.clientWidth = 1600;
    client.clientHeight = 800;
    // One monitor, no companion wanted: the full-screen button alone.
    EXPECT_EQ(displayMenuButtonCount(&client), 1);
    client.companion.monitorCount = 2;
    EXPECT_EQ(displayMenuButtonCount(&client), 2);
    client.companion.monitorCount = 1;
    client.companion.companionWanted = 1;
    EXPECT_EQ(displayMenuButtonCount(&client), 2);
    // companionWanted is still 1 here, so it is the companion's own pass that takes the second
    // button away.
    client.companionPass = 1;
    EXPECT_EQ(displayMenuButtonCount(&client), 1);
    client.companionPass = 0;

    // A window twice as wide as high: 0.045 and 0.082 window heights from the right edge.
    const UiRect b0 = displayMenuButtonRect(&client, 0);
    const UiRect b1 = displayMenuButtonRect(&client, 1);
    // At a height of 800 the offsets are 36 and 65.6 pixels, which puts button 0 at 1564 and
    // button 1 at 1534.4.
    EXPECT_FLOAT_EQ(b0.x, 1600.0f - 0.045f * 800.0f);
    EXPECT_FLOAT_EQ(b1.x, 1600.0f - 0.082f * 800.0f);
    EXPECT_FLOAT_EQ(b0.width, 24.0f);
    EXPECT_FLOAT_EQ(b0.y, 0.009f * 800.0f);
    EXPECT_FLOAT_EQ(b0.height, 0.028f * 800.0f);

    // The edges belong to a button: its top left corner and its bottom right corner both hit, and
    // one pixel further left misses.
    EXPECT_EQ(displayMenuButtonAt(&client, b0.x, b0.y), 0);
    EXPECT_EQ(displayMenuButtonAt(&client, b1.x + b1.width, b1.y + b1.height), 1);
    EXPECT_EQ(displayMenuButtonAt(&client, b1.x - 1.0f, b1.y), -1);
    // With one monitor and no companion wanted, button 1 is gone, so a point inside its old
    // rectangle must hit nothing.
    client.companion.companionWanted = 0;
    EXPECT_EQ(displayMenuButtonAt(&client, b1.x + 1.0f, b1.y + 1.0f), -1);
}

TEST(DisplayMenu, TooltipsSayWhatAClickWillDo) {
    GameClient client;
    EXPECT_STREQ(displayMenuTooltip(&client, 0), "Fullscreen");
    EXPECT_STREQ(displayMenuTooltip(&client, 1), "Open second display");
    // Each window keeps its own pressed button.
    displayMenuPressedButton(&client) = 1;
    // The call returns a reference to the field of the window whose pass is running. The 1 written
    // above therefore stays in mainWindowButtonPressed while the companion's pass reads its own
    // -1.
    client.companionPass = 1;
    EXPECT_EQ(displayMenuPressedButton(&client), -1);
    client.companionPass = 0;
    EXPECT_EQ(client.mainWindowButtonPressed, 1);
}

TEST(OutOfWorldBars, OnlyBarsOfAtLeastAPixelAreDecoratedAndStarsAreBounded) {
    UiRect bars[4];
    // A 16:9 window has no bars; a slightly wider one has side bars under a pixel.
    outOfWorldBars({0.5f, 0.0f, 1280.0f, 720.0f}, 1281.0f, 720.0f, bars);
    EXPECT_FALSE(isOutOfWorldBarDrawn(bars[0]));
    EXPECT_FALSE(isOutOfWorldBarDrawn(bars[1]));
    EXPECT_FALSE(isOutOfWorldBarDrawn(bars[2]));
    EXPECT_FALSE(isOutOfWorldBarDrawn(bars[3]));
    // The window is 80 pixels higher than the view, 40 above and 40 below, so the lower bar starts
    // at 40 + 720 = 760.
    outOfWorldBars({0.0f, 40.0f, 1280.0f, 720.0f}, 1280.0f, 800.0f, bars);
    EXPECT_TRUE(isOutOfWorldBarDrawn(bars[2]));
    EXPECT_TRUE(isOutOfWorldBarDrawn(bars[3]));
    EXPECT_FLOAT_EQ(bars[3].y, 760.0f);
    EXPECT_EQ(outOfWorldBarStarCount(1280.0f, 40.0f), 10);  // 9.8 rounds down, then up to 10
    // Ten times the height of the bar above turns 9.8 into 98. At that density 1920 by 1080 would
    // come to nearly 400 stars, so the last case meets the upper limit of 180.
    EXPECT_EQ(outOfWorldBarStarCount(1280.0f, 400.0f), 98);
    EXPECT_EQ(outOfWorldBarStarCount(1920.0f, 1080.0f), 180);
}

}  // namespace
}  // namespace halcyra
