/*
 * Draws the NAV SYSTEM panel and its header strip from the client state and works out the
 * captions, button label and fill levels they show. drawNavPanel is the entry: it takes the speed
 * from the own ship's velocity, has the heading and speed texts built once, and hands them to the
 * strip and, when the panel is open, to the dial and the speed readout. Two per-thread buffers
 * outlive a frame: the readout texts, rewritten on each draw, and the status line, rewritten only
 * when something it was made from changes. Layer flushes split the drawing, so their places among
 * the calls matter.
 */
#include "hud/nav/nav_panel_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "client/game_client.h"
#include "frontend/login_flow.h"
#include "frontend/session_status.h"
#include "hud/chart/location_list.h"
#include "hud/nav/flight_readouts.h"
#include "hud/nav/nav_panel.h"
#include "hud/nav/nav_status.h"
#include "hud/nav/travel_gates.h"
#include "hud/targets/contact_list.h"
#include "render/pictures/sprite_drawing.h"
#include "render/pictures/texture_catalog.h"
#include "render/ui/button_widget.h"
#include "render/ui/text_helpers.h"
#include "render/ui/ui_layout.h"
#include "render/world/world_scene.h"
#include "rules/number_format.h"
#include "rules/ship_performance.h"
#include "sim/combat/target_locking.h"
#include "sim/commands/logout_requests.h"
#include "sim/flight/flight_controls.h"
#include "sim/flight/navigation_commands.h"

