// The wheel and click handlers of panels drawn elsewhere: what they take, what they clamp and
// what they change.
#include "render/ui/panel_pointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "client/game_client.h"
#include "hud/chart/zone_chart.h"
#include "hud/nav/flight_readouts.h"
#include "platform/window/window.h"
#include "render/ui/panel_rects.h"
#include "render/ui/ui_layout.h"

namespace halcyra {
namespace {

// One wheel notch, the amount Win32 calls WHEEL_DELTA. The tests multiply or negate it, so 3 *
// kNotch is a delta of 360 and -kNotch turns the wheel down by one.
constexpr int32_t kNotch = 120;
// Element numbers on the NAV panel that react to the wheel. The handler is given the element
// directly, so these tests need no pointer position.
constexpr int32_t kHeadingDial = 1;
constexpr int32_t kThrottle = 3;

class PanelPointer : public ::testing::Test {
protected:
    // The ship's own heading of 0.25 rad differs from the 1.0 and 1.2 rad courses the wheel tests
    // set. A result near 0.25 therefore shows that the handler started from the ship and not from
    // the stored course.
    void SetUp() override {
        c_.outOfWorld = 0;
        c_.clientWidth = 1280;
        c_.clientHeight = 720;
        c_.zoneInstanceId = 5;
        c_.entities[0].angle = 0.25f;
    }
    // Starts a steady cruise in which the current and the remembered throttle agree, so a later
    // difference in either comes from the handler.
    void cruise(float throttle, float heading) {
        c_.autopilot.mode = NavCruise;
        c_.autopilot.cruiseThrottle = throttle;
        c_.autopilot.lastThrottle = throttle;
        c_.autopilot.courseHeading = heading;
    }
    Vec2 centreOf(const UiRect& r) { return {r.x + 0.5f * r.width, r.y + 0.5f * r.height}; }

