/*
 * Checks how postNotice turns a text into the current notice and a line of the system feed, and
 * how classifyNotice picks the category a line carries. A post replaces the notice text and its
 * timer, while the feed keeps a history in which a quick repeat raises the newest line's count
 * instead of adding a line. ageSystemFeed advances the line ages and runs down the feed's show
 * timer, and countDownNotice runs down the notice's own timer, so a test that needs time to pass
 * calls them itself.
 */
#include "sim/notices.h"

#include <gtest/gtest.h>

#include <string>

#include "client/game_client.h"
#include "tests/support/allocation_counter.h"

namespace halcyra {
namespace {

TEST(ClassifyNotice, FirstMatchingRuleDecides) {
    struct Case {
        std::string_view text;
        NoticeCategory expected;
        const char* about;
    };
    // The order of the rules shows where a text meets two of them: navigation prefixes come before
    // alert words, alert words before BURST, loot words and DOCK, and BURST before SOLD. Texts are
    // matched as bytes, so the UTF-8 middle dot is the pair C2 B7. A hex escape takes in each hex
    // digit that follows it, so a new text must not put a digit or A to F right after one; \x96ONE
    // works because O is neither.
    const Case cases[] = {
        {"", NoticeCategory::Sys, "empty text"},
        {"SHIELDS ENGAGED", NoticeCategory::Sys, "no rule matches"},
        {"ALL STOP", NoticeCategory::Nav, "navigation prefix, whole text"},
        {"ALL STO", NoticeCategory::Sys, "text shorter than the prefix"},
        {"all stop", NoticeCategory::Sys, "prefixes are case-sensitive"},
        {"HEADING 090", NoticeCategory::Nav, "prefix with its trailing blank"},
        {"HEADINGS LOCKED", NoticeCategory::Sys, "prefix without its trailing blank"},
        {"NAV LINK FAILED", NoticeCategory::Nav, "a navigation prefix wins over FAILED"},
        {"ORBIT \xC2\xB7 VEGA STATION", NoticeCategory::Nav, "orbit with the UTF-8 middle dot"},
        {"ORBITING VEGA STATION", NoticeCategory::Sys, "orbit without the middle dot"},
        {"ORBITING CARGO DEPOT", NoticeCategory::Loot, "orbit target name holds a keyword"},
        {"ORBIT \xE2\x80\xA2 VEGA", NoticeCategory::Sys, "a bullet is not the middle dot"},
        {"ORBIT \xB7 VEGA", NoticeCategory::Sys, "the Latin-1 dot byte alone"},
        {"ORBIT \xC2", NoticeCategory::Sys, "the middle dot cut after its first byte"},
        {"WAYPOINT SET \xC2\xB7 \xE6\x98\x9F\xE9\x9B\xB2", NoticeCategory::Nav,
         "waypoint prefix before a multibyte name"},
        {"SIGNAL ACQUIRED", NoticeCategory::Nav, "signal prefix"},
        {"Raiders detected near Vega", NoticeCategory::RaiderAlert, "mixed-case raider prefix"},
        {"raiders detected near Vega", NoticeCategory::Sys, "the prefix is case-sensitive"},
        {"ALERT: RAIDERS DETECTED NEAR GATE 3", NoticeCategory::RaiderAlert,
         "upper-case raider phrase anywhere"},
        {"Raiders DESTROYED", NoticeCategory::Alert, "mixed case without the whole phrase"},
        {"CARGO HOLD FULL", NoticeCategory::Alert, "alert before loot"},
        {"INSUFFICIENT BURST BALANCE", NoticeCategory::Alert, "alert before BURST"},
        {"SHIP DESTROYED  RECOVERING PILOT TO NEAREST STARBASE", NoticeCategory::Alert, "loss"},
        {"CONTACT LOST", NoticeCategory::Alert, "LOST"},
        {"MISSILE AMMUNITION DEPLETED", NoticeCategory::Alert, "DEPLETED without URANIUM"},
        {"DEPLETED URANIUM +1", NoticeCategory::Loot, "DEPLETED with URANIUM is loot"},
        {"BURST AWARD  +1,250", NoticeCategory::Burst, "the currency"},
        {"COMPONENT SOLD  +500 BURST", NoticeCategory::Burst, "BURST before SOLD"},
        {"ALLOY +100", NoticeCategory::Loot, "resource"},
        {"MEGA ALLOY +100", NoticeCategory::Loot, "resource inside the text"},
        {"ARTIFACT ACQUIRED", NoticeCategory::Loot, "acquired"},
        {"DOCK REQUEST SENT", NoticeCategory::Nav, "DOCK keyword"},
        {"DOCKING LINK FAILED", NoticeCategory::Alert, "FAILED before DOCK"},
        {"SPACE CRAWL DEPLOYED", NoticeCategory::Nav, "DEPLOYED"},
        {"SIGNAL \xCE\x96ONE", NoticeCategory::Nav, "SIGNAL beside a Greek capital"},
        {"\xCE\x96ONE 4", NoticeCategory::Sys, "Greek capital zeta is not Z"},
        {"ZONE \xCE\x94\xCE\xA3 REACHED", NoticeCategory::Nav, "ZONE before multibyte text"},
        {"\xE2\x9A\xA0 WARNING", NoticeCategory::Alert, "keyword after a multibyte sign"},
        {"REQUESTING NEXUS TRANSFER", NoticeCategory::Sys, "no keyword"},
        {"COMBAT LOGOUT \xC2\xB7 YOUR SHIP WILL REMAIN ACTIVE AND VULNERABLE", NoticeCategory::Sys,
         "middle dot not after ORBIT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classifyNotice(c.text), c.expected) << c.about << ": " << c.text;
}

TEST(ClassifyNotice, EachCategoryHasItsTag) {
    struct Case {
        NoticeCategory category;
        std::string_view tag;
    };
    for (const Case& c :
         {Case{NoticeCategory::Sys, "SYS"}, Case{NoticeCategory::Nav, "NAV"},
          Case{NoticeCategory::Loot, "LOOT"}, Case{NoticeCategory::Burst, "BURST"},
          Case{NoticeCategory::Alert, "ALERT"}, Case{NoticeCategory::RaiderAlert, "ALERT"}})
        EXPECT_EQ(noticeCategoryTag(c.category), c.tag);
}

class NoticeTest : public ::testing::Test {
protected:
    GameClient client_;
};

TEST_F(NoticeTest, ANoticeBecomesTheCurrentNoticeAndAFeedLine) {
    postNotice(&client_, "CARGO HOLD FULL", 2.0f);
    EXPECT_EQ(client_.noticeText, "CARGO HOLD FULL");
    EXPECT_EQ(client_.noticeTimer, 2.0f);
    // The show timer gets a fixed 6, not the 2 given for the notice.
    EXPECT_EQ(client_.systemFeedShowTimer, 6.0f);
    ASSERT_EQ(client_.systemFeed.size(), 1u);
    const SystemFeedEntry& line = client_.systemFeed[0];
    EXPECT_EQ(line.text, "CARGO HOLD FULL");
    EXPECT_EQ(line.age, 0.0f);
    EXPECT_EQ(line.repeatCount, 1);
    EXPECT_EQ(line.category, NoticeCategory::Alert);
}

TEST_F(NoticeTest, AnEmptyTextClearsTheNoticeOnly) {
    postNotice(&client_, "DOCK REQUEST SENT", 2.0f);
    // Set away from 6, so that a restart of the show timer by the empty post would be seen.
    client_.systemFeedShowTimer = 2.5f;
    postNotice(&client_, "", 4.0f);
    EXPECT_EQ(client_.noticeText, "");
    EXPECT_EQ(client_.noticeTimer, 4.0f);
    EXPECT_EQ(client_.systemFeedShowTimer, 2.5f);
    EXPECT_EQ(client_.systemFeed.size(), 1u);
}

TEST_F(NoticeTest, TheSameTextSoonAfterRaisesTheCountOfTheNewestLine) {
    struct Case {
        float gap;
        size_t lines;
        uint16_t newestCount;
        const char* about;
    };
    // A repeat counts while the line's age is below 1.25; at exactly 1.25 a new line is added.
    // 1.25 has an exact float value, so the edge case does not hang on rounding.
    for (const Case& c :
         {Case{0.0f, 1, 2, "at once"}, Case{1.24f, 1, 2, "just inside"},
          Case{1.25f, 2, 1, "at the window's end"}, Case{3.0f, 2, 1, "long after"}}) {
        GameClient client;
        postNotice(&client, "ALL STOP", 2.0f);
        ageSystemFeed(&client, c.gap);
        postNotice(&client, "ALL STOP", 3.0f);
        ASSERT_EQ(client.systemFeed.size(), c.lines) << c.about;
        EXPECT_EQ(client.systemFeed.back().repeatCount, c.newestCount) << c.about;
        EXPECT_EQ(client.systemFeed.back().age, 0.0f) << c.about;
        EXPECT_EQ(client.systemFeedShowTimer, 6.0f) << c.about;
        EXPECT_EQ(client.noticeTimer, 3.0f) << c.about;
    }
}

TEST_F(NoticeTest, OnlyAByteForByteRepeatOfTheNewestLineCounts) {
    postNotice(&client_, "ALL STOP", 2.0f);
    postNotice(&client_, "All Stop", 2.0f);
    postNotice(&client_, "DOCK REQUEST SENT", 2.0f);
    // The same text is in the feed already, but not as the newest line, so it gets a line of its
    // own.
    postNotice(&client_, "ALL STOP", 2.0f);
    ASSERT_EQ(client_.systemFeed.size(), 4u);
    for (const SystemFeedEntry& line : client_.systemFeed)
        EXPECT_EQ(line.repeatCount, 1) << line.text;
}

TEST_F(NoticeTest, TheRepeatCountStopsAt999) {
    // The first post makes the line with count 1, so the 999th reaches 999 and the 1000th is the
    // first the cap holds back. No time passes between the posts, so they stay one line.
    for (int i = 0; i < 1000; ++i)
        postNotice(&client_, "WEAPON LINK NOT READY", 2.0f);
    ASSERT_EQ(client_.systemFeed.size(), 1u);
    EXPECT_EQ(client_.systemFeed[0].repeatCount, 999);
    postNotice(&client_, "WEAPON LINK NOT READY", 2.0f);
    EXPECT_EQ(client_.systemFeed[0].repeatCount, 999);
}

TEST_F(NoticeTest, TheFeedKeepsItsNewest100Lines) {
    for (int i = 0; i < 150; ++i)
        postNotice(&client_, "LINE " + std::to_string(i), 2.0f);
    ASSERT_EQ(client_.systemFeed.size(), 100u);
    EXPECT_EQ(client_.systemFeed.front().text, "LINE 50");
    EXPECT_EQ(client_.systemFeed.back().text, "LINE 149");
    for (size_t i = 0; i < client_.systemFeed.size(); ++i)
        EXPECT_EQ(client_.systemFeed[i].text, "LINE " + std::to_string(50 + i));
}

TEST_F(NoticeTest, ALineReplacingTheOldestGetsItsOwnCategoryAndCount) {
    // 99 lines and one more fill the feed to 100; the repeat of the latter only raises its count.
    // The next new text then pushes out ALLOY +0, which moves the repeated line from index 99 to
    // 98.
    for (int i = 0; i < 99; ++i)
        postNotice(&client_, "ALLOY +" + std::to_string(i), 2.0f);
    postNotice(&client_, "WEAPON LINK NOT READY", 2.0f);
    postNotice(&client_, "WEAPON LINK NOT READY", 2.0f);
    postNotice(&client_, "DOCK REQUEST SENT", 2.0f);
    ASSERT_EQ(client_.systemFeed.size(), 100u);
    EXPECT_EQ(client_.systemFeed.front().text, "ALLOY +1");
    EXPECT_EQ(client_.systemFeed[98].repeatCount, 2);
    const SystemFeedEntry& newest = client_.systemFeed.back();
    EXPECT_EQ(newest.text, "DOCK REQUEST SENT");
    EXPECT_EQ(newest.category, NoticeCategory::Nav);
    EXPECT_EQ(newest.repeatCount, 1);
    EXPECT_EQ(newest.age, 0.0f);
}

TEST_F(NoticeTest, AScrolledBackFeedKeepsShowingTheSameLines) {
    struct Case {
        int32_t scroll;
        bool repeat;
        int32_t expected;
        const char* about;
    };
    // The scroll counts lines back from the newest, so it must grow by one with an added line for
    // the view to stay put: 3 becomes 4. At 0 the view follows the newest line and stays at 0. The
    // feed holds at most two lines here, so limiting the scroll to the feed's length inside
    // postNotice would break the first case.
    for (const Case& c :
         {Case{3, false, 4, "new line while scrolled back"},
          Case{0, false, 0, "new line at the newest"}, Case{3, true, 3, "a repeat adds no line"}}) {
        GameClient client;
        postNotice(&client, "ALL STOP", 2.0f);
        client.systemFeedScroll = c.scroll;
        postNotice(&client, c.repeat ? "ALL STOP" : "DOCK REQUEST SENT", 2.0f);
        EXPECT_EQ(client.systemFeedScroll, c.expected) << c.about;
    }
}

TEST_F(NoticeTest, TheCurrentNoticeCanBePostedAgain) {
    postNotice(&client_, "DOCK AT THE NEXUS OR A FACTION FORGE", 3.0f);
    // Two seconds put the line past the 1.25 s repeat window, so the next post adds a second line.
    ageSystemFeed(&client_, 2.0f);
    // The text passed in is the very field that the call overwrites, so postNotice must cope with
    // source and target being the same string.
    postNotice(&client_, client_.noticeText, 3.0f);
    EXPECT_EQ(client_.noticeText, "DOCK AT THE NEXUS OR A FACTION FORGE");
    ASSERT_EQ(client_.systemFeed.size(), 2u);
    EXPECT_EQ(client_.systemFeed[1].text, "DOCK AT THE NEXUS OR A FACTION FORGE");
}

TEST_F(NoticeTest, FrameAgeingCountsTheTimersDown) {
    postNotice(&client_, "ALL STOP", 2.0f);
    postNotice(&client_, "DOCK REQUEST SENT", 0.05f);
    ageSystemFeed(&client_, 0.0f);
    countDownNotice(&client_, 0.0f);
    EXPECT_EQ(client_.systemFeedShowTimer, 6.0f);
    EXPECT_EQ(client_.noticeTimer, 0.05f);
    EXPECT_EQ(client_.systemFeed[0].age, 0.0f);

    // 70 steps of 0.1 make 7 s: the show timer stops at 0 after 6, while the notice timer runs on
    // to 0.05 - 7 = -6.95. The ages need a tolerance because the 70 additions round.
    for (int i = 0; i < 70; ++i) {
        ageSystemFeed(&client_, 0.1f);
        countDownNotice(&client_, 0.1f);
    }
    EXPECT_EQ(client_.systemFeedShowTimer, 0.0f);  // held at 0
    EXPECT_LT(client_.noticeTimer, -6.0f);         // no floor
    EXPECT_NEAR(client_.systemFeed[0].age, 7.0f, 1e-4f);
    EXPECT_NEAR(client_.systemFeed[1].age, 7.0f, 1e-4f);
}

TEST_F(NoticeTest, AFullFeedTakesNewLinesWithoutAllocating) {
    // These texts are 29 characters long, just like the ones posted below, so a line's storage is
    // already big enough for its successor.
    for (int i = 0; i < 100; ++i)
        postNotice(&client_, "SALVAGE CONTAINER SIGNAL " + std::to_string(1000 + i), 2.0f);
    std::string text = "SALVAGE CONTAINER SIGNAL 0000";
    const int64_t before = testing::heapAllocations();
    // Three rounds through the 100 lines. The digits are written in place because building a new
    // string here could allocate and spoil the count; they change on each pass, so no post counts
    // as a repeat.
    for (int i = 0; i < 300; ++i) {
        text[text.size() - 1] = static_cast<char>('0' + i % 10);
        text[text.size() - 2] = static_cast<char>('0' + i / 10 % 10);
        text[text.size() - 3] = static_cast<char>('0' + i / 100 % 10);
        postNotice(&client_, text, 2.0f);
    }
    EXPECT_EQ(testing::heapAllocations() - before, 0);
    EXPECT_EQ(client_.systemFeed.size(), 100u);
    EXPECT_EQ(client_.systemFeed.back().text, "SALVAGE CONTAINER SIGNAL 0299");
}

}  // namespace
}  // namespace halcyra
