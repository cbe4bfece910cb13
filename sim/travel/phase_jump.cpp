/*
 * Follows a phase jump that the server runs, and tells whether one could start now. Each frame the
 * step decodes the navigation report from the network client's message image, knows a new one by
 * its sequence number and counts the remaining time down between reports. It then moves the own
 * ship to suit the state: turned towards the destination while calibrating, flown in a straight
 * line during the jump, held still otherwise. The fade works from the state and time left that the
 * step stores on the client, so it is as recent as the last step. The blocker text and the
 * yes-or-no test share one chain of checks.
 */
#include "sim/travel/phase_jump.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "client/game_client.h"
#include "frontend/session_status.h"
#include "hud/chart/location_list.h"
#include "hud/location_kind.h"
#include "rules/byte_codec.h"
#include "rules/number_format.h"
#include "sim/commands/logout_requests.h"
#include "sim/flight/flight_controls.h"
#include "sim/flight/flight_model.h"
#include "sim/notices.h"
#include "sim/zones/zone_bounds.h"

namespace halcyra {

namespace {

constexpr uint8_t kJumpCalibrating = 1;
constexpr uint8_t kJumpEntering = 2;
constexpr uint8_t kJumpUnderWay = 3;
constexpr uint8_t kJumpLeaving = 4;
constexpr float kJumpSpeed = 12000.0f;
constexpr float kFadeSeconds = 0.8f;
constexpr float kRequestTimeout = 4.0f;
constexpr float kReportOverrun = 1.0f;  // the local countdown runs at most this past a report
constexpr float kTurnStepsPerSecond = 120.0f;
constexpr float kMinJumpDistance = 5000.0f;
constexpr float kNexusFieldExemption = 4000.0f;
constexpr float kJumpCapacitorShare = 0.75f;
constexpr float kNoticeSeconds = 2.0f;

// Byte offsets into the NavigationState image. The state takes a single byte, so the floats after
// it start at the unaligned offsets 17 and 21 and are read through the byte codec rather than
// through a cast pointer.
constexpr size_t kSequenceOffset = 8;
constexpr size_t kInstanceOffset = 12;
constexpr size_t kStateOffset = 16;
constexpr size_t kTimeLeftOffset = 17;
constexpr size_t kDestinationOffset = 21;
constexpr size_t kMessageOffset = 29;

// Within 4,000 Rz of the layout's Nexus, where a stasis field does not hold a jump back.
bool isNearNexusSite(const GameClient* client) {
    // Without a zone layout the ship counts as away from the Nexus, so a stasis field still blocks
    // the jump.
    const ZoneLayout* layout = client->network.zoneLayout();
    if (layout == nullptr) return false;
    const ZoneEntity& own = client->entities[0];
    for (const ZoneSite& site : layout->sites) {
        if (site.kind != static_cast<uint8_t>(LocationKind::Nexus)) continue;
        const WorldPoint d = wrappedDelta({own.x, own.y}, {site.x, site.y});
        // The first Nexus site in the layout decides, and the loop does not go on to another.
        return std::hypot(d.x, d.y) <= kNexusFieldExemption;
    }
    return false;
}

bool isInsideStasisField(const GameClient* client) {
    const ZoneEntity& own = client->entities[0];
    for (const FieldZone& field : client->fieldZones) {
        // A field at level 0 holds nothing back, whatever its radius.
        if (field.level == 0) continue;
        const WorldPoint d = wrappedDelta({own.x, own.y}, {field.x, field.y});
        if (std::hypot(d.x, d.y) <= field.radius) return true;
    }
    return false;
}

}  // namespace

PhaseJumpReport phaseJumpReport(const GameClient* client) {
    const auto& image = client->network.navigationState();
    const std::span<const uint8_t, kMessageImageSize<MessageType::NavigationState>> m(image);
    PhaseJumpReport r;
    r.sequence = loadU32<kSequenceOffset>(m);
    r.zoneInstance = loadU32<kInstanceOffset>(m);
    r.state = loadU8<kStateOffset>(m);
    r.timeLeft = loadF32<kTimeLeftOffset>(m);
    r.destinationX = loadF32<kDestinationOffset>(m);
    r.destinationY = loadF32<kDestinationOffset + 4>(m);
    const auto text = m.subspan<kMessageOffset>();
    // The text ends at the first zero byte. If there is none, find returns the end of the image,
    // so an unterminated text takes the rest of it and no more.
    const auto end = std::find(text.begin(), text.end(), uint8_t{0});
    r.message.assign(text.begin(), end);
    return r;
}

namespace {

// The fixed reasons as views; the capacitor's, which carries figures, is written into `scratch`.
std::string_view phaseJumpBlockerText(const GameClient* client, std::string& scratch) {
    const ZoneEntity& own = client->entities[0];
    // The first check that fails gives the reason, so the order decides what the pilot reads. The
    // waypoint's position is used only after the checks that it is set and belongs to this zone
    // instance.
    if (!client->networkStarted || !client->network.isOnline())
        return "Connect to the realm to jump.";
    if (!own.alive) return "An active ship is required.";
    if (client->trainingArenaActive || client->trainingMode != 0 || client->escortMode)
        return "Phase Jump is unavailable during Training or Escort.";
    if (!isInSurfaceSystem(client)) return "Phase Jump is available in surface systems only.";
    if (client->routeCalibration >= 0 || isLogoutCountdownRunning(client))
        return "Finish or cancel the current countdown first.";
    if (isPilotSessionActive(client)) return "A Phase Jump is already in progress.";
    if (isInsideStasisField(client) && !isNearNexusSite(client))
        return "Leave the Stasis field before starting a Phase Jump.";
    if (client->docked) return "Undock before starting a Phase Jump.";
    if (!client->waypointSet) return "Select a destination waypoint first.";
    if (client->waypointZoneInstance != client->zoneInstanceId)
        return "Select a waypoint in this system.";
    const WorldPoint d = wrappedDelta({own.x, own.y}, client->waypointPosition);
    if (std::hypot(d.x, d.y) < kMinJumpDistance)
        return "The destination must be at least 5,000 Rz away.";
    // With a maximum of 400 MJ the jump needs 300. A ship holding exactly 300 passes, because the
    // test below is a strict less-than.
    const float needed = kJumpCapacitorShare * client->shipMaxima.maxCapacitor;
    if (own.capacitor < needed) {
        scratch = "Requires 75% capacitor: " + formatNumber(needed, 1) + " MJ needed / " +
                  formatNumber(own.capacitor, 1) + " MJ available.";
        // The returned view points into the caller's string, so it must be used before that string
        // is changed again.
        return scratch;
    }
    return {};
}

}  // namespace

void phaseJumpBlocker(const GameClient* client, std::string& out) {
    thread_local std::string scratch;  // keeps its capacity between frames
    out.assign(phaseJumpBlockerText(client, scratch));
}

bool canStartPhaseJump(const GameClient* client) {
    thread_local std::string scratch;
    return phaseJumpBlockerText(client, scratch).empty();
}

void phaseJumpStep(GameClient* client, float dt) {
    const PhaseJumpReport report = phaseJumpReport(client);
    ZoneEntity& own = client->entities[0];
    if (report.sequence != client->lastJumpSequence) {
        client->lastJumpSequence = report.sequence;
        // A new report ends the wait for an answer, whatever state it carries.
        client->serverNavigationActive = 0;
        client->jumpTimeSinceReport = 0;
        // A changed state takes the reported time as it stands. Within the same state the smaller
        // value wins, so the countdown does not jump up: with 3.2 s left locally, a report of 3.5
        // s leaves it at 3.2. The comparison needs the previous state, so lastJumpState is updated
        // after it.
        client->jumpStateTimeLeft = report.state != client->lastJumpState
                                        ? report.timeLeft
                                        : std::min(client->jumpStateTimeLeft, report.timeLeft);
        client->lastJumpState = report.state;
        client->poseCorrection = PoseCorrection{};
        if (!report.message.empty()) postNotice(client, report.message, kNoticeSeconds);
    }
    if (client->serverNavigationActive) {
        client->navRequestAge += dt;
        if (client->navRequestAge > kRequestTimeout) {
            client->serverNavigationActive = 0;
            postNotice(client, "PHASE JUMP LINK TIMED OUT", kNoticeSeconds);
        }
    }
    // The next request is timed from when it is raised.
    if (!client->serverNavigationActive) client->navRequestAge = 0;
    client->jumpTimeSinceReport += dt;
    // The time since the report is taken off, but at most one second of it. A report of 5.0 s
    // reads 4.6 after 0.4 s and stays at 4.0 if nothing new arrives for 3 s.
    client->jumpStateTimeLeft = std::min(
        client->jumpStateTimeLeft,
        std::max(0.0f, report.timeLeft - std::min(kReportOverrun, client->jumpTimeSinceReport)));

    if (!client->networkStarted || !client->network.isOnline()) return;
    // A pending request gets past this test even with state 0, so the ship is held still until an
    // answer comes or the wait times out.
    if (!client->serverNavigationActive &&
        (report.zoneInstance != client->zoneInstanceId || report.state == 0))
        return;
    if (!own.alive) return;

    const WorldPoint d = wrappedDelta({own.x, own.y}, {report.destinationX, report.destinationY});
    own.thrust = 0;
    own.reverse = 0;
    own.boost = 0;
    if (report.state != kJumpUnderWay) {
        own.vx = 0;
        own.vy = 0;
        if (report.state != kJumpCalibrating) return;
        // The turn is split into steps of at most about 1/120 s. A frame of 1/60 s gives 2 steps,
        // and the small subtraction keeps a rounding error such as 2.00001 from being rounded up
        // to 3. A very short frame still gets one step.
        const int steps =
            std::max(1, static_cast<int>(std::ceil(dt * kTurnStepsPerSecond - 0.0001f)));
        const float h = dt / static_cast<float>(steps);
        ShipPerformance performance = ownShipPerformance(client);
        performance.reserved1 = std::atan2(d.y, d.x);  // the heading the turn aims at
        // The turn works on a copy with zero velocity. Only the angle and the angular velocity are
        // written back, so the ship's position and boost lock stay as they are.
        ShipMotion motion{own.x, own.y, 0.0f, 0.0f, own.angle, own.angularVelocity, own.boostLock};
        for (int i = 0; i < steps; ++i)
            motion.angle = turnTowardHeading(motion, performance, kUseHeadingTarget, h);
        own.angle = motion.angle;
        own.angularVelocity = motion.angularVelocity;
        return;
    }
    const float distance = std::hypot(d.x, d.y);
    // Standing on the destination there is no direction to fly in.
    if (!(distance > 0.0f)) {
        // The negated test also brings a distance that is not a number here, before anything is
        // divided by it.
        own.vx = 0;
        own.vy = 0;
        return;
    }
    // The step is cut to the remaining distance so the ship cannot overshoot. A frame of 1/60 s
    // covers 200 Rz; with 150 Rz left it moves 150, and the velocity below becomes 0 because
    // nothing remains.
    const float step = std::min(kJumpSpeed * dt, distance);
    const WorldPoint unit{d.x / distance, d.y / distance};
    WorldPoint p{own.x + unit.x * step, own.y + unit.y * step};
    wrapPosition(p);
    own.x = p.x;
    own.y = p.y;
    const bool more = distance > step;
    own.vx = more ? unit.x * kJumpSpeed : 0.0f;
    own.vy = more ? unit.y * kJumpSpeed : 0.0f;
}

float jumpTransitionFade(const GameClient* client) {
    if (!isPilotSessionActive(client)) return 0.0f;
    float fade = 0.0f;
    switch (client->lastJumpState) {
        case kJumpEntering:
            // With 0.2 s left the fade is 0.75 on the way in, and 0.25 on the way out in the
            // leaving case below.
            fade = 1.0f - client->jumpStateTimeLeft / kFadeSeconds;
            break;
        case kJumpUnderWay:
            fade = 1.0f;
            break;
        case kJumpLeaving:
            fade = client->jumpStateTimeLeft / kFadeSeconds;
            break;
        default:
            break;
    }
    // A time left above 0.8 s falls outside the range: 1.0 s gives -0.25 when entering and 1.25
    // when leaving, which become 0 and 1.
    return std::clamp(fade, 0.0f, 1.0f);
}

}  // namespace halcyra