    GameClient c_;
};

// ---- NAV panel wheel ----

TEST_F(PanelPointer, TheThrottleWheelMovesFivePercentPerNotchInWholePercents) {
    struct Case {
        const char* name;
        NavMode mode;
        float throttle, lastThrottle;
        int32_t delta;
        float expected, expectedLast;
    };
    // The step is added in percent and then clamped: 98 + 5 stops at 100, and 2 - 5 stops at 0.
    // From a stop the step starts at the current throttle of 0, not at the remembered 0.6, which
    // gives 0.05. The value 0.333 is first taken as 33 %, so one notch gives 38 % and not 38.3 %.
    const Case cases[] = {
        {"three notches from 40 %", NavCruise, 0.40f, 0.40f, 3 * kNotch, 0.55f, 0.55f},
        {"one notch from 98 % stops at 100 %", NavCruise, 0.98f, 0.98f, kNotch, 1.0f, 1.0f},
        {"down from 2 % stops at 0 %", NavCruise, 0.02f, 0.02f, -kNotch, 0.0f, 0.02f},
        {"stopped, one notch up", NavAllStop, 0.0f, 0.6f, kNotch, 0.05f, 0.05f},
        {"an odd cruise value lands on whole percents", NavCruise, 0.333f, 0.333f, kNotch, 0.38f,
         0.38f},
    };
    for (const Case& k : cases) {
        // A fresh state for each case, because the case that ends at 0 % leaves the autopilot in
        // all stop.
        c_.autopilot = AutopilotState{};
        c_.autopilot.mode = k.mode;
        c_.autopilot.cruiseThrottle = k.throttle;
        c_.autopilot.lastThrottle = k.lastThrottle;
        c_.autopilot.courseHeading = 1.0f;
        c_.navPanelDragTouched = 0;
        wheelNavPanelElement(&c_, kThrottle, k.delta);
        EXPECT_NEAR(c_.autopilot.cruiseThrottle, k.expected, 1e-6f) << k.name;
        // The remembered throttle follows the new one except when the wheel reaches 0 %: the third
        // case keeps 0.02 there.
        EXPECT_NEAR(c_.autopilot.lastThrottle, k.expectedLast, 1e-6f) << k.name;
        // Committing a course at 0 % is an all stop.
        EXPECT_EQ(c_.autopilot.mode, k.expected > 0 ? NavCruise : NavAllStop) << k.name;
        EXPECT_EQ(c_.navPanelDragTouched, 1) << k.name;
    }
}

TEST_F(PanelPointer, TheThrottleWheelKeepsTheCourseItSteers) {
    cruise(0.5f, 1.2f);
    wheelNavPanelElement(&c_, kThrottle, kNotch);
    EXPECT_FLOAT_EQ(c_.autopilot.courseHeading, 1.2f) << "cruising: the cruise heading";
    // Only the mode changes here, so courseHeading still holds 1.2 and the 0.25 expected below
    // must have been read from the ship. The throttle goes on from the first notch: 0.50, 0.55,
    // 0.60.
    c_.autopilot.mode = NavApproach;
    wheelNavPanelElement(&c_, kThrottle, kNotch);
    EXPECT_FLOAT_EQ(c_.autopilot.courseHeading, 0.25f) << "otherwise the ship's own heading";
    EXPECT_NEAR(c_.autopilot.cruiseThrottle, 0.6f, 1e-6f) << "an approach keeps its throttle";
}

TEST_F(PanelPointer, TheHeadingWheelTurnsOneDegreePerNotch) {
    const float degree = 3.1415927f / 180.0f;
    cruise(0.7f, 1.0f);
    wheelNavPanelElement(&c_, kHeadingDial, 2 * kNotch);
    EXPECT_NEAR(c_.autopilot.courseHeading, 1.0f + 2 * degree, 1e-6f);
    EXPECT_NEAR(c_.autopilot.cruiseThrottle, 0.7f, 1e-6f);
    // The stored course is about 1.035 rad at this point. One notch down from the ship's 0.25
    // gives about 0.2325 instead, and the orbit ends because the wheel commits a cruise course.
    c_.autopilot.mode = NavOrbit;
    wheelNavPanelElement(&c_, kHeadingDial, -kNotch);
    EXPECT_NEAR(c_.autopilot.courseHeading, 0.25f - degree, 1e-6f) << "from the ship's heading";
    EXPECT_EQ(c_.autopilot.mode, NavCruise);
}

TEST_F(PanelPointer, TheWheelElsewhereOnThePanelOrWithoutNavigationChangesNothing) {
    struct Case {
        const char* name;
        int32_t element;
        uint8_t docked;
    };
    // The first two cases name elements that ignore the wheel. The docked ones use elements that
    // would normally react, so there it is the docked flag that stops them.
    const Case cases[] = {
        {"ALL STOP button", 9, 0},
        {"no element", -1, 0},
        {"throttle while docked", kThrottle, 1},
        {"heading dial while docked", kHeadingDial, 1},
    };
    for (const Case& k : cases) {
        cruise(0.4f, 1.0f);
        c_.docked = k.docked;
        c_.navPanelDragTouched = 0;
        // Three notches would be plain to see if they were taken: the throttle would go from 0.40
        // to 0.55.
        wheelNavPanelElement(&c_, k.element, 3 * kNotch);
        EXPECT_FLOAT_EQ(c_.autopilot.cruiseThrottle, 0.4f) << k.name;
        EXPECT_FLOAT_EQ(c_.autopilot.courseHeading, 1.0f) << k.name;
        EXPECT_EQ(c_.navPanelDragTouched, 0) << k.name;
    }
}

// ---- Target menu wheel ----

TEST_F(PanelPointer, TheMenuWheelIsTakenOnlyOverAnOpenMenu) {
    SensorContact ship;
    ship.id = 7;
    c_.localContacts.push_back(ship);
    c_.menuAnchor = {0.5f, 0.5f};
    // The rectangle is taken before a target is set, and its centre is used for the closed and the
    // open menu alike. The same point is thus refused first and accepted later.
    const UiRect R = targetMenuRect(&c_);
    const Vec2 inside = centreOf(R);
    EXPECT_FALSE(onTargetMenuWheel(&c_, inside.x, inside.y, kNotch)) << "menu closed";
    c_.menuTarget = {7, kContactMachineShip};
    EXPECT_FALSE(onTargetMenuWheel(&c_, R.x - 1, inside.y, kNotch)) << "left of the menu";
    // Typing is switched on beforehand so that each following call shows whether it leaves the
    // entry alone or ends it.
    c_.rangeEditing = 1;
    EXPECT_TRUE(onTargetMenuWheel(&c_, inside.x, inside.y, kNotch)) << "main page";
    EXPECT_EQ(c_.rangeEditing, 1) << "the main page has no range field";
    c_.rangeSubmenuOpen = 1;
    // This point lies 0.5 - 0.14 = 0.36 of the menu's size straight above its centre, in the
    // middle of the sector ring and away from the buttons in the centre.
    const Vec2 sector = {R.x + 0.5f * R.width, R.y + 0.14f * R.height};
    EXPECT_TRUE(onTargetMenuWheel(&c_, sector.x, sector.y, kNotch)) << "range page, a preset";
    EXPECT_EQ(c_.rangeEditing, 1);
    const Vec2 field = centreOf(targetMenuItemRect(&c_, 6));
    EXPECT_TRUE(onTargetMenuWheel(&c_, field.x, field.y, -kNotch)) << "range field";
    EXPECT_EQ(c_.rangeEditing, 0) << "the wheel ends the typed entry";
}

// ---- Set heading popup ----

class HeadingPopupClicks : public PanelPointer {
protected:
    void SetUp() override {
        PanelPointer::SetUp();
        // The clock starts well above zero, so the pick times that show() computes by subtracting
        // an age stay positive.
        c_.clientClock = 100.0f;
        show(90);
    }
    // Puts up a popup that can be clicked: enabled, not yet pressed, picked `age` seconds ago and
    // belonging to the current zone instance. Tests that need another state change the fields
    // after this call, since it overwrites them all.
    void show(int32_t degrees, float age = 1.0f) {
        c_.headingPopup.enabled = 1;
        c_.headingPopup.shown = 1;
        c_.headingPopup.pressed = 0;
        c_.headingPopup.headingDegrees = degrees;
        c_.headingPopup.pickTime = c_.clientClock - age;
        c_.headingPopup.zoneInstance = c_.zoneInstanceId;
    }
    Vec2 onButton() { return centreOf(setHeadingButtonRect(&c_)); }
    Vec2 awayFromButton() {
        const UiRect r = setHeadingButtonRect(&c_);
        return {r.x + r.width + 200, r.y + r.height + 200};
    }
};

TEST_F(HeadingPopupClicks, APressAndReleaseOnTheButtonSetsTheHeading) {
    // Both steering values start non-zero so that the press can be seen to clear them.
    c_.thrustHeld = 1;
    c_.inputHoldTimer = 0.4f;
    const Vec2 p = onButton();
    ASSERT_TRUE(onHeadingPopupClick(&c_, p.x, p.y, false));
    EXPECT_EQ(c_.headingPopup.pressed, 1);
    EXPECT_EQ(c_.thrustHeld, 0) << "the press does not steer the ship";
    EXPECT_FLOAT_EQ(c_.inputHoldTimer, 0.0f);
    EXPECT_EQ(c_.mouseSteeringSuppressed, 1);
    ASSERT_TRUE(onHeadingPopupClick(&c_, p.x, p.y, true));
    EXPECT_EQ(c_.autopilot.mode, NavCruise);
    // The popup stores whole compass degrees while the autopilot steers in radians. The expected
    // value uses the same conversion function, so this checks which heading is handed over, not
    // the conversion itself.
    EXPECT_FLOAT_EQ(c_.autopilot.courseHeading, compassDegreesToRadians(90));
    EXPECT_EQ(c_.headingPopup.shown, 0);
    EXPECT_EQ(c_.headingPopup.pressed, 0);
    EXPECT_EQ(c_.mouseSteeringSuppressed, 0);
}

TEST_F(HeadingPopupClicks, AReleaseOffTheButtonOnlyClosesThePopup) {
    const Vec2 p = onButton(), away = awayFromButton();
    ASSERT_TRUE(onHeadingPopupClick(&c_, p.x, p.y, false));
    // The release is still consumed although it misses the button, because the press that began on
    // the button belongs to the popup.
    EXPECT_TRUE(onHeadingPopupClick(&c_, away.x, away.y, true));
    EXPECT_NE(c_.autopilot.mode, NavCruise);
    EXPECT_EQ(c_.headingPopup.shown, 0);
}

TEST_F(HeadingPopupClicks, ClicksThatDoNotBelongToThePopupPassThrough) {
    struct Case {
        const char* name;
        float age;
        uint32_t zoneOffset;  // the popup was shown in another zone instance
        uint8_t enabled, shown, pressed;
        bool onTheButton, release;
        bool consumed;
        uint8_t shownAfter;
    };
    // None of these clicks is consumed, but they differ in what is left on screen. A press on an
    // outdated popup or beside a current one hides it, whereas a stray release or a disabled popup
    // leaves `shown` as it was.
    const Case cases[] = {
        {"10.5 s old", 10.5f, 0, 1, 1, 0, true, false, false, 0},
        {"another zone instance", 1, 1, 1, 1, 0, true, false, false, 0},
        {"a press elsewhere", 1, 0, 1, 1, 0, false, false, false, 0},
        {"a release without a press", 1, 0, 1, 1, 0, true, true, false, 1},
        {"not shown", 1, 0, 1, 0, 0, true, false, false, 0},
        {"popup disabled", 1, 0, 0, 1, 0, true, false, false, 1},
    };
    for (const Case& k : cases) {
        show(45, k.age);
        c_.headingPopup.zoneInstance += k.zoneOffset;
        c_.headingPopup.enabled = k.enabled;
        c_.headingPopup.shown = k.shown;
        c_.headingPopup.pressed = k.pressed;
        c_.autopilot = AutopilotState{};
        const Vec2 p = k.onTheButton ? onButton() : awayFromButton();
        EXPECT_EQ(onHeadingPopupClick(&c_, p.x, p.y, k.release), k.consumed) << k.name;
        EXPECT_EQ(c_.headingPopup.shown, k.shownAfter) << k.name;
        EXPECT_EQ(c_.headingPopup.pressed, 0) << k.name;
        EXPECT_NE(c_.autopilot.mode, NavCruise) << k.name;
    }
}

TEST_F(HeadingPopupClicks, AConfirmationTooLateDoesNotSteer) {
    const Vec2 p = onButton();
    ASSERT_TRUE(onHeadingPopupClick(&c_, p.x, p.y, false));
    // The pick was at 99 s and the clock now reads 110 s. The press at 1 s of age was accepted, so
    // the age has to be checked again on release.
    c_.clientClock += 10.0f;  // released 11 s after the pick
    EXPECT_TRUE(onHeadingPopupClick(&c_, p.x, p.y, true)) << "the release ends the press";
    EXPECT_NE(c_.autopilot.mode, NavCruise);
}

// ---- The zone chart's popup ----

TEST_F(HeadingPopupClicks, TheChartArmsTheSetHeadingCommandOnAPressOverThePopup) {
    const Vec2 p = onButton();
    // A leftover press on another panel; the chart's press must reset it to -1.
    c_.commsPressedPart = 3;
    ChartPointerEvent down{&c_, p.x, p.y, platform::WM_LBUTTONDOWN};
    onChartHeadingPopupMouse(down);
    EXPECT_TRUE(down.handled);
    EXPECT_EQ(c_.chartLeftPressed, 1);
    EXPECT_EQ(c_.pressedChartButton, kChartSetHeading);
    EXPECT_EQ(c_.commsPressedPart, -1);
    ChartPointerEvent move{&c_, p.x, p.y, platform::WM_MOUSEMOVE};
    onChartHeadingPopupMouse(move);
    EXPECT_TRUE(move.handled) << "moves over the popup are swallowed";
    ChartPointerEvent up{&c_, p.x, p.y, platform::WM_LBUTTONUP};
    onChartHeadingPopupMouse(up);
    EXPECT_TRUE(up.handled);
    EXPECT_EQ(c_.chartLeftPressed, 0);
    EXPECT_EQ(c_.pressedChartButton, -1);
}

TEST_F(HeadingPopupClicks, AChartPressBesideThePopupHidesIt) {
    const Vec2 away = awayFromButton();
    struct Case {
        const char* name;
        uint32_t down, up;
    };
    // Windows sends the double-click message in place of the second button-down message, so it has
    // to count as a press. Its release is the ordinary button-up.
    const Case cases[] = {
        {"left", platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP},
        {"left double click", platform::WM_LBUTTONDBLCLK, platform::WM_LBUTTONUP},
        {"right", platform::WM_RBUTTONDOWN, platform::WM_RBUTTONUP},
    };
    for (const Case& k : cases) {
        // Each press hides the popup, so it has to be shown again for the next button.
        show(45);
        c_.pressedChartButton = 7;
        ChartPointerEvent down{&c_, away.x, away.y, k.down};
        onChartHeadingPopupMouse(down);
        EXPECT_TRUE(down.handled) << k.name;
        EXPECT_EQ(c_.headingPopup.shown, 0) << k.name;
        if (k.down != platform::WM_RBUTTONDOWN) {
            EXPECT_EQ(c_.pressedChartButton, -1) << k.name;
        }
        // The popup is already hidden by now, so this release is recognised by the remembered
        // press of its button. Handling it clears that state, which is why the same message sent
        // once more is no longer taken.
        ChartPointerEvent up{&c_, away.x, away.y, k.up};
        onChartHeadingPopupMouse(up);
        EXPECT_TRUE(up.handled) << k.name << ": the release of the same press";
        EXPECT_EQ(c_.chartLeftPressed, 0) << k.name;
        EXPECT_EQ(c_.chartRightPressed, 0) << k.name;
        ChartPointerEvent again{&c_, away.x, away.y, k.up};
        onChartHeadingPopupMouse(again);
        EXPECT_FALSE(again.handled) << k.name << ": a second release belongs to someone else";
    }
}

TEST_F(HeadingPopupClicks, AnOldPopupTakesNothingFromTheChart) {
    show(45, 10.5f);
    const Vec2 p = onButton();
    // The pointer is right over the button, so the age of 10.5 s is what makes the chart keep
    // these messages.
    for (uint32_t message : {platform::WM_LBUTTONDOWN, platform::WM_RBUTTONDOWN,
                             platform::WM_MOUSEMOVE, platform::WM_MOUSEWHEEL}) {
        ChartPointerEvent e{&c_, p.x, p.y, message};
        onChartHeadingPopupMouse(e);
        EXPECT_FALSE(e.handled) << "message " << message;
    }
    EXPECT_EQ(c_.chartLeftPressed, 0);
}

}  // namespace
}  // namespace halcyra
