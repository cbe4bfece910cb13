// The system feed drawn at 1280 x 720 over the deep-space background and saved as
// system_feed_page.png: closed (the toggle alone), open and empty, open with three entries, a
// full feed of 100 scrolled back to the middle with a raider alert and repeated entries, and an
// entry whose wrapped text is taller than its row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game_client.h"
#include "hud/feed/feed_scroll.h"
#include "hud/feed/system_feed.h"
#include "render/ui/panel_rects.h"
#include "sim/notices.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/screen_page.h"

namespace halcyra {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The raider alert's tag red (1, 0.32, 0.22) and its amber text (1, 0.72, 0.2).
bool isRaiderRed(const testing::Pixel& p) {
    return p[0] > 150 && p[1] < p[0] / 2 && p[2] < p[0] / 2;
}
bool isAmber(const testing::Pixel& p) {
    return p[0] > 150 && p[1] > 90 && p[2] < p[1] / 2;
}

class SystemFeedPage : public testing::ScreenPageTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        ScreenPageTest::SetUp();
        if (HasFatalFailure()) return;
        enterFlight();
        client_.clientWidth = kWidth;
        client_.clientHeight = kHeight;
    }
    void add(std::string text, NoticeCategory category, uint16_t repeats = 1) {
        client_.systemFeed.push_back(SystemFeedEntry{std::move(text), 9.0f, repeats, category});
    }
    void capture(std::vector<uint8_t>& page) {
        captureOverBackground([&] { drawSystemFeed(&client_); }, page);
    }
    UiRect panel() const { return systemFeedPanelRect(&client_); }
    // Row k's box, as the drawing places it.
    UiRect row(int k) const {
        return subRect(panel(), 0.02f, 0.15f + 0.16f * static_cast<float>(k), 0.92f, 0.155f);
    }
    UiRect rowTag(int k) const {
        return subRect(panel(), 0.035f, 0.15f + 0.16f * static_cast<float>(k), 0.12f, 0.155f);
    }
};