namespace halcyra {

namespace {

// Colours of the panel.
constexpr Color kReadoutText{0.85f, 1.0f, 1.0f, 1.0f};
constexpr Color kLabel{0.58f, 0.88f, 0.92f, 1.0f};
constexpr Color kTitle{0.94f, 0.94f, 0.94f, 1.0f};
constexpr Color kStopAccent{1.0f, 0.52f, 0.12f, 1.0f};
constexpr Color kDialFace{0.008f, 0.025f, 0.04f, 0.96f};
constexpr Color kDialLine{0.45f, 0.72f, 0.82f, 1.0f};
constexpr Color kFaintLine{0.16f, 0.32f, 0.38f, 0.45f};
constexpr Color kShipPointer{0.35f, 1.0f, 1.0f, 1.0f};
constexpr Color kCruiseMarker{1.0f, 0.72f, 0.2f, 1.0f};
constexpr Color kGaugeBack{0.035f, 0.075f, 0.1f, 0.95f};
constexpr Color kJumpRed{1.0f, 0.18f, 0.16f, 1.0f};
// Three stops for the gauge's fill: its lower half blends from low to mid and its upper half from
// mid to high.
constexpr Color kGradientLow{0.25f, 0.9f, 0.45f, 1.0f};
constexpr Color kGradientMid{0.98f, 0.88f, 0.22f, 1.0f};
constexpr Color kGradientHigh{1.0f, 0.52f, 0.12f, 1.0f};
constexpr Color kDivider{0.65f, 0.68f, 0.7f, 0.1f};
constexpr Color kJumpScaleText{0.35f, 0.58f, 0.68f, 1.0f};
constexpr ButtonColour kDefaultButton{};
constexpr ButtonColour kAllStopButton{kStopAccent, true};

// Texts of the header strip, as fractions of the strip.
constexpr RectFraction kStripHeadingBox{0.025f, 0.0f, 0.34f, 1.0f};
constexpr RectFraction kStripSpeedBox{0.37f, 0.0f, 0.32f, 1.0f};
constexpr RectFraction kStripNavBox{0.73f, 0.0f, 0.245f, 1.0f};
// headingAlone cuts this many characters off the front, so the strip's heading text must go on
// starting with exactly this prefix.
constexpr std::string_view kHeadingPrefix = "HDG ";
constexpr std::string_view kSpeedUnit = " Rz/s";

// Texts of the panel, as fractions of the panel.
constexpr RectFraction kTitleBox{0.25f, 0.027f, 0.5f, 0.048f};
// Overlaps the boxes of the mode caption and the status line. That works because the large caption
// shows only when the ship is neither under way nor in a phase jump, and the status line is drawn
// only under way.
constexpr RectFraction kStopCaptionBox{0.065f, 0.113f, 0.87f, 0.106f};
constexpr RectFraction kModeCaptionBox{0.075f, 0.112f, 0.58f, 0.055f};
constexpr RectFraction kStatusLineBox{0.075f, 0.177f, 0.85f, 0.055f};
// A status line too long for one line wraps on below its box, into the room above the dial's
// labels (the overlay cuts a wrapped text off at its box's bottom); one too long even for that
// is made smaller a step at a time until it fits, so that no word of it is lost.
constexpr float kStatusLineRoom = 0.115f;
// Eight steps of 0.9 take the text down to about 0.43 of the UI scale. The loop ends there, and
// the text is drawn at that size whether it fits or not.
constexpr float kStatusShrinkStep = 0.9f;
constexpr int kStatusShrinkSteps = 8;
constexpr RectFraction kHeadingLabelBox{0.05f, 0.299f, 0.54f, 0.0385f};
constexpr RectFraction kThrottleLabelBox{0.6f, 0.299f, 0.29f, 0.0385f};
constexpr RectFraction kHeadingValueBox{0.05f, 0.73f, 0.54f, 0.037f};
// Ends at 0.3375 + 0.0294 = 0.3669 of the panel's height, just above the jump band, whose top lies
// at 0.43 - 0.22 * 0.254 = 0.374.
constexpr RectFraction kJumpScaleBox{0.605f, 0.3375f, 0.28f, 0.0294f};
constexpr RectFraction kSpeedValueBox{0.605f, 0.73f, 0.28f, 0.037f};

// The mode caption of each `NavMode`, in the modes' order.
constexpr std::array<std::string_view, 7> kModeCaptions = {
    "ALL STOP", "APPROACH TO RANGE", "ORBIT", "ESCAPE COMBAT", "APPROACH WAYPOINT",
    "CRUISE",   "FOLLOW AT RANGE"};
// Checks the count against the last mode, not the order: a mode inserted into the enum needs its
// caption at the same place in the table.
static_assert(kModeCaptions.size() == static_cast<size_t>(NavFollow) + 1);
constexpr std::string_view kPhaseJumpCaption = "PHASE JUMP";
constexpr std::string_view kAllStopText = "ALL STOP";

// The divider between the dial and the gauge, as fractions of the panel.
constexpr float kDividerX = 0.58f, kDividerTop = 0.313f, kDividerBottom = 0.749f;
constexpr float kDividerWidth = 1.0f;

// The heading dial, as fractions of the dial side s, or of its radius R where said.
constexpr float kDialRadius = 0.46f;
constexpr float kNorthMarkLift = 0.09f, kNorthMarkHeight = 0.075f;
constexpr float kDialRimWidth = 1.2f;  // times the UI scale
constexpr float kInnerRing = 0.75f;    // of R
constexpr float kThinLine = 1.0f;      // pixels
constexpr int kDialTicks = 36;
// Tied to its neighbours: 36 ticks of 10 degrees make the full circle and nine of them a quarter,
// so ticks 0, 9, 18 and 27 fall on north, east, south and west.
constexpr int kTicksPerQuarter = 9;
constexpr float kDegreesPerTick = 10.0f;
constexpr float kQuarterTickStart = 0.79f, kTickStart = 0.9f;  // of R
// The ship's arrow, of R: its nose ahead, its wing tips behind and out, its notch behind.
constexpr float kArrowNose = 0.67f, kArrowWingBack = 0.31f, kArrowWingOut = 0.2f,
                kArrowNotch = 0.18f;
// The dot spans 0.825 to 0.935 of R, so it stays between the inner ring at 0.75 and the rim, clear
// of the arrow's nose.
constexpr float kCruiseDotRadius = 0.055f, kCruiseDotDistance = 0.88f;  // of R

// The throttle gauge, as fractions of the panel; the jump band and the ticks of the gauge.
constexpr float kGaugeX = 0.675f, kGaugeWidth = 0.15f;
constexpr float kGaugeTop = 0.369f, kGaugeHeight = 0.315f;
// Top and height add up to 0.684 in both layouts (0.369 + 0.315 and 0.43 + 0.254), so the gauge's
// zero stays in place when a phase jump starts or ends. Change one pair only with the other.
constexpr float kJumpGaugeTop = 0.43f, kJumpGaugeHeight = 0.254f;
constexpr float kJumpBandHeight = 0.22f;   // of the gauge's height
// drawNavPanel writes this value above the band as the fixed text "12k Rz/s"; change the two
// together.
constexpr float kJumpTopSpeed = 12000.0f;  // Rz/s at the band's top
// Eleven lines bound ten equal parts, the first line on the gauge's top edge and the last on its
// bottom edge.
constexpr int kGaugeTicks = 11;
constexpr float kTickOverhang = 0.18f;  // of the gauge's width, on each side
// The slider knob: half its width as a fraction of the panel, its height to its width.
constexpr float kKnobHalfWidth = 0.115f;
constexpr float kKnobAspect = 0.3998991f;

// The result is opaque whatever the alphas of `a` and `b`. `t` is not clamped here; speedGaugeBand
// passes values within 0..1.
Color mixColour(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// 0..1, and 0 for what is not a number.
float unitFraction(float x) {
    // Comparing first matters: any comparison with NaN is false, so NaN takes the 0 branch
    // together with the negatives and never reaches a rectangle's height. Infinity ends at 1.
    return x > 0.0f ? std::min(x, 1.0f) : 0.0f;
}

// Takes screen angles: y grows downward, so -pi/2 points up and growing angles turn clockwise, as
// on a compass.
Vec2 along(Vec2 c, float r, float angle) {
    return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)};
}

// The status line with what it was made from. It reads the autopilot, the waypoint, the held
// layout and the target's contact and lock; while none of them changes, neither do its words, so
// a steady frame builds no text.
struct StatusLineInputs {
    NavMode mode = NavAllStop;
    float heading = 0.0f, throttle = 0.0f, range = 0.0f;
    uint8_t routeBlocked = 0, dockOnArrival = 0;
    uint32_t riftEntry = 0;
    float destinationX = 0.0f, destinationY = 0.0f;
    ContactRef target;
    int8_t orbitDirection = 0;
    uint8_t waypointSet = 0;
    float waypointX = 0.0f, waypointY = 0.0f;
    // Compared by address only, not read through. The revision beside it tells apart two states of
    // a layout held at the same address.
    const void* layout = nullptr;
    uint32_t layoutRevision = 0;
    int32_t zoneKind = 0;
    float halfExtentX = 0.0f, halfExtentY = 0.0f;
    uint8_t wrapX = 0, wrapY = 0;
    // Stays false, with the three fields after it at their defaults, when the target has no
    // contact; this keeps a missing contact distinct from one whose name is empty.
    bool contactFound = false;
    uint8_t contactKind = 0, contactHullClass = 0;
    int32_t lockSlot = 0;

