/*
 * Checks how a feed entry is worded and coloured, without drawing anything. One test covers the
 * repeat count added to the text, the other the tag and the two colours chosen for each category.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hud/feed/system_feed.h"
#include "sim/notices.h"

namespace halcyra {
namespace {

// Counts of 0 and 1 both give the bare text, and the suffix starts at 2.
TEST(SystemFeedText, ARepeatedEntryEndsWithItsCount) {
    struct Case {
        uint16_t count;
        const char* text;
    };
    for (const Case& c : {Case{0, "DOCK REQUEST SENT"}, Case{1, "DOCK REQUEST SENT"},
                          Case{2, "DOCK REQUEST SENT  x2"}, Case{3, "DOCK REQUEST SENT  x3"},
                          Case{999, "DOCK REQUEST SENT  x999"}}) {
        // The string is filled beforehand because the function must replace its contents, not
        // append to them.
        std::string text = "left over from the row before";
        feedEntryText(SystemFeedEntry{"DOCK REQUEST SENT", 0.0f, c.count, NoticeCategory::Nav},
                      &text);
        EXPECT_EQ(text, c.text) << c.count;
    }
}

// The expected colours are computed here, so they may differ from the style's in the last bits and
// cannot be compared exactly.
bool sameColour(const Color& a, const Color& b) {
    constexpr float e = 1e-5f;
    return std::abs(a.r - b.r) < e && std::abs(a.g - b.g) < e && std::abs(a.b - b.b) < e &&
           std::abs(a.a - b.a) < e;
}

TEST(SystemFeedText, EachCategoryHasItsTagAndOnlyRaiderAlertsKeepTheirFullColours) {
    // The category colours drawn towards grey at 0.62 alpha.
    const auto muted = [](float r, float g, float b) {
        // Each channel keeps 0.35 of its colour and takes 0.65 of the grey (0.76, 0.79, 0.82):
        // 0.65 * 0.76 = 0.494, and so on. That grey is the same as the quiet text colour below.
        return Color{0.35f * r + 0.494f, 0.35f * g + 0.5135f, 0.35f * b + 0.533f, 0.62f};
    };
    const Color quiet{0.76f, 0.79f, 0.82f, 0.68f};
    struct Case {
        // A raw number, so that the table can also hold 6 and 255, which must fall back to the SYS
        // style.
        uint8_t category;
        const char* tag;
        Color tagColour;
        Color textColour;
    };
    for (const Case& c : {
             Case{0, "SYS", muted(0.35f, 1.0f, 1.0f), quiet},
             Case{1, "NAV", muted(0.18f, 0.72f, 1.0f), quiet},
             Case{2, "LOOT", muted(0.3f, 1.0f, 0.62f), quiet},
             Case{3, "BURST", muted(1.0f, 0.74f, 0.18f), quiet},
             Case{4, "ALERT", muted(1.0f, 0.72f, 0.2f), quiet},
             Case{5, "ALERT", Color{1.0f, 0.32f, 0.22f, 1.0f}, Color{1.0f, 0.72f, 0.2f, 1.0f}},
             Case{6, "SYS", muted(0.35f, 1.0f, 1.0f), quiet},
             Case{255, "SYS", muted(0.35f, 1.0f, 1.0f), quiet},
         }) {
        const FeedCategoryStyle style = feedCategoryStyle(static_cast<NoticeCategory>(c.category));
        EXPECT_EQ(style.tag, c.tag) << int{c.category};
        EXPECT_TRUE(sameColour(style.tagColour, c.tagColour)) << int{c.category};
        EXPECT_TRUE(sameColour(style.textColour, c.textColour)) << int{c.category};
    }
}

}  // namespace
}  // namespace halcyra
