// The NAV SYSTEM panel's rectangles on both displays, what a point hits in each state of the
// ship, the slider and dial arithmetic, and what each button does (the rift escape over a real
// connection to the game server fake).
#include "hud/nav/nav_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "render/ui/ui_layout.h"
#include "sim/flight/flight_controls.h"
#include "tests/sim_commands/command_fixture.h"

namespace halcyra {
namespace {

using namespace halcyra::testing;

// Byte positions in two different raw buffers: the first two index client.ownShipState, the two
// ZoneAction ones index a message received by the server fake. The value is read as four bytes at
// 16 to 19, so the one-byte code at 20 follows it directly.
constexpr size_t kLogoutStateOffset = 24;
constexpr size_t kZoneCountdownOffset = 127;
constexpr size_t kZoneActionValueOffset = 16;
constexpr size_t kZoneActionCodeOffset = 20;

// Returns a point in the shape of a rectangle: only x and y carry meaning, width and height are
// zero. {10, 20, 100, 40} gives x 60 and y 40.
UiRect centred(const UiRect& r) {
    return {r.x + r.width / 2.0f, r.y + r.height / 2.0f, 0, 0};
}

// Uses EXPECT, not ASSERT, so all four sides are reported even when the first one is off. The
// tolerance of 0.01 leaves room for float rounding, since tests and panel may multiply in a
// different order.
void expectRect(const UiRect& got, const UiRect& want, const char* name) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << name;
    EXPECT_NEAR(got.y, want.y, 0.01f) << name;
    EXPECT_NEAR(got.width, want.width, 0.01f) << name;
    EXPECT_NEAR(got.height, want.height, 0.01f) << name;
}

// Fixture with a display of 1280 by 720, where both limits of the HUD unit agree: 1280 * 9 / 16 =
// 720. Tests that need another size or the companion display change the client themselves.
struct NavPanel : CommandClient {
    // The base set-up runs first, so nothing it does to the client can replace the display size
    // chosen here.
    void SetUp() override {
        CommandClient::SetUp();
        client.clientWidth = 1280;
        client.clientHeight = 720;
    }
    // Asks the panel for the element's rectangle and then hit-tests its middle, so layout and hit
    // test are checked against each other. A live element returns its own number, a locked or
    // hidden one returns -1. Use it only for elements that have a rectangle; an empty one would
    // probe the point 0, 0.
    int32_t hitAtCentre(int32_t element) {
        const UiRect c = centred(navPanelElementRect(&client, element));
        return hitTestNavPanel(&client, c.x, c.y);
    }
    // Puts the autopilot on a cruise that belongs to the zone the client is in, by copying the
    // client's own instance id. The heading is left as it was.
    void cruise(float throttle) {
        client.autopilot.mode = NavCruise;
        client.autopilot.cruiseThrottle = throttle;
        client.autopilot.zoneInstance = client.zoneInstanceId;
    }
    // In a frequency rift, online with the zone active.
    void enterRift() {
        // Writes the layout straight into the network state instead of receiving it. Both callers
        // go online first, and the escape test later puts the same instance id into the ship
        // state.
        net.zoneLayoutPresent = 1;
        net.zoneLayout.instanceId = kCommandZoneInstance;
        net.zoneLayout.levelLow = 1;
    }
};

TEST_F(NavPanel, RectanglesOnTheMainDisplayFollowTheHudUnit) {
    struct Case {
        int32_t width, height;
    };
    for (const Case& c : {Case{1280, 720}, Case{1920, 1080}, Case{1024, 768}, Case{2560, 1080}}) {
        client.clientWidth = c.width;
        client.clientHeight = c.height;
        const float W = static_cast<float>(c.width);
        // The HUD unit is the height of the largest 16:9 picture that fits. At 1024x768 the width
        // limits it, 1024 * 9 / 16 = 576; at 2560x1080 the height does, since 1440 is more than
        // 1080.
        const float u = std::min(W * 9.0f / 16.0f, static_cast<float>(c.height));
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        // The panel is anchored to the right edge, so x is counted back from W, while y is counted
        // from the top. At 1280x720 this gives x 701.84, y 10.8, width 280.8 and height 332.64.
        const UiRect p{W - 0.803f * u, 0.015f * u, 0.39f * u, 0.462f * u};
        expectRect(navPanelRect(&client), p, size.c_str());
        expectRect(navPanelElementRect(&client, kNavHeaderStrip),
                   {W - 0.3885f * u, 0.325f * u, 0.361f * u, 0.032f * u}, size.c_str());
        // The dial is a square that must fit both limits. At 1280x720 they are 0.329 * 332.64 =
        // 109.4 and 0.54 * 280.8 = 151.6, so the height decides, and the square is then centred
        // across the wider 54% band.
        const float s = std::min(0.329f * p.height, 0.54f * p.width);
        expectRect(navPanelElementRect(&client, kNavHeadingDial),
                   {p.x + 0.05f * p.width + (0.54f * p.width - s) / 2.0f,
                    p.y + 0.684f * p.height - 0.96f * s, s, s},
                   size.c_str());
        expectRect(navPanelElementRect(&client, kNavAllStopButton),
                   subRect(p, 0.68f, 0.113f, 0.25f, 0.061f), size.c_str());
    }
    // Numbers without a rectangle must give an all-zero one instead of a stale or neighbouring
    // one. kNavHeadingEntry is among them although pressNavPanelButton accepts it.
    for (int32_t element : {-1, kNavHeadingEntry, 4, 5, 6, 10})
        expectRect(navPanelElementRect(&client, element), UiRect{}, "no rectangle");
}

TEST_F(NavPanel, OnTheCompanionDisplayThePanelKeepsItsAspectInTheUpperRightCell) {
    client.companionPass = 1;
    const UiRect v = letterboxRect(1280.0f, 720.0f);
    // One cell of a grid of two columns and two rows, laid over 96.4% of the letterboxed width and
    // 91.5% of its height.
    const float cw = 0.964f * v.width / 2.0f, ch = 0.915f * v.height / 2.0f;
    const UiRect p = navPanelRect(&client);
    // A ratio near 1 needs a tighter tolerance than the pixel checks around it.
    EXPECT_NEAR(p.width / p.height, 0.8002853f, 1e-4f);
    EXPECT_NEAR(p.height, 0.95f * ch, 0.01f) << "a wide cell is filled by height";
    // One and a half cell widths from the grid's left edge is the middle of the right column; half
    // a cell height in the next check is the middle of the upper row.
    EXPECT_NEAR(p.x + p.width / 2.0f, v.x + 0.018f * v.width + cw * 1.5f, 0.01f);
    EXPECT_NEAR(p.y + p.height / 2.0f, v.y + 0.065f * v.height + ch / 2.0f, 0.01f);
}

TEST_F(NavPanel, WhatAPointHitsInEachState) {
    struct Case {
        const char* name;
        bool expanded;
        NavMode mode;
        float throttle;
        bool jumping;
        int32_t element;
        int32_t expected;
    };
    // The ALL STOP rows pin its gate from both sides: a cruise counts as moving only above
    // throttle 0, while an approach counts by its mode alone, even at 0. The jump rows use a
    // cruise at 0.5, which would otherwise make ALL STOP live, so only the jump can explain the
    // -1.
    const Case cases[] = {
        {"the folded strip", false, NavAllStop, 0, false, kNavHeaderStrip, kNavHeaderStrip},
        {"a folded panel has no dial", false, NavAllStop, 0, false, kNavHeadingDial, -1},
        {"the dial", true, NavAllStop, 0, false, kNavHeadingDial, kNavHeadingDial},
        {"the slider", true, NavAllStop, 0, false, kNavThrottleSlider, kNavThrottleSlider},
        {"system map", true, NavAllStop, 0, false, kNavSystemMapButton, kNavSystemMapButton},
        {"no rift button outside rifts and systems", true, NavAllStop, 0, false, kNavRiftButton,
         -1},
        {"nothing to stop at ALL STOP", true, NavAllStop, 0, false, kNavAllStopButton, -1},
        {"nothing to stop cruising at 0", true, NavCruise, 0, false, kNavAllStopButton, -1},
        {"cruising at 0.01", true, NavCruise, 0.01f, false, kNavAllStopButton, kNavAllStopButton},
        {"approaching at 0", true, NavApproach, 0, false, kNavAllStopButton, kNavAllStopButton},
        {"a phase jump leaves the strip", true, NavCruise, 0.5f, true, kNavHeaderStrip,
         kNavHeaderStrip},
        {"a phase jump locks the dial", true, NavCruise, 0.5f, true, kNavHeadingDial, -1},
        {"a phase jump locks ALL STOP", true, NavCruise, 0.5f, true, kNavAllStopButton, -1},
    };
    ServerLink link;
    // Without the connection the rows would say nothing about the online state, so the test stops
    // here on failure.
    ASSERT_TRUE(goOnline(link));
    for (const Case& c : cases) {
        // Each row writes all four state fields, so no row inherits anything from the one before
        // and rows can be added or moved freely.
        client.navPanelExpanded = c.expanded;
        client.autopilot.mode = c.mode;
        client.autopilot.cruiseThrottle = c.throttle;
        client.serverNavigationActive = c.jumping;
        EXPECT_EQ(hitAtCentre(c.element), c.expected) << c.name;
    }
}

TEST_F(NavPanel, ScreensOverTheFlightViewHideTheMainPanelButNotTheCompanions) {
    client.navPanelExpanded = 1;
    const UiRect strip = centred(navPanelElementRect(&client, kNavHeaderStrip));
    EXPECT_TRUE(isPointOverNavPanel(&client, strip.x, strip.y));
    client.shipInfoOpen = 1;
    EXPECT_FALSE(isNavPanelVisible(&client));
    EXPECT_FALSE(isPointOverNavPanel(&client, strip.x, strip.y));
    // Each hiding condition is undone before the next one is set, which shows that either is
    // enough by itself.
    client.shipInfoOpen = 0;
    client.controlLockCountdown = 3.0f;
    EXPECT_FALSE(isNavPanelVisible(&client));
    client.controlLockCountdown = 0;

    // Docked: the companion's panel shows, but none of its elements reacts.
    dockAtNexus();
    EXPECT_FALSE(isNavPanelVisible(&client));
    // The companion pass also changes what navPanelElementRect returns, so hitAtCentre probes the
    // companion's own layout from here on.
    client.companionPass = 1;
    EXPECT_TRUE(isNavPanelVisible(&client));
    EXPECT_EQ(hitAtCentre(kNavHeadingDial), -1);
    client.docked = 0;
    client.navPanelExpanded = 0;
    EXPECT_EQ(hitAtCentre(kNavHeadingDial), kNavHeadingDial) << "open even while folded";
    EXPECT_EQ(hitAtCentre(kNavHeaderStrip), -1) << "no header strip on the companion";
    client.outOfWorld = 1;
    EXPECT_FALSE(isNavPanelVisible(&client));
}

TEST_F(NavPanel, APointOverTheFoldedPanelIsOnlyOverItsStrip) {
    // The rectangle exists while the panel is folded too; only the hit tests depend on the folded
    // state. That lets the same point be tried before and after unfolding.
    const UiRect dial = centred(navPanelElementRect(&client, kNavHeadingDial));
    EXPECT_FALSE(isPointOverNavPanel(&client, dial.x, dial.y));
    pressNavPanelButton(&client, kNavHeaderStrip);
    EXPECT_TRUE(client.navPanelExpanded);
    EXPECT_TRUE(isPointOverNavPanel(&client, dial.x, dial.y));
    // The panel's own background, away from every element, still holds the pointer.
    const UiRect p = navPanelRect(&client);
    EXPECT_TRUE(isPointOverNavPanel(&client, p.x + 2, p.y + p.height - 2));
    EXPECT_EQ(hitTestNavPanel(&client, p.x + 2, p.y + p.height - 2), -1);
    pressNavPanelButton(&client, kNavHeaderStrip);
    EXPECT_FALSE(client.navPanelExpanded);
}

TEST_F(NavPanel, TheSliderSetsWholePercentsAndKeepsTheLastThrottleAboveZero) {
    client.navPanelExpanded = 1;
    const UiRect p = navPanelRect(&client);
    // Throttle falls from 1 at the top of the track to 0 at its end, as 1 - (y - top) / travel. At
    // 1280x720 the track starts near y 133.5 and is about 104.8 long.
    const float top = p.y + 0.369f * p.height, travel = 0.315f * p.height;
    struct Case {
        const char* name;
        float y;
        float throttle;
        float last;
    };
    // The order of these rows matters: the last two expect 0.40 because the third row left it
    // there, and a drag to 0 must not overwrite it. In that third row 1 - 0.6037 = 0.3963 becomes
    // 0.40.
    const Case cases[] = {
        {"above the slider", top - 50, 1.0f, 1.0f},
        {"a quarter down", top + 0.25f * travel, 0.75f, 0.75f},
        {"rounded to a percent", top + 0.6037f * travel, 0.40f, 0.40f},
        {"at its bottom", top + travel, 0.0f, 0.40f},
        {"below it", top + travel + 80, 0.0f, 0.40f},
    };
    for (const Case& c : cases) {
        dragThrottleSlider(&client, c.y);
        // EXPECT_FLOAT_EQ allows only a few units in the last place, so an unrounded 0.3963 would
        // fail.
        EXPECT_FLOAT_EQ(client.autopilot.cruiseThrottle, c.throttle) << c.name;
        EXPECT_FLOAT_EQ(client.navSliderValue, c.throttle) << c.name;
        EXPECT_FLOAT_EQ(client.autopilot.lastThrottle, c.last) << c.name;
        EXPECT_EQ(client.autopilot.mode, NavCruise) << c.name;
    }
}

TEST_F(NavPanel, TheDialTurnsTheCruiseHeadingTowardThePointerButNotFromItsHub) {
    client.navPanelExpanded = 1;
    // One radian matches none of the headings expected below, so a course copied from the ship's
    // angle instead of the pointer would be noticed.
    client.entities[0].angle = 1.0f;
    const UiRect d = navPanelElementRect(&client, kNavHeadingDial);
    const float cx = d.x + d.width / 2.0f, cy = d.y + d.height / 2.0f;
    // A touch at 8% of the dial's width from the centre lies on the hub; the later drags use 40%.
    dragHeadingDial(&client, cx + 0.08f * d.width, cy);
    EXPECT_EQ(client.autopilot.mode, NavAllStop) << "a touch on the hub changes nothing";
    EXPECT_FALSE(client.navPanelDragTouched);

    struct Case {
        float dx, dy;
        float heading;
    };
    constexpr float kPi = std::numbers::pi_v<float>;
    // Screen y grows downward, so a pointer below the centre gives a positive heading. Straight
    // left has to be +pi: -pi is the same direction, but would fail the comparison.
    for (const Case& c :
         {Case{1, 0, 0}, Case{0, 1, kPi / 2}, Case{-1, 0, kPi}, Case{0, -1, -kPi / 2}}) {
        dragHeadingDial(&client, cx + c.dx * 0.4f * d.width, cy + c.dy * 0.4f * d.width);
        EXPECT_NEAR(client.autopilot.courseHeading, c.heading, 1e-5f);
        EXPECT_EQ(client.autopilot.mode, NavCruise);
    }
    EXPECT_TRUE(client.navPanelDragTouched);

    // Nothing moves while the ship may not be steered.
    client.docked = 1;
    // This drag points right and would set heading 0. The expected value is the one left by the
    // last case of the loop.
    dragHeadingDial(&client, cx + 0.4f * d.width, cy);
    EXPECT_NEAR(client.autopilot.courseHeading, -kPi / 2, 1e-5f);
}

TEST_F(NavPanel, TheButtonsActOnlyWhenTheirGateHolds) {
    client.entities[0].angle = 0;  // east
    // The entry field opens filled with the present heading in compass degrees: angle 0 reads 90.
    pressNavPanelButton(&client, kNavHeadingEntry);
    EXPECT_EQ(client.headingEntryText, "90");
    EXPECT_TRUE(client.headingEntryActive);
    EXPECT_FALSE(client.headingEntryInvalid);

    // The presses here bypass the hit test, so pressNavPanelButton has to check each gate itself.
    pressNavPanelButton(&client, kNavAllStopButton);
    EXPECT_TRUE(client.noticeText.empty()) << "nothing to stop";
    cruise(0.5f);
    pressNavPanelButton(&client, kNavAllStopButton);
    EXPECT_EQ(client.noticeText, "ALL STOP");
    EXPECT_EQ(client.autopilot.mode, NavAllStop);

    // The zone map stays shut until the chart can open; the rift button needs a rift or a
    // surface system.
    client.navPanelExpanded = 1;
    pressNavPanelButton(&client, kNavSystemMapButton);
    pressNavPanelButton(&client, kNavRiftButton);
    EXPECT_TRUE(client.navPanelExpanded);
    EXPECT_FALSE(client.zoneChartOpen);
    EXPECT_FALSE(client.astronavOpen);
}

TEST_F(NavPanel, TheRiftButtonStartsAndCancelsTheEscapeUnlessACountdownRuns) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    enterRift();
    client.navPanelExpanded = 1;
    EXPECT_EQ(hitAtCentre(kNavRiftButton), kNavRiftButton);