    // Every field takes part, so anything more that formatNavStatusLine comes to read needs a
    // field here, or an outdated line stays on screen. A NaN never equals itself and makes the
    // line be rebuilt on each call.
    bool operator==(const StatusLineInputs&) const = default;
};

// Holds its own copies of the two names to compare the next frame's against. The null client makes
// the first call build the text.
struct KeptStatusLine {
    const GameClient* client = nullptr;
    StatusLineInputs inputs;
    std::string waypointName;
    std::string contactName;
    std::string text;
};

// Texts drawn every frame keep their room between frames.
struct PanelTexts {
    std::string heading;  // "HDG " and the heading; the dial shows the heading alone
    std::string speed;
};

// Returns a reference to storage that the next call on the same thread overwrites, so the texts
// must be used before then.
PanelTexts& panelTexts(const GameClient* client, float speed) {
    thread_local PanelTexts texts;
    texts.heading.assign(kHeadingPrefix);
    texts.heading += formatHeadingDegrees(client->entities[0].angle);
    formatNumber(speed, 0, &texts.speed);
    texts.speed += kSpeedUnit;
    return texts;
}

// The view points into `texts.heading` and holds only until panelTexts runs again.
std::string_view headingAlone(const PanelTexts& texts) {
    return std::string_view(texts.heading).substr(kHeadingPrefix.size());
}

// The press is tested before the pointer's place, so an element being dragged keeps its pressed
// look while the pointer is outside it.
ButtonState elementState(const GameClient* client, int32_t element, const UiRect& rect) {
    if (client->navDragPart == element) return ButtonState::Pressed;
    if (rectContains(rect, static_cast<float>(client->mouseX), static_cast<float>(client->mouseY)))
        return ButtonState::Hover;
    return ButtonState::Normal;
}

// A disabled button skips elementState, so it shows neither hover nor press.
void drawPanelButton(GameClient* client, int32_t element, std::string_view label, bool enabled,
                     bool keyHint, const ButtonColour& colour) {
    const UiRect rect = navPanelElementRect(client, element);
    drawButton(client, rect, label, ButtonStyle::RoundedRow,
               enabled ? elementState(client, element, rect) : ButtonState::Disabled, 0.0f,
               uiScale(client), keyHint, 1.0f, colour);
}

void drawHeaderStrip(GameClient* client, const PanelTexts& texts) {
    const UiRect H = navPanelElementRect(client, kNavHeaderStrip);
    // Starts a new layer, so that the strip covers what was drawn before it.
    flushAllLayers(client);
    drawPanelButton(client, kNavHeaderStrip, {}, true, true, kDefaultButton);
    drawTextInRect(client, texts.heading, H, kStripHeadingBox, TextStyle::Regular12, kReadoutText,
                   TextAlign::Leading, false);
    drawTextInRect(client, texts.speed, H, kStripSpeedBox, TextStyle::Regular12, kReadoutText,
                   TextAlign::Trailing, false);
    drawTextInRect(client, "NAV", H, kStripNavBox, TextStyle::Regular12, kLabel,
                   TextAlign::Trailing, false);
}

// `stopped`, not the text, picks the look: "ALL STOP" can also arrive with `stopped` false and is
// then small and left-aligned.
void drawModeCaption(GameClient* client, const UiRect& P, const NavModeCaption& caption) {
    if (caption.stopped)
        drawTextInRect(client, caption.text, P, kStopCaptionBox, TextStyle::Bold26, kStopAccent,
                       TextAlign::Centre, false);
    else
        drawTextInRect(client, caption.text, P, kModeCaptionBox, TextStyle::Regular12, kReadoutText,
                       TextAlign::Leading, false);
}

void drawStatusLine(GameClient* client, const UiRect& P, std::string_view text) {
    UiRect box = subRect(P, kStatusLineBox);
    // From the box's top at 0.177 of the panel the larger height reaches 0.292, just short of the
    // labels at 0.299.
    box.height = kStatusLineRoom * P.height;
    TextOverlay& o = client->textOverlay;
    float scale = uiScale(client);
    // Measured anew after each step, because smaller type also breaks into fewer lines at the same
    // width. A text that fits at 0.81 of the UI scale leaves the loop after two steps.
    for (int i = 0;
         i < kStatusShrinkSteps &&
         o.measureWrappedHeight(text, box.width, TextStyle::Regular12, scale) > box.height;
         ++i)
        scale *= kStatusShrinkStep;
    o.addText(text, box, TextStyle::Regular12, TextAlign::Leading, kLabel, scale, true);
}

void drawHeadingDial(GameClient* client, const UiRect& P, const PanelTexts& texts) {
    const UiRect D = navPanelElementRect(client, kNavHeadingDial);
    const float s = D.width;
    const Vec2 C{D.x + 0.5f * s, D.y + 0.5f * D.height};
    const float R = kDialRadius * s;
    drawDegreeMark(client, UiRect{D.x, D.y - kNorthMarkLift * s, s, kNorthMarkHeight * s});
    TextOverlay& o = client->textOverlay;
    // The face covers the whole disc, so it goes in first, and the arrow and the cruise dot come
    // last.
    o.addCircle(C.x, C.y, R, 0.0f, kDialFace);
    o.addCircle(C.x, C.y, R, kDialRimWidth * uiScale(client), kDialLine);
    o.addCircle(C.x, C.y, kInnerRing * R, kThinLine, kFaintLine);
    for (int j = 0; j < kDialTicks; ++j) {
        // Tick 0 becomes 0 - 90 degrees, or -pi/2, straight up; tick 9 becomes 0, to the right.
        const float t = compassDegreesToRadians(kDegreesPerTick * static_cast<float>(j));
        const float k = j % kTicksPerQuarter == 0 ? kQuarterTickStart : kTickStart;
        const Vec2 from = along(C, k * R, t), to = along(C, R, t);
        o.addLine(from.x, from.y, to.x, to.y, kThinLine, kDialLine);
    }
    // The same angle as in the heading text, so arrow and number agree. The correction that
    // displayHeading adds is in neither.
    const float a = client->entities[0].angle;
    // `e` points ahead and `n` is `e` turned a quarter clockwise on screen: for a = 0 they are (1,
    // 0) and (0, 1), right and down, so a positive `out` is the ship's right.
    const Vec2 e{std::cos(a), std::sin(a)}, n{-e.y, e.x};
    const auto at = [&](float ahead, float out) {
        return Vec2{C.x + R * (ahead * e.x + out * n.x), C.y + R * (ahead * e.y + out * n.y)};
    };
    // The corners must follow one another around the outline: nose, right wing, notch, left wing.
    // The notch lies 0.18 behind the centre and the wing tips 0.31, which gives the swept tail.
    const Vec2 arrow[4] = {at(kArrowNose, 0.0f), at(-kArrowWingBack, kArrowWingOut),
                           at(-kArrowNotch, 0.0f), at(-kArrowWingBack, -kArrowWingOut)};
    o.addPolygon(arrow, 4, 0.0f, kShipPointer);
    if (client->autopilot.mode == NavCruise) {
        // The course is already a screen angle and goes in without the compass conversion that the
        // ticks need.
        const Vec2 dot = along(C, kCruiseDotDistance * R, client->autopilot.courseHeading);
        o.addCircle(dot.x, dot.y, kCruiseDotRadius * R, 0.0f, kCruiseMarker);
    }
    drawTextInRect(client, headingAlone(texts), P, kHeadingValueBox, TextStyle::Regular12,
                   kReadoutText, TextAlign::Centre, false);
}

// Takes a corner and full sizes, whereas drawRotatedSprite is given a centre and half sizes.
void fillRect(GameClient* client, const UiRect& r, const Color& colour) {
    drawFilledRect(client, {r.x, r.y}, r.width, r.height, colour);
}

// The gauge's rectangle: shorter during a phase jump, to make room for the jump band above it.
UiRect throttleGauge(const UiRect& P, bool phaseJump) {
    return {P.x + kGaugeX * P.width, P.y + (phaseJump ? kJumpGaugeTop : kGaugeTop) * P.height,
            kGaugeWidth * P.width, (phaseJump ? kJumpGaugeHeight : kGaugeHeight) * P.height};
}

void drawThrottleGauge(GameClient* client, const UiRect& G, float speed, float topSpeed,
                       bool phaseJump) {
    fillRect(client, G, kGaugeBack);
    if (phaseJump) {
        const float h = kJumpBandHeight * G.height;
        // Stands directly on the gauge's top edge, so its fill carries on where the gauge's ends.
        const UiRect J{G.x, G.y - h, G.width, h};
        fillRect(client, J, kGaugeBack);
        drawRectOutline2D(client, J, kJumpRed, kThinLine);
        const float f = jumpBandFill(speed, topSpeed);
        if (f > 0.0f)
            fillRect(client, {J.x, J.y + (1.0f - f) * J.height, J.width, f * J.height}, kJumpRed);
    }
    const float q = speedGaugeFill(speed, topSpeed);
    // Runs from the top band down because each rectangle reaches from its band's top to the
    // gauge's bottom: a lower band paints over the foot of the higher ones and leaves a strip of
    // each colour showing. Counting upward, the last band would cover the others.
    for (int band = kSpeedGaugeBands - 1; band >= 0; --band) {
        const SpeedGaugeBand b = speedGaugeBand(band, q);
        if (b.shown)
            fillRect(client, {G.x, G.y + (1.0f - b.top) * G.height, G.width, b.top * G.height},
                     b.colour);
    }
    TextOverlay& o = client->textOverlay;
    for (int i = 0; i < kGaugeTicks; ++i) {
        const float y = G.y + static_cast<float>(i) * G.height / (kGaugeTicks - 1);
        o.addLine(G.x - kTickOverhang * G.width, y, G.x + (1.0f + kTickOverhang) * G.width, y,
                  kThinLine, kFaintLine);
    }
}

void drawSliderKnob(GameClient* client, const UiRect& P, const UiRect& G) {
    // Follows the throttle and not the speed, so the knob can stand apart from the fill. At 0.25
    // its centre lies three quarters of the way down the gauge; values outside 0..1 are held at
    // the nearer end.
    const float d = unitFraction(client->shownThrottle);
    const float halfWidth = kKnobHalfWidth * P.width;
    drawRotatedSprite(client, {G.x + 0.5f * G.width, G.y + (1.0f - d) * G.height}, halfWidth,
                      halfWidth * kKnobAspect, singlePicture(client, PicNavSlider), 1.0f, 0.0f);
}

void drawTravelButtons(GameClient* client) {
    // This button is drawn even when no map is available, only disabled, while the rift button is
    // left out altogether when its label is empty.
    drawPanelButton(client, kNavSystemMapButton, "SYSTEM MAP", isZoneMapAvailable(client), true,
                    kDefaultButton);
    const std::string_view label = navRiftButtonLabel(client);
    if (label.empty()) return;
    // With a ready zone link the label is one of the escape texts and the button is enabled;
    // Astronav's availability decides only when the label is "ASTRONAV".
    drawPanelButton(client, kNavRiftButton, label,
                    isZoneLinkReady(client) || isAstronavAvailable(client), true, kDefaultButton);
}

}  // namespace

