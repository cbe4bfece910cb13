/*
 * Checks the wording and bar fill of the activity banner and the jammer line as pure functions of
 * an inputs struct. The two lambdas and two hand-filled structs build the inputs, a table pairs
 * each with its expected texts, and one loop runs them all. Fields a case leaves out keep their
 * defaults, so a changed default can move an expectation here.
 */
#include "render/ui/action_banner.h"

#include <gtest/gtest.h>

namespace halcyra {
namespace {

TEST(ActionBanner, TextsAndBarFractions) {
    struct Case {
        const char* name;
        ActivityBannerInputs in;
        const char* title;
        const char* countdown;
        const char* detail;
        const char* button;
        float bar;
        bool amber;
    };
    // The bar of a running logout fills with elapsed time: 5.8 of 10 s gives 0.58, while the 4.2 s
    // left are rounded up to "5 s".
    auto countdown = [](int kind, bool active, float length, float elapsed) {
        ActivityBannerInputs in;
        in.activity = ActivityLogoutCountdown;
        in.countdownKind = kind;
        in.shipRemainsActive = active;
        in.countdownLength = length;
        in.elapsed = elapsed;
        return in;
    };
    // The bar values fit a ten-second jump: 3.5 s left gives 1 - 3.5 / 10 = 0.65. A second timer
    // of 0.5 or 1.5 changes the detail line alone, and waiting replaces the seconds with
    // REQUESTING even though 2 s remain.
    auto jump = [](float remaining, float second, bool waiting) {
        ActivityBannerInputs in;
        in.activity = ActivityPendingNavigation;
        in.phaseJumpRemaining = remaining;
        in.phaseJumpSecondTimer = second;
        in.phaseJumpWaiting = waiting;
        return in;
    };
    // With 15 s left the expected bar is 0.25, which fits a full transfer of 20 s.
    ActivityBannerInputs transfer;
    transfer.activity = ActivityRouteCalibration;
    transfer.transferRemaining = 15.0f;
    transfer.destinationName = "AMBER REACH";
    transfer.destinationFrequency = "1.1840 THz";
    // Elapsed runs 5 s past the length, so the countdown must stop at "0 s" and the bar at 1, not
    // go on to -5 s and 1.33.
    ActivityBannerInputs rift;
    rift.activity = ActivityZoneCountdown;
    rift.riftEscapeLength = 15.0f;
    rift.elapsed = 20.0f;
    const Case cases[] = {
        {"ending 4.2 s", countdown(1, false, 10.0f, 5.8f), "ENDING PILOT UPLINK", "5 s",
         "SECURING SHIP AT CURRENT LOCATION", "CANCEL", 0.58f, false},
        {"ending 12 s, ship active", countdown(0, true, 12.0f, 0.0f), "ENDING PILOT UPLINK", "12 s",
         "SHIP REMAINS ACTIVE AND VULNERABLE", "CANCEL", 0.0f, true},
        {"under attack", countdown(2, false, 5.0f, 1.0f), "LOGOUT CANCELLED", "!",
         "UNDER ATTACK \xC2\xB7 TAKE COMMAND", "CLOSE", 0.6f, true},
        {"save", countdown(4, false, 0.0f, 1.0f), "SAVE NOT CONFIRMED", "WAIT",
         "YOUR SHIP REMAINS CONNECTED", "CLOSE", 1.0f, true},
        {"jump calibrating", jump(3.5f, 0.5f, false), "PHASE JUMP", "4 s",
         "CALIBRATING DESTINATION", "CANCEL", 0.65f, false},
        {"jump update", jump(3.5f, 1.5f, false), "PHASE JUMP", "4 s", "WAITING FOR REALM UPDATE",
         "CANCEL", 0.65f, false},
        {"jump run out", jump(0.0f, 0.0f, false), "PHASE JUMP", "WAITING",
         "WAITING FOR REALM / FITTED THRUSTER ALIGNMENT", "CANCEL", 1.0f, false},
        {"jump requesting", jump(2.0f, 0.0f, true), "PHASE JUMP", "REQUESTING", "WAITING FOR REALM",
         "CANCEL", 0.8f, false},
        {"transfer", transfer, "SYSTEM TRANSFER", "15 s",
         "AMBER REACH \xC2\xB7 1.1840 THz \xC2\xB7 ALL STOP", "CANCEL", 0.25f, false},
        {"rift done", rift, "ESCAPING FREQUENCY RIFT", "0 s",
         "RETURNING TO SURFACE FORGE \xC2\xB7 SHIP REMAINS VULNERABLE", "CANCEL", 1.0f, false},
    };
    for (const Case& c : cases) {
        const ActionBannerText b = describeActionBanner(c.in);
        EXPECT_EQ(b.title, c.title) << c.name;
        EXPECT_EQ(b.countdown, c.countdown) << c.name;
        EXPECT_EQ(b.detail, c.detail) << c.name;
        EXPECT_EQ(b.button, c.button) << c.name;
        EXPECT_NEAR(b.barFraction, c.bar, 1e-4f) << c.name;
        // The green channel alone stands for the whole accent colour.
        EXPECT_EQ(b.accent.g, c.amber ? kBannerAmber.g : kBannerCyan.g) << c.name;
    }
}

TEST(ActionBanner, JammerText) {
    ActivityBannerInputs in;
    // 5.0 - 1.96 leaves 3.04 s, shown to one decimal as 3.0.
    in.jammerLength = 5.0f;
    in.elapsed = 1.96f;
    EXPECT_EQ(jammerBannerText(in), "JAMMER ACTIVE \xC2\xB7 RELOCK BLOCKED  3.0 s");
    in.jammerHidden = true;  // never over the docked screens
    EXPECT_EQ(jammerBannerText(in), "");
    // Shown again, so that the empty text below can come only from the time having run out.
    in.jammerHidden = false;
    in.elapsed = 5.0f;
    EXPECT_EQ(jammerBannerText(in), "");
}

}  // namespace
}  // namespace halcyra