    pressNavPanelButton(&client, kNavRiftButton);
    EXPECT_EQ(client.noticeText,
              "ESCAPING RIFT \xC2\xB7 15 SECONDS \xC2\xB7 SHIP REMAINS VULNERABLE");
    // Puts the client's zone instance and a running 14 second countdown into the ship state, which
    // turns the next press from a start into a cancel.
    putU32(client.ownShipState, 12, kCommandZoneInstance);
    putF32(client.ownShipState, kZoneCountdownOffset, 14.0f);
    pressNavPanelButton(&client, kNavRiftButton);
    EXPECT_EQ(client.noticeText, "RIFT ESCAPE CANCELLED");

    // The zone countdown of 14 seconds is still in the state, so this also shows that the logout
    // refusal comes before the cancel.
    client.ownShipState[kLogoutStateOffset] = 1;  // the server's logout countdown
    pressNavPanelButton(&client, kNavRiftButton);
    EXPECT_EQ(client.noticeText, "FINISH OR CANCEL THE CURRENT COUNTDOWN FIRST");

    const auto sent = link.received(MessageType::ZoneAction, 2);
    // An ASSERT, because the lines below index both messages.
    ASSERT_EQ(sent.size(), 2u) << "the refused press sends nothing";
    EXPECT_EQ(sent[0][kZoneActionCodeOffset], 16);
    EXPECT_EQ(u32At(sent[0], kZoneActionValueOffset), 0u) << "start";
    EXPECT_EQ(u32At(sent[1], kZoneActionValueOffset), 1u) << "cancel";
    EXPECT_TRUE(client.navPanelExpanded) << "the escape keeps the panel open";
}

TEST_F(NavPanel, ARiftEscapeTheClientCannotSendPostsNothing) {
    ServerLink link;
    ASSERT_TRUE(goOnline(link));
    enterRift();
    net.zoneInstanceId = 0;  // the request cannot be addressed
    // Removes anything posted while going online, so an empty text afterwards speaks for this
    // press alone.
    client.noticeText.clear();
    pressNavPanelButton(&client, kNavRiftButton);
    EXPECT_TRUE(client.noticeText.empty());
}

}  // namespace
}  // namespace halcyra