// The divisor is at least 1, so a top speed of 0 cannot divide by zero. 450 of 600 Rz/s gives
// 0.75, and anything above the top speed stays at 1.
float speedGaugeFill(float speed, float topSpeed) {
    return unitFraction(speed / std::max(topSpeed, 1.0f));
}

// Begins where speedGaugeFill is full: 0 up to the top speed, 1 from 12000 Rz/s. With a top speed
// of 2000, a speed of 7000 gives 5000 / 10000 = 0.5. The lower limit of 1 covers a top speed close
// to or above 12000.
float jumpBandFill(float speed, float topSpeed) {
    return unitFraction((speed - topSpeed) / std::max(kJumpTopSpeed - topSpeed, 1.0f));
}

// The returned reference is to the thread's single kept line, which a later call may rewrite.
// Calls that alternate between two clients rebuild it each time.
const std::string& navPanelStatusLine(const GameClient* client) {
    thread_local KeptStatusLine kept;
    const AutopilotState& a = client->autopilot;
    StatusLineInputs in;
    in.mode = a.mode;
    in.heading = a.courseHeading;
    in.throttle = a.cruiseThrottle;
    in.range = a.range;
    in.routeBlocked = a.noEscapeHeading;
    in.dockOnArrival = a.dockingApproach;
    in.riftEntry = a.gateId;
    in.destinationX = a.targetPoint.x;
    in.destinationY = a.targetPoint.y;
    in.target = a.target;
    in.orbitDirection = a.orbitDirection;
    in.waypointSet = client->waypointSet;
    in.waypointX = client->waypointPosition.x;
    in.waypointY = client->waypointPosition.y;
    in.layout = client->network.zoneLayout();
    in.layoutRevision = client->network.zoneLayoutRevision();
    in.zoneKind = client->currentZoneKind;
    // The bounds are global and not part of the client, so they are copied in like the rest.
    in.halfExtentX = zoneBounds.halfExtentX;
    in.halfExtentY = zoneBounds.halfExtentY;
    in.wrapX = zoneBounds.wrapX;
    in.wrapY = zoneBounds.wrapY;
    std::string_view contactName;
    if (const SensorContact* contact = findContact(client, a.target)) {
        in.contactFound = true;
        in.contactKind = contact->kind;
        in.contactHullClass = contact->hullClass;
        in.lockSlot = targetLockSlot(client, a.target);
        contactName = pilotNameOf(*contact);
    }
    // The names come last, so their characters are compared only once the client and the
    // fixed-size fields match.
    const bool same = kept.client == client && kept.inputs == in &&
                      kept.waypointName == client->waypointName && kept.contactName == contactName;
    if (!same) {
        kept.client = client;
        kept.inputs = in;
        kept.waypointName = client->waypointName;
        kept.contactName = contactName;
        kept.text = formatNavStatusLine(client);
    }
    return kept.text;
}

