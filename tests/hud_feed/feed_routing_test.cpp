// The feed's scroll bar and wheel as the main window procedure routes them.
#include <gtest/gtest.h>

#include <cmath>

#include "client/game_client.h"
#include "hud/feed/feed_scroll.h"
#include "platform/window/window.h"
#include "render/ui/panel_rects.h"
#include "shell/main_loop.h"
#include "shell/window_proc.h"
#include "tests/hud_feed/feed_fixture.h"

namespace halcyra {
namespace {

using namespace platform;

// These tests pass messages straight to mainWindowProc, so a press only reaches the feed if the
// window procedure routes it there. The feed starts opened, and a test that needs it closed clears
// the flag itself.
class FeedRouting : public ::testing::Test {
protected:
    GameClient client_;

    void SetUp() override {
        testing::enterFeedFlight(client_);
        client_.nexusDockPoint = {5000.0f, 5000.0f};
        client_.systemFeedOpened = 1;
        // mainWindowProc is given no client and a null window handle, so it finds this one through
        // the global. TearDown clears the global again because client_ dies with the fixture.
        activeClient = &client_;
    }
    void TearDown() override { activeClient = nullptr; }

    void send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        mainWindowProc(nullptr, message, wParam, lParam);
    }
    // The message carries whole pixels, so the point is rounded to the nearest one. A test that
    // compares exact offsets must pick a point that is already whole.
    void mouse(uint32_t message, Vec2 p) {
        send(
            message, 0,
            makePointParam(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))));
    }
    // The wheel delta is a signed 16-bit value in the high word of wParam. Going through uint16_t
    // keeps -120 as 0xFF88, where a direct widening would also set the bits above that word.
    void wheel(int delta, Vec2 p) {
        send(WM_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16,
             makePointParam(static_cast<int>(p.x), static_cast<int>(p.y)));
    }
    UiRect track() const { return systemFeedScrollTrackRect(&client_); }
    // A point on the track's centre line, with v running from 0 at the top to 1 at the bottom.
    Vec2 trackPoint(float v) const {
        const UiRect t = track();
        return {t.x + 0.5f * t.width, t.y + v * t.height};
    }
};

TEST_F(FeedRouting, ThePressGrabsTheThumbAndTheMovesAndTheReleaseScroll) {
    testing::fillFeed(client_, 100);
    client_.thrustHeld = 1;
    const UiRect thumb = systemFeedScrollThumbRect(&client_);
    // The y is rounded here so that the pixel sent is the same value the grab offset is checked
    // against, within 0.01.
    const Vec2 onThumb{thumb.x + 0.5f * thumb.width, std::round(thumb.y + 0.5f * thumb.height)};
    mouse(WM_LBUTTONDOWN, onThumb);
    EXPECT_EQ(client_.systemFeedDragging, 1);
    EXPECT_NEAR(client_.systemFeedGrabOffset, onThumb.y - thumb.y, 0.01f);
    EXPECT_EQ(client_.systemFeedScroll, 0) << "grabbing the thumb where it is scrolls nothing";
    EXPECT_EQ(client_.thrustHeld, 0) << "the press stops manual thrust";

    // This y lies far above the window, so it is negative, and it must keep its sign through the
    // packed coordinates. The scroll stops at 95, which is 100 entries less the five shown.
    mouse(WM_MOUSEMOVE, {onThumb.x, onThumb.y - 2000.0f});
    EXPECT_EQ(client_.systemFeedScroll, 95) << "dragged to the top: the oldest";
    // No move comes between the two positions, so the release itself must apply its own point
    // before it ends the drag.
    mouse(WM_LBUTTONUP, {onThumb.x, onThumb.y + 2000.0f});
    EXPECT_EQ(client_.systemFeedScroll, 0) << "released at the bottom: the newest";
    EXPECT_EQ(client_.systemFeedDragging, 0);
    mouse(WM_MOUSEMOVE, {onThumb.x, onThumb.y - 2000.0f});
    EXPECT_EQ(client_.systemFeedScroll, 0) << "no drag after the release";
}