TEST_F(SystemFeedPage, DrawsTheFeedInEachStateAndSavesThem) {
    std::vector<uint8_t> page;
    // 0: closed, only the toggle.
    capture(page);
    // 1: opened with no entries.
    client_.systemFeedOpened = 1;
    capture(page);
    // 2: a few entries, shown by a fresh notice's timer.
    client_.systemFeedOpened = 0;
    client_.systemFeedShowTimer = 4.0f;
    add("DOCK REQUEST SENT", NoticeCategory::Nav);
    add("ALLOY +12", NoticeCategory::Loot, 3);
    add("SHIELDS ENGAGED", NoticeCategory::Sys);
    capture(page);
    // 3: a full feed scrolled back, a raider alert among its rows.
    client_.systemFeed.clear();
    for (int i = 0; i < 100; ++i) {
        if (i == 57)
            add("RAIDERS DETECTED NEAR THE MINING BELT", NoticeCategory::RaiderAlert);
        else if (i == 58)
            add("BURST AWARD +250 BURST", NoticeCategory::Burst, 999);
        else if (i == 56)
            add("CARGO HOLD FULL", NoticeCategory::Alert, 12);
        else
            add("WAYPOINT " + std::to_string(i) + " REACHED", NoticeCategory::Nav);
    }
    client_.systemFeedScroll = 40;
    capture(page);
    // 4: an entry that wraps taller than its row, and the widest repeat count.
    client_.systemFeed.clear();
    client_.systemFeedScroll = 0;
    add("ZONE LAYOUT ACCEPTED", NoticeCategory::Nav);
    add("SALE RESPONSE DELAYED - CHECK YOUR CARGO AND WALLET BEFORE YOU TRY TO SELL THE SAME "
        "COMPONENT AGAIN AT ANOTHER STATION",
        NoticeCategory::Alert, 999);
    capture(page);
    ASSERT_TRUE(savePage(SYSTEM_FEED_PAGE, page));

    const UiRect toggle = systemFeedCollapsedRect(&client_);
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_GT(countIn(page, frame, toggle, testing::brighterThan(300)), 40u) << frame;
    // Closed: nothing where the rows would be.
    EXPECT_EQ(countIn(page, 0, panel(), testing::brighterThan(300)), 0u);
    // Open and empty: the header and the empty line, no rows.
    EXPECT_GT(
        countIn(page, 1, subRect(panel(), 0.035f, 0.0f, 0.72f, 0.13f), testing::brighterThan(300)),
        30u);
    EXPECT_GT(
        countIn(page, 1, subRect(panel(), 0.035f, 0.16f, 0.93f, 0.13f), testing::brighterThan(300)),
        30u);
    // A few entries: three rows with text, the two below them empty.
    for (int k = 0; k < 3; ++k)
        EXPECT_GT(countIn(page, 2, row(k), testing::brighterThan(300)), 30u) << k;
    for (int k = 3; k < 5; ++k)
        EXPECT_EQ(countIn(page, 2, row(k), testing::brighterThan(300)), 0u) << k;

    // Scrolled: rows 55-59 are shown, the raider alert is the third, the only red one.
    EXPECT_GT(countIn(page, 3, rowTag(2), isRaiderRed), 15u);
    EXPECT_GT(countIn(page, 3, subRect(row(2), 0.17f, 0.0f, 0.8f, 1.0f), isAmber), 40u);
    for (int k : {0, 1, 3, 4}) {
        EXPECT_EQ(countIn(page, 3, rowTag(k), isRaiderRed), 0u) << k;
        EXPECT_EQ(countIn(page, 3, row(k), isAmber), 0u) << k;
    }
    // The tall entry: its first line at the row's top, no line cut through at the row's foot and
    // nothing in the rows below.
    const UiRect tall = subRect(panel(), 0.16f, 0.15f + 0.16f, 0.78f, 0.155f);
    EXPECT_GT(countIn(page, 4, UiRect{tall.x, tall.y, tall.width, 0.5f * tall.height},
                      testing::brighterThan(300)),
              100u);
    EXPECT_EQ(countIn(page, 4, UiRect{tall.x, tall.y + tall.height - 3.0f, tall.width, 3.0f},
                      testing::brighterThan(200)),
              0u);
    for (int k = 2; k < 5; ++k)
        EXPECT_EQ(countIn(page, 4, row(k), testing::brighterThan(300)), 0u) << k;

    // The thumb, 0.06 of the track, part way up it.
    const UiRect track = systemFeedScrollTrackRect(&client_);
    const float p = feedThumbPosition(100, 40);
    const UiRect thumb{track.x, track.y + p * track.height, track.width, 0.06f * track.height};
    EXPECT_GT(countIn(page, 3, thumb, testing::brighterThan(350)), 3u);
    EXPECT_EQ(countIn(page, 3, UiRect{track.x, track.y, track.width, 0.3f * track.height},
                      testing::brighterThan(350)),
              0u);
}

TEST_F(SystemFeedPage, AnUnavailableFeedDrawsNotEvenItsToggle) {
    client_.systemFeedOpened = 1;
    add("DOCK REQUEST SENT", NoticeCategory::Nav);
    struct Case {
        const char* about;
        void (*set)(GameClient&);
    };
    for (const Case& c : {
             Case{"docked", [](GameClient& g) { g.docked = 1; }},
             Case{"diagnostics open", [](GameClient& g) { g.diagnosticsOpen = 1; }},
             Case{"on the front end", [](GameClient& g) { g.outOfWorld = 1; }},
         }) {
        client_.docked = 0;
        client_.diagnosticsOpen = 0;
        client_.outOfWorld = 0;
        c.set(client_);
        std::vector<uint8_t> page;
        capture(page);
        const UiRect v = panel();
        const UiRect both{0.0f, 0.0f, v.x + v.width + 10.0f, v.y + v.height + 10.0f};
        EXPECT_EQ(countIn(page, 0, both, testing::brighterThan(300)), 0u) << c.about;
    }
}

TEST_F(SystemFeedPage, SteadyFramesAllocateNothing) {
    client_.systemFeedOpened = 1;
    for (int i = 0; i < 30; ++i)
        add("WAYPOINT " + std::to_string(i) + " REACHED", NoticeCategory::Nav, i % 3 + 1);
    client_.systemFeedScroll = 7;
    const auto frame = [&] { drawOverBackground([&] { drawSystemFeed(&client_); }); };
    for (int i = 0; i < 3; ++i)
        frame();
    const int64_t before = testing::heapAllocations();
    frame();
    EXPECT_EQ(testing::heapAllocations() - before, 0);
}

}  // namespace
}  // namespace halcyra