// The phase jump is tested before the autopilot's mode, so during a jump the mode does not show.
NavModeCaption navModeCaption(const GameClient* client) {
    const bool phaseJump = isPilotSessionActive(client);
    if (!isShipUnderWay(client) && !phaseJump) return {kAllStopText, true};
    if (phaseJump) return {kPhaseJumpCaption, false};
    const size_t mode = static_cast<size_t>(client->autopilot.mode);
    // A mode value beyond the table falls back to the "ALL STOP" text instead of reading past its
    // end.
    return {mode < kModeCaptions.size() ? kModeCaptions[mode] : kAllStopText, false};
}

// An empty label means that there is no button, and drawTravelButtons relies on that. The others
// are string literals, so the view stays valid.
std::string_view navRiftButtonLabel(const GameClient* client) {
    if (!isRiftButtonShown(client)) return {};
    if (!isZoneLinkReady(client)) return "ASTRONAV";
    return isZoneCountdownRunning(client) ? "CANCEL ESCAPE" : "ESCAPE RIFT";
}

// Cuts one of the equal slices of the gauge off at the fill and colours it by its middle. For a
// slice from 0.5 to 0.75 and a fill of 0.6, the top is 0.6, the middle 0.55, and the colour a
// tenth of the way from mid to high.
SpeedGaugeBand speedGaugeBand(int band, float fill) {
    const float bottom = static_cast<float>(band) / kSpeedGaugeBands;
    const float top = std::min(static_cast<float>(band + 1) / kSpeedGaugeBands, fill);
    // A slice that begins at or above the fill has no height and is not shown.
    if (!(bottom < top)) return {};
    const float m = 0.5f * (bottom + top);
    return {true, top,
            m < 0.5f ? mixColour(kGradientLow, kGradientMid, 2.0f * m)
                     : mixColour(kGradientMid, kGradientHigh, 2.0f * (m - 0.5f))};
}

