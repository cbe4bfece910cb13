/*
 * Checks the arithmetic behind the feed's scroll bar, first on plain numbers and then on a client.
 * Entries are stored oldest first and five show at a time. The stored scroll counts the newer
 * entries hidden below the view, so 0 is the newest end and N - 5 the oldest. A drag is measured
 * from the top of the track instead and yields the older entries hidden above, so the two counts
 * add up to N - 5. The client tests then follow that value through dragging, wheel steps and the
 * arrival of new notices.
 */
#include "hud/feed/feed_scroll.h"

#include <gtest/gtest.h>

#include "client/game_client.h"
#include "render/ui/panel_rects.h"
#include "sim/notices.h"
#include "tests/hud_feed/feed_fixture.h"

namespace halcyra {
namespace {

// Length and position are both fractions of the track, and the position is that of the thumb's top
// edge. At scroll 0 it is therefore 1 - length, which puts the thumb's foot on the track's foot.
TEST(FeedScroll, TheThumbLengthAndPositionFollowTheEntriesAndTheScroll) {
    struct Case {
        size_t entries;
        int32_t scroll;
        float length;
        float position;
        const char* about;
    };
    // The floor of 0.06 takes over between 83 and 84 entries: 5/83 is about 0.0602 and 5/84 about
    // 0.0595. That is why 83 is tested as a count that still follows 5/N.
    for (const Case& c : {
             Case{0, 0, 1.0f, 0.0f, "empty: the thumb fills the track"},
             Case{5, 0, 1.0f, 0.0f, "five fit"},
             Case{5, 3, 1.0f, 0.0f, "five fit, whatever the scroll"},
             Case{6, 0, 5.0f / 6.0f, 1.0f - 5.0f / 6.0f, "newest at the bottom"},
             Case{6, 1, 5.0f / 6.0f, 0.0f, "oldest at the top"},
             Case{10, 0, 0.5f, 0.5f, "half the track"},
             Case{10, 5, 0.5f, 0.0f, "scrolled to the oldest"},
             Case{10, 9, 0.5f, 0.0f, "a scroll past the oldest counts as the oldest"},
             Case{10, -3, 0.5f, 0.5f, "a negative scroll counts as 0"},
             Case{83, 0, 5.0f / 83.0f, 1.0f - 5.0f / 83.0f, "5/N above the floor"},
             Case{100, 0, 0.06f, 0.94f, "never shorter than 0.06 (5/100 would be 0.05)"},
             Case{100, 95, 0.06f, 0.0f, "full feed, oldest"},
         }) {
        EXPECT_FLOAT_EQ(feedThumbLength(c.entries), c.length) << c.about;
        EXPECT_NEAR(feedThumbPosition(c.entries, c.scroll), c.position, 1e-6f) << c.about;
    }
}

// The first row is N - 5 - scroll, with the scroll held between 0 and N - 5. For 100 entries at
// scroll 40 that is 55, so entries 55 to 59 show. With fewer than five entries the view starts at
// 0 and the count is N.
TEST(FeedScroll, TheRowsShowTheFiveEntriesAboveTheScrolledOutOnes) {
    struct Case {
        size_t entries;
        int32_t scroll;
        int32_t first;
        int32_t count;
    };
    for (const Case& c :
         {Case{0, 0, 0, 0}, Case{3, 0, 0, 3}, Case{3, 2, 0, 3}, Case{5, 0, 0, 5}, Case{6, 0, 1, 5},
          Case{6, 1, 0, 5}, Case{100, 0, 95, 5}, Case{100, 40, 55, 5}, Case{100, 95, 0, 5},
          Case{100, 500, 0, 5}, Case{100, -1, 95, 5}}) {
        const FeedRows rows = visibleFeedRows(c.entries, c.scroll);
        EXPECT_EQ(rows.first, c.first) << c.entries << " scroll " << c.scroll;
        EXPECT_EQ(rows.count, c.count) << c.entries << " scroll " << c.scroll;
    }
}

// The fraction is how far the thumb has come down its travel. At 0 no older entries are hidden
// above the view, and at 1 all N - 5 are.
TEST(FeedScroll, TheDragRoundsHalvesAwayFromZero) {
    struct Case {
        size_t entries;
        float fraction;
        int32_t older;
    };
    for (const Case& c : {
             Case{5, 0.7f, 0},                          // nothing to scroll
             Case{6, 0.5f, 1},                          // 0.5 rounds up, not to the even 0
             Case{6, 0.49f, 0},                         //
             Case{10, 0.5f, 3},                         // 2.5 rounds to 3, not to the even 2
             Case{10, 0.3f, 2},                         // 1.5 rounds to 2
             Case{100, 0.5f, 48},                       // 47.5
             Case{100, 1.0f, 95}, Case{100, 1.7f, 95},  // clamped to the bottom
             Case{100, -0.2f, 0},                       // clamped to the top
         }) {
        EXPECT_EQ(feedDragOlderEntries(c.entries, c.fraction), c.older)
            << c.entries << " at " << c.fraction;
    }
}

class FeedDrag : public ::testing::Test {
protected:
    GameClient client_;
    void SetUp() override { testing::enterFeedFlight(client_); }
};

// With 10 entries the thumb is half the track long. It takes the middle 0.4 of the track's width,
// leaving 0.3 on either side.
TEST_F(FeedDrag, TheTrackAndThumbLieInTheFeedPanel) {
    testing::fillFeed(client_, 10);
    const UiRect v = systemFeedPanelRect(&client_);
    const UiRect t = systemFeedScrollTrackRect(&client_);
    EXPECT_FLOAT_EQ(t.x, v.x + 0.955f * v.width);
    EXPECT_FLOAT_EQ(t.y, v.y + 0.15f * v.height);
    EXPECT_FLOAT_EQ(t.width, 0.03f * v.width);
    EXPECT_FLOAT_EQ(t.height, 0.8f * v.height);
    client_.systemFeedScroll = 0;
    const UiRect thumb = systemFeedScrollThumbRect(&client_);
    EXPECT_FLOAT_EQ(thumb.x, t.x + 0.3f * t.width);
    EXPECT_FLOAT_EQ(thumb.width, 0.4f * t.width);
    EXPECT_FLOAT_EQ(thumb.height, 0.5f * t.height);
    EXPECT_FLOAT_EQ(thumb.y + thumb.height, t.y + t.height) << "scroll 0: at the bottom";
}

TEST_F(FeedDrag, TheThumbFollowsTheCursorAndTheScrollCountsFromTheNewest) {
    testing::fillFeed(client_, 100);
    const UiRect t = systemFeedScrollTrackRect(&client_);
    // The thumb's top can move only over the part of the track the thumb does not cover, so the
    // drag is measured against this and not the whole height. With 100 entries it is 0.94 of the
    // track.
    const float travel = t.height - systemFeedScrollThumbRect(&client_).height;
    // The cursor holds the thumb 3 pixels below its top edge, so a cursor at t.y + 3 means a thumb
    // at the very top.
    client_.systemFeedGrabOffset = 3.0f;
    struct Case {
        float y;
        int32_t older;
    };
    // The last case goes 0.2 of the way down: 0.2 * 95 = 19 older entries above, which leaves a
    // stored scroll of 95 - 19 = 76.
    for (const Case& c : {Case{t.y + 3.0f, 0}, Case{t.y - 50.0f, 0}, Case{t.y + 3.0f + travel, 95},
                          Case{t.y + t.height + 80.0f, 95}, Case{t.y + 3.0f + 0.2f * travel, 19}}) {
        EXPECT_EQ(dragSystemFeedScroll(&client_, c.y), c.older) << c.y;
        EXPECT_EQ(client_.systemFeedScroll, 95 - c.older) << c.y;
    }
}

// The thumb is as long as the track here, so its travel is 0 and a fraction of it has no meaning.
// The result must still be 0.
TEST_F(FeedDrag, WithFiveEntriesOrFewerADragScrollsNothing) {
    testing::fillFeed(client_, 5);
    client_.systemFeedScroll = 0;
    const UiRect t = systemFeedScrollTrackRect(&client_);
    EXPECT_EQ(dragSystemFeedScroll(&client_, t.y + t.height), 0);
    EXPECT_EQ(client_.systemFeedScroll, 0);
}

// Seven entries leave a largest scroll of 7 - 5 = 2, so the third step up changes nothing. Four
// steps down from 2 likewise stop at 0.
TEST_F(FeedDrag, TheWheelStepsOneEntryWithinTheFeedAndOpensIt) {
    testing::fillFeed(client_, 7);
    scrollSystemFeed(&client_, true);
    EXPECT_EQ(client_.systemFeedScroll, 1);
    EXPECT_EQ(client_.systemFeedOpened, 1);
    scrollSystemFeed(&client_, true);
    scrollSystemFeed(&client_, true);
    EXPECT_EQ(client_.systemFeedScroll, 2) << "two entries do not fit";
    for (int i = 0; i < 4; ++i)
        scrollSystemFeed(&client_, false);
    EXPECT_EQ(client_.systemFeedScroll, 0);
}

TEST_F(FeedDrag, ANewNoticeKeepsAScrolledViewOnTheSameEntries) {
    testing::fillFeed(client_, 20);
    client_.systemFeedScroll = 4;
    // The first row is 20 - 5 - 4 = 11. After the notice there are 21 entries and a scroll of 5,
    // and 21 - 5 - 5 is 11 again. Without the step in scroll, the rows would slide under the
    // reader.
    const FeedRows before = visibleFeedRows(client_.systemFeed.size(), client_.systemFeedScroll);
    postNotice(&client_, "SHIELDS ENGAGED", 2.0f);
    EXPECT_EQ(client_.systemFeedScroll, 5);
    const FeedRows after = visibleFeedRows(client_.systemFeed.size(), client_.systemFeedScroll);
    EXPECT_EQ(after.first, before.first);
    EXPECT_EQ(client_.systemFeed[static_cast<size_t>(after.first)].text, "EVENT 11");

    // The scroll may grow only when the feed does. Stepping it for a repeat of the newest notice
    // would shift the view by one row.
    postNotice(&client_, "SHIELDS ENGAGED", 2.0f);
    EXPECT_EQ(client_.systemFeedScroll, 5) << "a repeat adds no entry";

    // At 0 the view follows the newest entry instead of holding still, so the first row moves from
    // 16 to 17 as the feed grows from 21 to 22.
    client_.systemFeedScroll = 0;
    postNotice(&client_, "ALL STOP", 2.0f);
    EXPECT_EQ(client_.systemFeedScroll, 0) << "the newest stay in view";
}

}  // namespace
}  // namespace halcyra