TEST_F(FeedRouting, APressOnTheTrackJumpsWithTheThumbCentredOnTheCursor) {
    testing::fillFeed(client_, 100);
    // At scroll 0 the thumb covers the last 0.06 of the track, so 0.02 is bare track. Centring the
    // thumb there would put its top at 0.02 - 0.03 = -0.01, which is clamped to the top, the
    // oldest entry.
    mouse(WM_LBUTTONDOWN, trackPoint(0.02f));
    EXPECT_EQ(client_.systemFeedDragging, 1);
    EXPECT_FLOAT_EQ(client_.systemFeedGrabOffset,
                    0.5f * systemFeedScrollThumbRect(&client_).height);
    EXPECT_EQ(client_.systemFeedScroll, 95);
    send(WM_CAPTURECHANGED);
    EXPECT_EQ(client_.systemFeedDragging, 0) << "a capture loss ends the drag";
}

// Five entries fit without scrolling, so the thumb fills the track and there is nowhere to drag
// it.
TEST_F(FeedRouting, WithFiveEntriesAPressOnTheTrackStartsNoDrag) {
    testing::fillFeed(client_, 5);
    mouse(WM_LBUTTONDOWN, trackPoint(0.1f));
    EXPECT_EQ(client_.systemFeedDragging, 0);
    EXPECT_EQ(client_.systemFeedScroll, 0);
    mouse(WM_LBUTTONUP, trackPoint(0.1f));
}

TEST_F(FeedRouting, TheWheelOverThePanelScrollsAndKeepsTheFeedOpen) {
    testing::fillFeed(client_, 8);
    client_.systemFeedOpened = 0;
    // The feed is closed here and shows only because of the timer. The wheel must open it, or it
    // would vanish under the cursor when the timer ran out.
    client_.systemFeedShowTimer = 2.0f;
    const UiRect v = systemFeedPanelRect(&client_);
    const Vec2 inside{v.x + 0.5f * v.width, v.y + 0.5f * v.height};
    wheel(120, inside);
    EXPECT_EQ(client_.systemFeedScroll, 1);
    EXPECT_EQ(client_.systemFeedOpened, 1);
    // The first step back returns to 0 and the second must stay there.
    wheel(-120, inside);
    wheel(-120, inside);
    EXPECT_EQ(client_.systemFeedScroll, 0);
}

TEST_F(FeedRouting, AHiddenOrCoveredFeedTakesNoInput) {
    testing::fillFeed(client_, 100);
    const UiRect v = systemFeedPanelRect(&client_);
    const Vec2 inside{v.x + 0.5f * v.width, v.y + 0.5f * v.height};
    struct Case {
        const char* about;
        void (*set)(GameClient&);
    };
    for (const Case& c : {
             Case{"hidden", [](GameClient& g) { g.systemFeedOpened = 0; }},
             Case{"diagnostics open", [](GameClient& g) { g.diagnosticsOpen = 1; }},
             Case{"pilot guide open", [](GameClient& g) { g.pilotGuideOpen = 1; }},
         }) {
        // Each case starts from a feed that would take input, so the one change made by set is
        // what blocks it. The timer is zeroed too, since a running one would show the feed even
        // when it is not opened.
        client_.systemFeedOpened = 1;
        client_.diagnosticsOpen = 0;
        client_.pilotGuideOpen = 0;
        client_.systemFeedShowTimer = 0.0f;
        client_.systemFeedScroll = 0;
        c.set(client_);
        // The same point scrolls a visible feed of 100 to 95, so a scroll of 0 below means the
        // press was ignored.
        mouse(WM_LBUTTONDOWN, trackPoint(0.02f));
        EXPECT_EQ(client_.systemFeedDragging, 0) << c.about;
        mouse(WM_LBUTTONUP, trackPoint(0.02f));
        wheel(120, inside);
        EXPECT_EQ(client_.systemFeedScroll, 0) << c.about;
    }
}

}  // namespace
}  // namespace halcyra
