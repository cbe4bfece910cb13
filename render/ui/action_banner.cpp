/*
 * Turns the values of a running activity into banner wording and a bar fraction, then draws them
 * with a panel and a cancel button; with no activity it draws the jammer line, if there is one.
 * The describing functions read just their inputs, and the drawing function adds the layout and
 * the mouse. The text records live on per thread between frames, so the describing functions reset
 * what they are given before filling it. The same time left feeds the countdown and the bar.
 */
#include "render/ui/action_banner.h"

#include <algorithm>
#include <cmath>

#include "client/game_client.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "rules/number_format.h"

namespace halcyra {
namespace {

// Rounds up, so that 0.2 seconds still reads as 1 and 0 appears when the time is really over.
void secondsLeft(float remaining, std::string* out) {
    formatNumber(std::ceil(static_cast<double>(remaining)), 0, out);
    out->append(" s");
}

// The time over which the progress bar fills.
float barSpan(int32_t activity) {
    // These spans scale the bar and do not limit the time. With 12 seconds left on a span of 10,
    // the bar stays empty until fewer than 10 remain.
    if (activity == ActivityRouteCalibration) return 20.0f;
    if (activity == ActivityZoneCountdown) return 15.0f;
    return 10.0f;
}

}  // namespace

ActionBannerText describeActionBanner(const ActivityBannerInputs& in) {
    ActionBannerText b;
    describeActionBanner(in, &b);
    return b;
}

void describeActionBanner(const ActivityBannerInputs& in, ActionBannerText* banner) {
    ActionBannerText& b = *banner;
    // The record may still hold the previous frame's banner, so all its fields are set anew;
    // clear() lets the strings keep their storage. An activity without a case below ends with an
    // empty title and, since nothing remains, a full bar.
    b.title = {};
    b.detail.clear();
    b.countdown.clear();
    b.remaining = 0.0f;
    b.button = "CANCEL";
    b.accent = kBannerCyan;
    switch (in.activity) {
        case ActivityLogoutCountdown:
            // Held at 0 once the elapsed time passes the length. It is worked out for all
            // countdown kinds, so the bar goes on moving under a countdown text such as "WAIT".
            b.remaining = std::max(in.countdownLength - in.elapsed, 0.0f);
            if (in.countdownKind == 2) {
                b.title = "LOGOUT CANCELLED";
                b.detail = "UNDER ATTACK \xC2\xB7 TAKE COMMAND";
                b.countdown = "!";
                b.button = "CLOSE";
                b.accent = kBannerAmber;
            } else if (in.countdownKind == 4) {
                b.title = "SAVE NOT CONFIRMED";
                b.detail = "YOUR SHIP REMAINS CONNECTED";
                b.countdown = "WAIT";
                b.button = "CLOSE";
                b.accent = kBannerAmber;
            } else {
                b.title = "ENDING PILOT UPLINK";
                b.detail = in.shipRemainsActive ? "SHIP REMAINS ACTIVE AND VULNERABLE"
                                                : "SECURING SHIP AT CURRENT LOCATION";
                secondsLeft(b.remaining, &b.countdown);
                if (in.shipRemainsActive) b.accent = kBannerAmber;
            }
            break;
        case ActivityPendingNavigation:
            b.title = "PHASE JUMP";
            b.remaining = in.phaseJumpRemaining;
            // Waiting outranks a timer that has run out, which outranks a late update. The
            // countdown below is chosen separately and ignores the second timer: with 3.4 seconds
            // left and a second timer of 2, the detail says "WAITING FOR REALM UPDATE" beside "4
            // s".
            if (in.phaseJumpWaiting) {
                b.detail = "WAITING FOR REALM";
            } else if (in.phaseJumpRemaining <= 0.0f) {
                b.detail = "WAITING FOR REALM / FITTED THRUSTER ALIGNMENT";
            } else if (in.phaseJumpSecondTimer > 1.25f) {
                b.detail = "WAITING FOR REALM UPDATE";
            } else {
                b.detail = "CALIBRATING DESTINATION";
            }
            if (in.phaseJumpWaiting) {
                b.countdown = "REQUESTING";
            } else if (in.phaseJumpRemaining <= 0.0f) {
                b.countdown = "WAITING";
            } else {
                secondsLeft(in.phaseJumpRemaining, &b.countdown);
            }
            break;
        case ActivityRouteCalibration:
            b.title = "SYSTEM TRANSFER";
            b.remaining = in.transferRemaining;
            // The names are copied into the record's own string, so the detail does not depend on
            // the caller's views afterwards.
            b.detail.append(in.destinationName)
                .append(" \xC2\xB7 ")
                .append(in.destinationFrequency)
                .append(" \xC2\xB7 ALL STOP");
            secondsLeft(in.transferRemaining, &b.countdown);
            break;
        case ActivityZoneCountdown:
            b.title = "ESCAPING FREQUENCY RIFT";
            b.remaining = std::max(in.riftEscapeLength - in.elapsed, 0.0f);
            b.detail = "RETURNING TO SURFACE FORGE \xC2\xB7 SHIP REMAINS VULNERABLE";
            secondsLeft(b.remaining, &b.countdown);
            break;
        default:
            break;
    }
    // With 15 of 20 seconds of route calibration left the bar is 0.25 full; with 3 of 15 left in a
    // rift escape it is 0.8. The clamp holds longer times at an empty bar.
    b.barFraction = 1.0f - std::clamp(b.remaining / barSpan(in.activity), 0.0f, 1.0f);
}

std::string jammerBannerText(const ActivityBannerInputs& in) {
    std::string text;
    jammerBannerText(in, &text);
    return text;
}

void jammerBannerText(const ActivityBannerInputs& in, std::string* text) {
    // Cleared before the early return, because the drawing function takes an empty text to mean
    // that there is no banner.
    text->clear();
    const float remaining = std::max(in.jammerLength - in.elapsed, 0.0f);
    if (remaining <= 0.0f || in.jammerHidden) return;
    // Scratch text kept per thread, so its storage is reused from frame to frame.
    thread_local std::string number;
    formatNumber(remaining, 1, &number);
    text->append("JAMMER ACTIVE \xC2\xB7 RELOCK BLOCKED  ").append(number).append(" s");
}

void drawActionCountdownBanner(GameClient* client, const ActivityBannerInputs& in) {
    const UiRect R = letterboxRect(client);
    // Kept between frames so that a banner shown frame after frame composes without allocating.
    thread_local std::string text;
    thread_local ActionBannerText b;
    if (in.activity == ActivityNone) {
        jammerBannerText(in, &text);
        if (text.empty()) return;
        flushAllLayers(client);
        const UiRect bar{R.x + 0.34f * R.width, R.y + 0.087f * R.height, 0.32f * R.width,
                         0.038f * R.height};
        drawFilledRect(client, {bar.x, bar.y}, bar.width, bar.height,
                       {0.018f, 0.02f, 0.023f, 0.97f});
        drawTextInRect(client, text, bar, {0.025f, 0.0f, 0.95f, 1.0f}, TextStyle::Regular12,
                       kBannerCyan, TextAlign::Centre, false);
        return;
    }
    describeActionBanner(in, &b);
    const UiRect p = activityBannerRect(client);
    flushAllLayers(client);
    drawFilledRect(client, {p.x, p.y}, p.width, p.height, {0.004f, 0.012f, 0.027f, 0.9f});
    drawRectOutline2D(client, p, b.accent, 1.5f * uiScale(client));
    drawFilledRect(client, {p.x, p.y}, 0.012f * p.width, p.height, b.accent);
    drawTextInRect(client, b.title, p, {0.045f, 0.075f, 0.71f, 0.2f}, TextStyle::Semibold14,
                   b.accent, TextAlign::Leading, false);
    drawTextInRect(client, b.countdown, p, {0.045f, 0.29f, 0.9f, 0.34f}, TextStyle::Bold26,
                   {0.85f, 1.0f, 1.0f, 1.0f}, TextAlign::Leading, false);
    drawTextInRect(client, b.detail, p, {0.045f, 0.67f, 0.91f, 0.16f}, TextStyle::Regular12,
                   b.accent, TextAlign::Leading, false);
    // The track lines up with the detail text above it. On a panel 800 wide it starts 36 in and is
    // 728 wide, so a fraction of 0.25 fills 182.
    const UiRect track{p.x + 0.045f * p.width, p.y + 0.9f * p.height, 0.91f * p.width,
                       0.035f * p.height};
    drawFilledRect(client, {track.x, track.y}, track.width, track.height,
                   {0.035f, 0.075f, 0.1f, 0.95f});
    if (b.barFraction > 0.0f) {
        drawFilledRect(client, {track.x, track.y}, b.barFraction * track.width, track.height,
                       b.accent);
    }
    flushAllLayers(client);
    const UiRect button = cancelActivityButtonRect(client);
    const bool over = rectContains(button, static_cast<float>(client->mouseX),
                                   static_cast<float>(client->mouseY));
    // A press outranks the pointer's position, so the button looks pressed even when the mouse has
    // moved off it.
    const ButtonState state = in.cancelPressed ? ButtonState::Pressed
                              : over           ? ButtonState::Hover
                                               : ButtonState::Normal;
    // The text scale of 0 makes drawButton size the label by the reference height. Key hints are
    // on, but "CANCEL" and "CLOSE" hold no space, so they are drawn whole, without a key cap.
    drawButton(client, button, b.button, ButtonStyle::ChamferedSteel, state, 6.0f * p.height, 0.0f,
               true, 1.0f, {});
}

}  // namespace halcyra