void drawNavPanel(GameClient* client) {
    if (!isNavPanelVisible(client)) return;
    const ZoneEntity& own = client->entities[0];
    const float speed = std::hypot(own.vx, own.vy);
    const PanelTexts& texts = panelTexts(client, speed);
    if (!client->companionPass) drawHeaderStrip(client, texts);
    // The texts are built before this exit because a folded panel still shows them in its strip.
    if (!client->navPanelExpanded && !client->companionPass) return;

    const UiRect P = navPanelRect(client);
    // On the main display the strip's boundary already covers what came before, and the strip
    // lies right of the panel at every size, so the two share a layer: one flush less a frame.
    if (client->companionPass) flushAllLayers(client);
    drawRotatedSprite(client, {P.x + 0.5f * P.width, P.y + 0.5f * P.height}, 0.5f * P.width,
                      0.5f * P.height, singlePicture(client, PicNavConsole), 1.0f, 0.0f);
    drawTextInRect(client, "NAV SYSTEM", P, kTitleBox, TextStyle::Semibold14, kTitle,
                   TextAlign::Centre, false);
    const bool underWay = isShipUnderWay(client);
    const bool phaseJump = isPilotSessionActive(client);
    drawModeCaption(client, P, navModeCaption(client));
    if (underWay) drawStatusLine(client, P, navPanelStatusLine(client));
    // Offered only under way and outside a phase jump; at a standstill the same words appear as
    // the large caption instead.
    if (underWay && !phaseJump)
        drawPanelButton(client, kNavAllStopButton, kAllStopText, true, false, kAllStopButton);
    drawTextInRect(client, "HEADING", P, kHeadingLabelBox, TextStyle::Regular12, kLabel,
                   TextAlign::Centre, false);
    drawTextInRect(client, phaseJump ? "JUMP SPEED" : "THROTTLE", P, kThrottleLabelBox,
                   TextStyle::Regular12, kLabel, TextAlign::Centre, false);
    const float dividerX = P.x + kDividerX * P.width;
    client->textOverlay.addLine(dividerX, P.y + kDividerTop * P.height, dividerX,
                                P.y + kDividerBottom * P.height, kDividerWidth, kDivider);
    drawHeadingDial(client, P, texts);

    // One rectangle serves both the fill and the knob, so the knob slides along the gauge as
    // shown, also while a jump shortens it.
    const UiRect G = throttleGauge(P, phaseJump);
    const float topSpeed = computeShipTopSpeed(ownShipPerformance(client), false);
    drawThrottleGauge(client, G, speed, topSpeed, phaseJump);
    // The knob overlaps the gauge's fill and ticks. This flush puts it in a layer above them, and
    // the one after it keeps the texts and buttons that follow above the knob.
    flushAllLayers(client);
    drawSliderKnob(client, P, G);
    flushAllLayers(client);

    if (phaseJump)
        drawTextInRect(client, "12k Rz/s", P, kJumpScaleBox, TextStyle::Regular12, kJumpScaleText,
                       TextAlign::Centre, false);
    drawTextInRect(client, texts.speed, P, kSpeedValueBox, TextStyle::Regular12, kReadoutText,
                   TextAlign::Centre, false);
    drawTravelButtons(client);
}

}  // namespace halcyra
