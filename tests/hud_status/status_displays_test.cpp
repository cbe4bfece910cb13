// The link and account displays: what the presence line, the ping card, the balance and the
// restart banner say for the values they are given, when the ping card shows, and that a frame
// with the same values allocates nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "hud/status/burst_balance.h"
#include "hud/status/link_status.h"
#include "hud/status/status_texts.h"
#include "hud/status/top_banners.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"
#include "tests/hud_status/status_fixture.h"
#include "tests/support/allocation_counter.h"

namespace halcyra {
namespace {

using testing::sameColour;
using StatusDisplays = testing::StatusClient;

// The expected colours are written out here instead of being taken from the display code, so a
// change to its palette fails these tests.
constexpr Color kHealthy{0.43f, 0.66f, 0.53f, 0.92f};
constexpr Color kDegraded{0.82f, 0.65f, 0.35f, 0.95f};
constexpr Color kInterrupted{0.9f, 0.37f, 0.3f, 1.0f};

TEST(StatusTexts, ThePilotCountIsSingularForExactlyOne) {
    struct Case {
        bool known;
        uint32_t pilots;
        const char* text;
    };
    // 65535 is the largest count a 16-bit report can carry. In the last case the count of 1 has to
    // be ignored, because an unknown presence hides whatever number is held.
    const Case cases[] = {
        {true, 0, "0 PILOTS ONLINE"},       {true, 1, "1 PILOT ONLINE"},
        {true, 2, "2 PILOTS ONLINE"},       {true, 65535, "65535 PILOTS ONLINE"},
        {false, 1, "PRESENCE UNAVAILABLE"},
    };
    // One string serves all the cases, so a function that appended to it instead of replacing its
    // content would fail from the second case on.
    std::string text;
    for (const Case& c : cases) {
        presenceCountText(c.known, c.pilots, &text);
        EXPECT_EQ(text, c.text);
    }
}

TEST(StatusTexts, TheLinkColourFollowsTheLevelOnlyWhileTheSnapshotIsOnline) {
    struct Case {
        bool online;
        int32_t level;
        Color colour;
    };
    // Level 0 is healthy, 1 degraded, and 2 or anything above it interrupted, which the 9 checks.
    // With the snapshot offline the level no longer matters: even 0 gives the interrupted colour.
    const Case cases[] = {
        {true, 0, kHealthy},     {true, 1, kDegraded},     {true, 2, kInterrupted},
        {true, 9, kInterrupted}, {false, 0, kInterrupted}, {false, 1, kInterrupted},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(sameColour(linkColour(c.online, c.level), c.colour))
            << c.online << " level " << c.level;
}

TEST(StatusTexts, TheBalanceIsGroupedInThrees) {
    struct Case {
        uint64_t balance;
        const char* text;
    };
    // 999 and 1000 sit on either side of the first comma. The largest value has 20 digits and so 6
    // commas, and its group 073 shows that zeros inside a number are kept.
    const Case cases[] = {
        {1234567, "1,234,567 BURST"},
        {999, "999 BURST"},
        {1000, "1,000 BURST"},
        {0, "0 BURST"},
        {std::numeric_limits<uint64_t>::max(), "18,446,744,073,709,551,615 BURST"},
    };
    std::string text;
    for (const Case& c : cases) {
        burstBalanceText(c.balance, &text);
        EXPECT_EQ(text, c.text);
    }
}

TEST(StatusTexts, TheRestartWarningNamesTheSecondsAndVanishesAtZero) {
    // Starts non-empty because a count of 0 has to clear the string; leaving it untouched would
    // keep an old warning on screen.
    std::string text = "left over";
    serverRestartText(0, &text);
    EXPECT_EQ(text, "");
    serverRestartText(60, &text);
    EXPECT_EQ(text, "SERVER RESTART IN 60 SECONDS  -  DOCK NOW");
    serverRestartText(65535, &text);
    EXPECT_EQ(text, "SERVER RESTART IN 65535 SECONDS  -  DOCK NOW");
}

TEST(StatusTexts, UnmeasuredPingAndLossShowADash) {
    // Taken from the shared constant, so the expected texts follow the placeholder if it changes.
    const std::string dash(kNotANumberText);
    // A NaN compares false with everything, so a plain "is it negative" test would let it through
    // as a measurement.
    const float nan = std::nanf("");
    struct Case {
        int32_t ping;
        float local, remote;
        std::string text;
    };
    // The loss shown is the larger of the two directions, so 0.25 and 1.5 give 1.5%. A negative or
    // NaN side counts as unmeasured, and the dash appears only when neither side has a value. Zero
    // is a real measurement: a ping of 0 shows "0 ms", and -1 with 0.0 shows 0.0%.
    const Case cases[] = {
        {48, 0.25f, 1.5f, "PING 48 ms \xC2\xB7 LOSS 1.5%"},
        {0, 3.0f, -1.0f, "PING 0 ms \xC2\xB7 LOSS 3.0%"},
        {12, -1.0f, 0.0f, "PING 12 ms \xC2\xB7 LOSS 0.0%"},
        {-1, 2.0f, 0.5f, "PING " + dash + " \xC2\xB7 LOSS 2.0%"},
        {30, -1.0f, -1.0f, "PING 30 ms \xC2\xB7 LOSS " + dash},
        {-1, -1.0f, -1.0f, "PING " + dash + " \xC2\xB7 LOSS " + dash},
        {5, nan, -1.0f, "PING 5 ms \xC2\xB7 LOSS " + dash},
    };
    std::string text;
    for (const Case& c : cases) {
        pingLossText(pingLossOf(c.ping, c.local, c.remote), &text);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(StatusDisplays, ThePresenceLineWaitsForTheFirstReport) {
    // The test relies on the fixture starting online with no report held, so the word shows the
    // degraded colour while the count is still unavailable.
    client.linkQuality = 1;
    drawPresenceLine(&client);
    const TextItem* word = queuedText("UPLINK ONLINE");
    ASSERT_NE(word, nullptr);
    EXPECT_TRUE(sameColour(word->colour, kDegraded));
    EXPECT_NE(queuedText("PRESENCE UNAVAILABLE"), nullptr) << "online, nothing reported yet";

    // Queued texts stay until cleared, so without this a later search could find the item from the
    // previous draw.
    client.textOverlay.clear();
    reportPresence(4, 1);
    drawPresenceLine(&client);
    EXPECT_NE(queuedText("1 PILOT ONLINE"), nullptr);

    // Connected by the state, but the snapshot already says offline: the word turns red.
    client.textOverlay.clear();
    // Only the snapshot's flag changes, not the connection state, so the wording stays ONLINE
    // while the colour no longer follows level 1.
    net.status.online = 0;
    drawPresenceLine(&client);
    ASSERT_NE(queuedText("UPLINK ONLINE"), nullptr);
    EXPECT_TRUE(sameColour(queuedText("UPLINK ONLINE")->colour, kInterrupted));

    client.textOverlay.clear();
    // The report with sequence 4 is still held, yet the count must disappear.
    goOnline(false);
    drawPresenceLine(&client);
    EXPECT_NE(queuedText("UPLINK OFFLINE"), nullptr);
    EXPECT_NE(queuedText("PRESENCE UNAVAILABLE"), nullptr) << "a held report needs the link";
}

// Pins S to HUD box 4: it begins at 0.675 of the box's height and is 0.23 high, ending at 0.905.
// The pilots' control takes exactly the lower half, which leaves the upper half for the ping
// card's hover area.
TEST_F(StatusDisplays, ThePilotsControlIsTheLowerHalfOfThePresenceBox) {
    const UiRect s = presenceStatusBox(&client);
    const UiRect b4 = makeHudLayout(&client).boxRect(4);
    EXPECT_FLOAT_EQ(s.x, b4.x + 0.68f * b4.width);
    EXPECT_FLOAT_EQ(s.y, b4.y + 0.675f * b4.height);
    EXPECT_FLOAT_EQ(s.width, 0.345f * b4.width);
    EXPECT_FLOAT_EQ(s.height, 0.23f * b4.height);
    const UiRect pilots = onlinePilotsControlRect(&client);
    EXPECT_FLOAT_EQ(pilots.y, s.y + 0.5f * s.height);
    EXPECT_FLOAT_EQ(pilots.y + pilots.height, s.y + s.height);
    const UiRect w = burstBalanceBox(&client);
    EXPECT_FLOAT_EQ(w.x, b4.x - 0.015f * b4.width);
    EXPECT_FLOAT_EQ(w.y, s.y);
}

TEST_F(StatusDisplays, ThePingCardShowsOnlyOverTheUplinkWordWithNothingModalOpen) {
    const UiRect s = presenceStatusBox(&client);
    // `open` points to the GameClient flag that a case raises, or is null when the pointer's
    // position alone decides.
    struct Case {
        const char* name;
        float u, v;  // the pointer, as fractions of S
        uint8_t GameClient::*open;
        bool shown;
    };
    // The edges belong to the area: the top left corner, the right edge and the middle line all
    // show the card. The later cases keep the pointer on the word and raise one flag each, so the
    // flag alone must hide it.
    const Case cases[] = {
        {"on the uplink word", 0.5f, 0.25f, nullptr, true},
        {"on its top left corner", 0.0f, 0.0f, nullptr, true},
        {"on the middle line", 1.0f, 0.5f, nullptr, true},
        {"on the pilot count", 0.5f, 0.75f, nullptr, false},
        {"right of the box", 1.02f, 0.25f, nullptr, false},
        {"above the box", 0.5f, -0.05f, nullptr, false},
        {"with the squad dialog open", 0.5f, 0.25f, &GameClient::squadDialogOpen, false},
        {"with a container window open", 0.5f, 0.25f, &GameClient::containerPanelOpen, false},
        {"docked", 0.5f, 0.25f, &GameClient::docked, false},
        {"in the casino", 0.5f, 0.25f, &GameClient::inCasino, false},
        {"with the pilot guide open", 0.5f, 0.25f, &GameClient::pilotGuideOpen, false},
        {"spectating", 0.5f, 0.25f, &GameClient::spectatorView, false},
    };
    for (const Case& c : cases) {
        client.textOverlay.clear();
        // Member access binds tighter than `.*`, so this reads c.open first and then sets that
        // field of the client.
        if (c.open) client.*c.open = 1;
        client.mouseX = static_cast<int32_t>(std::lround(s.x + c.u * s.width));
        client.mouseY = static_cast<int32_t>(std::lround(s.y + c.v * s.height));
        // Pixels are whole: keep the edge cases on the edge.
        if (c.v == 0.5f) client.mouseY = static_cast<int32_t>(std::floor(s.y + 0.5f * s.height));
        // Rounding to nearest could step over the edge: with the right edge at 900.6 it would give
        // 901, outside the box, while rounding down gives 900.
        if (c.u == 1.0f) client.mouseX = static_cast<int32_t>(std::floor(s.x + s.width));
        EXPECT_EQ(isPingCardShown(&client), c.shown) << c.name;
        drawPingLoss(&client);
        // The drawing is checked as well as the predicate, so the two cannot drift apart.
        EXPECT_EQ(queuedText("UPLINK HEALTHY") != nullptr, c.shown) << c.name;
        // Lowered again so that the next case starts with nothing open.
        if (c.open) client.*c.open = 0;
    }
}

TEST_F(StatusDisplays, ThePingCardReadsTheSnapshot) {
    const UiRect s = presenceStatusBox(&client);
    // A few pixels in from the corner of S is inside the upper half, so the card opens.
    client.mouseX = static_cast<int32_t>(s.x + 10);
    client.mouseY = static_cast<int32_t>(s.y + 2);
    net.status.pingMs = 87;
    net.status.lossLocalPercent = 0.4f;
    // The larger loss wins and is rounded to one decimal, so 2.26 appears as 2.3%.
    net.status.lossRemotePercent = 2.26f;
    client.linkQuality = 2;
    drawPingLoss(&client);
    const TextItem* status = queuedText("UPLINK INTERRUPTED");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(sameColour(status->colour, kInterrupted));
    EXPECT_NE(queuedText("PING 87 ms \xC2\xB7 LOSS 2.3%"), nullptr);
    // The card sits above S, in HUD units.
    const float u = makeHudLayout(&client).unit;
    // The status text starts 6% of the card's height below its top: 0.095 - 0.06 * 0.082 is about
    // 0.0901 units above S.
    EXPECT_NEAR(status->rect.y, s.y - 0.095f * u + 0.06f * 0.082f * u, 0.01f);
}

TEST_F(StatusDisplays, TheBalanceShowsThePilotAndTheGroupedBalanceRightAligned) {
    client.savedPilotName = "NOVA-7";
    net.burstBalance = 1234567;
    drawBurstBalance(&client);
    const TextItem* name = queuedText("NOVA-7");
    const TextItem* balance = queuedText("1,234,567 BURST");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(name->align, TextAlign::Trailing);
    EXPECT_EQ(balance->align, TextAlign::Trailing);
    // Screen y grows downwards, so the balance is the lower of the two lines.
    EXPECT_GT(balance->rect.y, name->rect.y);
}

TEST_F(StatusDisplays, TheRestartBannerShowsWhileTheServerCountsDown) {
    const std::string banner = "SERVER RESTART IN 60 SECONDS  -  DOCK NOW";
    drawTopBanners(&client);
    EXPECT_EQ(queuedText(banner), nullptr);
    reportPresence(2, 5, 60);
    drawTopBanners(&client);
    const TextItem* text = queuedText(banner);
    ASSERT_NE(text, nullptr);
    const UiRect r = serverRestartBannerRect(&client);
    const UiRect L = letterboxRect(&client);
    // 0.24 of the letterbox on the left plus a width of 0.52 leaves 0.24 on the right, so the
    // banner is centred.
    EXPECT_FLOAT_EQ(r.x, L.x + 0.24f * L.width);
    EXPECT_FLOAT_EQ(r.width, 0.52f * L.width);
    EXPECT_GE(text->rect.x, r.x);
    // Half a pixel of slack allows for rounding in the text's measured width.
    EXPECT_LE(text->rect.x + text->rect.width, r.x + r.width + 0.5f);
    // The banner queued above has to go first, or the search below would still find it.
    client.textOverlay.clear();
    reportPresence(3, 5, 0);
    drawTopBanners(&client);
    EXPECT_EQ(queuedText(banner), nullptr) << "the countdown reached 0";
}

TEST_F(StatusDisplays, TheActionBannerTakesTheRunningActivityFromTheClient) {
    client.routeCalibration = 2;
    client.calibrationCountdown = 7.5f;
    client.cancelPressed = 1;
    const ActivityBannerInputs in = activityBannerInputs(&client);
    EXPECT_EQ(in.activity, ActivityRouteCalibration);
    // 7.5 is exact in binary, so comparing with plain equality is sound here.
    EXPECT_EQ(in.transferRemaining, 7.5f);
    // The name and the frequency are not set in this test; they have to match what the fixture's
    // client holds for route 2.
    EXPECT_EQ(in.destinationName, "EMBER");
    EXPECT_EQ(in.destinationFrequency, formatTerahertz(38470));
    EXPECT_TRUE(in.cancelPressed);
    drawTopBanners(&client);
    EXPECT_NE(queuedText("SYSTEM TRANSFER"), nullptr);

    // The route and its countdown are still set, so this shows that being out of the world
    // overrides a running transfer.
    client.outOfWorld = 1;
    EXPECT_EQ(activityBannerInputs(&client).activity, ActivityNone) << "nothing out of the world";
    EXPECT_TRUE(activityBannerInputs(&client).jammerHidden);
}

TEST_F(StatusDisplays, AFrameWithTheSameValuesAllocatesNothing) {
    client.savedPilotName = "NOVA-7";
    net.burstBalance = 987654321;
    // 45 seconds left keeps the restart banner in the frame, so its text is covered by the
    // allocation check too.
    reportPresence(2, 14, 45);
    net.status.pingMs = 40;
    net.status.lossLocalPercent = 0.5f;
    const UiRect s = presenceStatusBox(&client);
    client.mouseX = static_cast<int32_t>(s.x + 10);
    client.mouseY = static_cast<int32_t>(s.y + 2);
    const auto frame = [&] {
        // Clearing is part of the frame: otherwise the queue would grow with each call and could
        // allocate for that reason alone.
        client.textOverlay.clear();
        drawPresenceLine(&client);
        drawBurstBalance(&client);
        drawPingLoss(&client);
        drawTopBanners(&client);
    };
    // The first frames may allocate while strings and queues reach their size; only the third is
    // measured.
    frame();
    frame();
    const int64_t before = testing::heapAllocations();
    frame();
    EXPECT_EQ(testing::heapAllocations(), before);

    // A new ping remakes only its own text.
    const std::vector<std::string> last = queuedTexts();
    net.status.pingMs = 41;
    frame();
    const std::vector<std::string> next = queuedTexts();
    // Has to be an ASSERT: the loop below indexes both lists with the same i.
    ASSERT_EQ(next.size(), last.size());
    size_t changed = 0;
    for (size_t i = 0; i < next.size(); ++i)
        changed += next[i] != last[i] ? 1 : 0;
    // Going from 40 to 41 alters only the ping and loss line; the loss figure in it, the balance,
    // the presence line and the banner keep their text.
    EXPECT_EQ(changed, 1u);
}

}  // namespace
}  // namespace halcyra
